/*
 * Converts between code pages and UTF-8 through iconv. IconvName turns the given name into one
 * iconv knows, and Convert runs one descriptor over the whole input, growing the output as it
 * goes. The Try functions report through a ConvertResult, while ToUtf8 and FromUtf8 throw a
 * CodePageError built from that result. Both directions check the UTF-8 side with FirstInvalidUtf8
 * as well as relying on iconv.
 */
#include "platform/codepage.h"

#include "platform/system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <iconv.h>

namespace tarvo::platform {
namespace {

// "932" becomes "CP932", and "65001" or "cp65001" becomes "UTF-8". Names holding letters, such as
// "SJIS", pass unchanged.
std::string IconvName(std::string_view codePage) {
  std::string name(codePage);
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
    name = "CP" + name;
  // Windows' number for UTF-8, which iconv does not know.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "CP65001") name = "UTF-8";
  return name;
}

ConvertResult InvalidUtf8(std::size_t offset) {
  ConvertResult r;
  r.errorOffset = offset;
  r.error = "byte sequence at offset " + std::to_string(offset) + " is not valid UTF-8";
  return r;
}

ConvertResult Convert(std::string_view input, const std::string& from, const std::string& to,
                      const std::string& codePage) {
  ConvertResult r;
  // An empty name would silently mean the locale's character set.
  if (codePage.empty()) {
    // codePage is the caller's own name, which is checked here because IconvName keeps an empty
    // name empty.
    r.error = "no code page given";
    return r;
  }
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    r.error = "unknown code page \"" + codePage + "\"";
    return r;
  }
  // Four output bytes per input byte plus 16 covers most text. On E2BIG, grow doubles the buffer
  // and keeps what is already written.
  std::string out(input.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  auto grow = [&] {
    std::size_t used = static_cast<std::size_t>(outPtr - out.data());
    out.resize(out.size() * 2);
    outPtr = out.data() + used;
    outLeft = out.size() - used;
  };
  // The input, then the flush of any pending shift state.
  bool flushing = false;
  // After the input is used up, one call with null input writes any closing shift sequence of a
  // stateful encoding. E2BIG during that call grows the buffer and retries it.
  while (true) {
    std::size_t rc =
        flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (rc != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      if (inLeft == 0) flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // iconv leaves in at the offending sequence, so the bytes consumed give its offset. A failure
    // while flushing reports the input's full size.
    r.errorOffset = input.size() - inLeft;
    if (errno == EILSEQ)
      r.error = "byte sequence at offset " + std::to_string(r.errorOffset) + " cannot be converted from " + from +
                " to " + to;
    else if (errno == EINVAL)
      r.error = "incomplete character at offset " + std::to_string(r.errorOffset) + " of " + from + " text";
    else
      r.error = "conversion from " + from + " to " + to + " failed";
    iconv_close(cd);
    return r;
  }
  iconv_close(cd);
  out.resize(static_cast<std::size_t>(outPtr - out.data()));
  r.ok = true;
  r.text = std::move(out);
  return r;
}

std::string OrThrow(ConvertResult r, std::string_view codePage) {
  if (!r.ok) throw CodePageError(std::string(codePage), r.errorOffset, r.error);
  return std::move(r.text);
}

}  // namespace

CodePageError::CodePageError(std::string codePage, std::size_t offset, const std::string& message)
    : std::runtime_error(message), codePage_(std::move(codePage)), offset_(offset) {}

ConvertResult TryToUtf8(std::string_view bytes, std::string_view codePage) {
  ConvertResult r = Convert(bytes, IconvName(codePage), "UTF-8", std::string(codePage));
  // iconv's UTF-8 (under any of its names) passes code points above U+10FFFF through; the
  // result must be valid whatever the source. Such a source is UTF-8 itself, so its own first
  // invalid byte is the one to name.
  if (r.ok) {
    // For UTF-8 input with a code point above U+10FFFF, the input's own first bad byte is
    // reported. The result's offset is used only when the input checks as valid.
    if (auto bad = FirstInvalidUtf8(r.text)) return InvalidUtf8(FirstInvalidUtf8(bytes).value_or(*bad));
  }
  return r;
}

ConvertResult TryFromUtf8(std::string_view utf8, std::string_view codePage) {
  if (auto bad = FirstInvalidUtf8(utf8)) {
    // Converting empty input only tests the code page name, so an unknown code page is reported
    // before the invalid UTF-8 offset.
    ConvertResult r = Convert("", "UTF-8", IconvName(codePage), std::string(codePage));
    return r.ok ? InvalidUtf8(*bad) : r;  // an unknown code page is named first
  }
  return Convert(utf8, "UTF-8", IconvName(codePage), std::string(codePage));
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
      len = 2;
    else if (c == 0xE0)
      len = 3, lo = 0xA0;  // no overlong forms
    else if (c == 0xED)
      len = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF)
      len = 3;
    else if (c == 0xF0)
      len = 4, lo = 0x90;  // no overlong forms
    else if (c >= 0xF1 && c <= 0xF3)
      len = 4;
    else if (c == 0xF4)
      len = 4, hi = 0x8F;  // nothing above U+10FFFF
    else
      return i;
    // The length check comes before any continuation byte is read. "\xC3\x28" returns 0, because
    // 0x28 lies below the allowed second-byte range.
    if (n - i < len || s[i + 1] < lo || s[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return std::nullopt;
}

std::string SystemCodePage(std::string_view market) {
  if (const auto v = EnvironmentValue("TARVO_CODEPAGE"); v && !v->empty()) return *v;
  return market == "TJB" ? "CP932" : "CP1252";
}

std::string ToUtf8(std::string_view bytes, std::string_view codePage) {
  return OrThrow(TryToUtf8(bytes, codePage), codePage);
}

std::string FromUtf8(std::string_view utf8, std::string_view codePage) {
  return OrThrow(TryFromUtf8(utf8, codePage), codePage);
}

}  // namespace tarvo::platform
