#include "platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <iconv.h>

namespace tarvo::platform {
namespace {

std::string IconvName(std::string_view codePage) {
  std::string name(codePage);
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
    name = "CP" + name;
  return name;
}

ConvertResult Convert(std::string_view input, const std::string& from, const std::string& to,
                      const std::string& codePage) {
  ConvertResult r;
  // An empty name would silently mean the locale's character set.
  if (codePage.empty()) {
    r.error = "no code page given";
    return r;
  }
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    r.error = "unknown code page \"" + codePage + "\"";
    return r;
  }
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
  while (true) {
    std::size_t rc = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                              : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (rc != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      if (inLeft == 0) flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      grow();
      continue;
    }
    r.errorOffset = input.size() - inLeft;
    if (errno == EILSEQ)
      r.error = "byte sequence at offset " + std::to_string(r.errorOffset) +
                " cannot be converted from " + from + " to " + to;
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
  return Convert(bytes, IconvName(codePage), "UTF-8", std::string(codePage));
}

ConvertResult TryFromUtf8(std::string_view utf8, std::string_view codePage) {
  return Convert(utf8, "UTF-8", IconvName(codePage), std::string(codePage));
}

std::string ToUtf8(std::string_view bytes, std::string_view codePage) {
  return OrThrow(TryToUtf8(bytes, codePage), codePage);
}

std::string FromUtf8(std::string_view utf8, std::string_view codePage) {
  return OrThrow(TryFromUtf8(utf8, codePage), codePage);
}

}  // namespace tarvo::platform
