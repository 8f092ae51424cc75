// Fixed-width text records for the dealer's other systems (job export, hand-over files, linkage
// answers), in a code page of platform/codepage.h.
//
//   std::string bytes;
//   TRecordWriter w("CP932", bytes);
//   w.Raw("2");            // ASCII as it is
//   w.Text(name, 30);      // "%-30.30s": cut or blank-padded to 30 bytes of the code page
//   w.Number(qty, 3);      // "%.3d"
//   w.Amount(price, 6);    // "%6.0f": whole units, an exact half away from zero
//   w.End();               // CR LF
//
// A double-byte character is never split: the field is padded with a blank instead. Numbers
// wider than their field are written in full. A character the code page cannot hold throws
// TUnwritableCharacter (nothing is ever written as "?").
#pragma once

#include "db/money.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {

struct TUnwritableCharacter {
  std::string character;  // the UTF-8 character (or the invalid rest of the text)
  std::string codePage;
};

class TRecordWriter {
public:
  TRecordWriter(std::string codePage, std::string& out);

  const std::string& CodePage() const { return codePage_; }
  void Raw(std::string_view ascii) { out_ += ascii; }
  void Blanks(std::size_t n) { out_.append(n, ' '); }
  void End() { out_ += "\r\n"; }

  // The text in the code page, cut to `width` bytes at a character boundary and padded with
  // blanks on the right (left-aligned) or on the left.
  void Text(const std::string& utf8, std::size_t width, bool left = true);
  // The whole text in the code page, neither cut nor padded ("%s").
  void Whole(const std::string& utf8) { out_ += Encode(utf8); }
  // "%.<digits>d".
  void Number(long long n, int digits);
  // "%<width>.0f" of the amount, rounded to whole units with an exact half away from zero.
  void Amount(Money m, std::size_t width = 6);

  // The text in the code page; throws TUnwritableCharacter.
  std::string Encode(const std::string& utf8) const;
  // The number of bytes of the text in the code page; throws TUnwritableCharacter.
  std::size_t Bytes(const std::string& utf8) const { return Encode(utf8).size(); }

private:
  std::string Cut(const std::string& utf8, std::size_t width) const;

  std::string codePage_;
  bool asciiAsIs_ = false;
  std::string& out_;
};

}  // namespace tarvo
