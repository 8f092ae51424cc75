/*
 * TRecordWriter appends fixed-width fields to a caller's string, which must outlive the writer.
 * The constructor checks once whether the code page keeps printable ASCII unchanged, so Encode can
 * skip conversion for such text. When the whole text is too wide, Text falls back to Cut, which
 * encodes one character at a time.
 */
#include "viewer/core/recordwriter.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstdio>

namespace tarvo {

namespace {

// The length of the UTF-8 sequence that begins with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

TRecordWriter::TRecordWriter(std::string codePage, std::string& out) : codePage_(std::move(codePage)), out_(out) {
  // Printable ASCII stays as it is in the usual code pages: such texts need no conversion.
  std::string ascii;
  for (char c = 0x20; c < 0x7F; ++c) ascii += c;
  const platform::ConvertResult r = platform::TryFromUtf8(ascii, codePage_);
  asciiAsIs_ = r.ok && r.text == ascii;
}

void TRecordWriter::Text(const std::string& utf8, std::size_t width, bool left) {
  std::string bytes = Encode(utf8);
  // Example: width 5 with three double-byte characters (6 bytes) keeps two of them (4 bytes), and
  // one blank pads the field.
  if (bytes.size() > width) bytes = Cut(utf8, width);
  const std::string pad(width - bytes.size(), ' ');
  out_ += left ? bytes + pad : pad + bytes;
}

void TRecordWriter::Number(long long n, int digits) {
  char buf[32];
  // With digits 3, the value 7 gives "007", and 1234 stays "1234".
  std::snprintf(buf, sizeof buf, "%.*lld", digits, n);
  out_ += buf;
}

void TRecordWriter::Amount(Money m, std::size_t width) {
  const std::string s = m.toString(0, Rounding::HalfUp);
  out_ += std::string(s.size() < width ? width - s.size() : 0, ' ') + s;
}

std::string TRecordWriter::Encode(const std::string& utf8) const {
  if (asciiAsIs_ && std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return utf8;
  platform::ConvertResult r = platform::TryFromUtf8(utf8, codePage_);
  if (r.ok) return std::move(r.text);
  // An error offset at or past the end reads as byte 0, which gives length 1.
  const auto c = static_cast<unsigned char>(r.errorOffset < utf8.size() ? utf8[r.errorOffset] : 0);
  throw TUnwritableCharacter{utf8.substr(r.errorOffset, SequenceLength(c)), codePage_};
}

std::string TRecordWriter::Cut(const std::string& utf8, std::size_t width) const {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
    const std::string bytes = Encode(utf8.substr(i, len));
    // Stops before the first character that would overflow the width, so a double-byte character
    // is never split.
    if (out.size() + bytes.size() > width) break;
    out += bytes;
    i += len;
  }
  return out;
}

}  // namespace tarvo
