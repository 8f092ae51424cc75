/*
 * Builds the shown forms of D-codes and part numbers and takes them back, counting UTF-8
 * characters rather than bytes. Characters splits a text once and Part picks a run of those
 * characters, so no form cuts inside a character. ShownQuantity scales a quantity by a ratio.
 */
#include "viewer/core/displayforms.h"

#include <algorithm>
#include <vector>

namespace tarvo {

namespace {

// The characters of a text (UTF-8 sequences; a byte that begins no complete sequence counts as
// one), so that a form never cuts inside a character.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
    // four; any other byte counts as one.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    // A sequence that lacks a continuation byte (10xxxxxx) shrinks to its first byte.
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
    chars.push_back(s.substr(i, n));
    i += n;
  }
  return chars;
}

// Characters from..from+count-1 (counted from 1); missing characters are simply absent.
std::string Part(const std::vector<std::string_view>& chars, std::size_t from, std::size_t count = std::string::npos) {
  std::string r;
  for (std::size_t i = from - 1; i < chars.size() && i - (from - 1) < count; ++i) r += chars[i];
  return r;
}

}  // namespace

std::string DCodeDisplay(std::string_view dcode) {
  if (dcode.empty()) return {};
  const auto chars = Characters(dcode);
  return Part(chars, 1, 2) + "-" + Part(chars, 3, 4);
}

std::string PartNumberDisplay(std::string_view pn) {
  const auto chars = Characters(pn);
  if (chars.empty() || chars.size() > 12) return std::string(pn);
  if (pn.front() == '9') return Part(chars, 1, 5) + "-" + Part(chars, 6);
  // characters 7-10 left-justified in 5 ("%-5.5s")
  const std::size_t groupChars = chars.size() <= 6 ? 0 : std::min<std::size_t>(4, chars.size() - 6);
  const std::string group = Part(chars, 7, 4) + std::string(5 - groupChars, ' ');
  return Part(chars, 1, 4) + "-" + Part(chars, 5, 2) + "-" + group + Part(chars, 11);
}

std::string FromDisplay(std::string_view shown) {
  std::string r;
  r.reserve(shown.size());
  std::copy_if(shown.begin(), shown.end(), std::back_inserter(r), [](char c) { return c != '-'; });
  const auto chars = Characters(r);
  if (chars.size() <= 13) {
    // Example: "BK0A-10-1A01 71" loses its hyphens and becomes "BK0A101A01 71", which has 13
    // characters. The blank at index 10 is dropped, giving "BK0A101A0171".
    if (chars.size() > 10 && chars[10] == " ") {
      std::string joined;
      for (std::size_t i = 0; i < chars.size(); ++i)
        if (i != 10) joined += chars[i];
      r = std::move(joined);
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
  }
  return r;
}

int ShownQuantity(int quantity, int ratio) {
  if (ratio >= 0) return quantity * ratio;
  const int d = -ratio;
  // Rounds up for both signs: quantity 7 with ratio -3 gives (7 + 2) / 3 = 3, and quantity -7
  // gives -(7 / 3) = -2.
  return quantity >= 0 ? (quantity + d - 1) / d : -((-quantity) / d);
}

}  // namespace tarvo
