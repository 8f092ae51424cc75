// Conversion between Windows code pages and UTF-8 (through iconv).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvo::platform {

// Thrown when bytes are not valid in the source encoding or a character cannot be represented
// in the target code page. Offset() is the byte offset of the offending input.
class CodePageError : public std::runtime_error {
public:
  CodePageError(std::string codePage, std::size_t offset, const std::string& message);
  const std::string& CodePage() const { return codePage_; }
  std::size_t Offset() const { return offset_; }

private:
  std::string codePage_;
  std::size_t offset_;
};

// codePage is an iconv name such as "CP932" or "CP1252"; a bare number ("932", "1252") means
// "CP" + number, and "65001" (or "CP65001") is UTF-8. An unknown code page throws
// CodePageError with Offset() 0. UTF-8 text, on either side, must be valid UTF-8.
std::string ToUtf8(std::string_view bytes, std::string_view codePage);
std::string FromUtf8(std::string_view utf8, std::string_view codePage);

// Non-throwing forms.
struct ConvertResult {
  bool ok = false;
  std::string text;             // the converted text when ok
  std::size_t errorOffset = 0;  // offset of the offending input byte when !ok
  std::string error;            // message when !ok
};
ConvertResult TryToUtf8(std::string_view bytes, std::string_view codePage);
ConvertResult TryFromUtf8(std::string_view utf8, std::string_view codePage);

// The code page of the text files the programs write for the dealer's other systems (job
// export, hand-over files): the environment variable TARVO_CODEPAGE when it is set and not
// empty (any name ToUtf8 takes), else "CP932" (Shift-JIS) for the home market "TJB" and
// "CP1252" (Windows Western) for every other market.
std::string SystemCodePage(std::string_view market);

// The offset of the first byte that does not begin a valid UTF-8 character (overlong forms,
// surrogates, code points above U+10FFFF and cut sequences are not valid); nullopt when the
// whole text is valid UTF-8.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

}  // namespace tarvo::platform
