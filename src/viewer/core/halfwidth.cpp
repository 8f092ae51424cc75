#include "viewer/core/halfwidth.h"

#include "platform/codepage.h"

#include <cstdint>

namespace tarvo {

namespace {

constexpr unsigned char kVoiced = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoiced = 0xDF;  // ﾟ

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// JIS X 0208 code (row << 8 | cell) of a Shift-JIS double-byte character.
unsigned JisOf(unsigned char lead, unsigned char trail) {
  unsigned s1 = lead >= 0xE0 ? lead - 0x40 : lead;
  unsigned row = (s1 - 0x81) * 2 + 0x21;
  unsigned cell;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x7E;
  } else {
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  return row << 8 | cell;
}

// The 39 full-width symbols of row 0x21 and their half-width forms.
struct Symbol {
  std::uint16_t jis;
  unsigned char half;
};
constexpr Symbol kSymbols[] = {
    {0x2121, ' '}, {0x2122, 0xA4}, {0x2123, 0xA1}, {0x2124, ','},  {0x2125, '.'},  {0x2126, 0xA5}, {0x2127, ':'},
    {0x2128, ';'}, {0x2129, '?'},  {0x212A, '!'},  {0x2130, '^'},  {0x2131, '~'},  {0x2132, '_'},  {0x213C, 0xB0},
    {0x213F, '/'}, {0x2143, '|'},  {0x2146, '`'},  {0x2147, '\''}, {0x2149, '"'},  {0x214A, '('},  {0x214B, ')'},
    {0x214E, '['}, {0x214F, ']'},  {0x2150, '{'},  {0x2151, '}'},  {0x2156, 0xA2}, {0x2157, 0xA3}, {0x215C, '+'},
    {0x215D, '-'}, {0x2161, '='},  {0x2163, '<'},  {0x2164, '>'},  {0x216F, '\\'}, {0x2170, '$'},  {0x2173, '%'},
    {0x2174, '#'}, {0x2175, '&'},  {0x2176, '*'},  {0x2177, '@'},
};
static_assert(sizeof kSymbols / sizeof kSymbols[0] == 39);

// Kana by cell - 0x21 (the same order in the hiragana and the katakana row): the half-width
// katakana, and 1 for a voiced, 2 for a semi-voiced sound.
struct Kana {
  unsigned char half;
  unsigned char mark;
};
constexpr Kana kKana[] = {
    {0xA7, 0}, {0xB1, 0}, {0xA8, 0}, {0xB2, 0}, {0xA9, 0}, {0xB3, 0}, {0xAA, 0}, {0xB4, 0},  // ぁあぃいぅうぇえ
    {0xAB, 0}, {0xB5, 0},                                                                    // ぉお
    {0xB6, 0}, {0xB6, 1}, {0xB7, 0}, {0xB7, 1}, {0xB8, 0}, {0xB8, 1}, {0xB9, 0}, {0xB9, 1},  // かがきぎくぐけげ
    {0xBA, 0}, {0xBA, 1},                                                                    // こご
    {0xBB, 0}, {0xBB, 1}, {0xBC, 0}, {0xBC, 1}, {0xBD, 0}, {0xBD, 1}, {0xBE, 0}, {0xBE, 1},  // さざしじすずせぜ
    {0xBF, 0}, {0xBF, 1},                                                                    // そぞ
    {0xC0, 0}, {0xC0, 1}, {0xC1, 0}, {0xC1, 1}, {0xAF, 0}, {0xC2, 0}, {0xC2, 1}, {0xC3, 0},  // ただちぢっつづて
    {0xC3, 1}, {0xC4, 0}, {0xC4, 1},                                                         // でとど
    {0xC5, 0}, {0xC6, 0}, {0xC7, 0}, {0xC8, 0}, {0xC9, 0},                                   // なにぬねの
    {0xCA, 0}, {0xCA, 1}, {0xCA, 2}, {0xCB, 0}, {0xCB, 1}, {0xCB, 2}, {0xCC, 0}, {0xCC, 1},  // はばぱひびぴふぶ
    {0xCC, 2}, {0xCD, 0}, {0xCD, 1}, {0xCD, 2}, {0xCE, 0}, {0xCE, 1}, {0xCE, 2},             // ぷへべぺほぼぽ
    {0xCF, 0}, {0xD0, 0}, {0xD1, 0}, {0xD2, 0}, {0xD3, 0},                                   // まみむめも
    {0xAC, 0}, {0xD4, 0}, {0xAD, 0}, {0xD5, 0}, {0xAE, 0}, {0xD6, 0},                        // ゃやゅゆょよ
    {0xD7, 0}, {0xD8, 0}, {0xD9, 0}, {0xDA, 0}, {0xDB, 0},                                   // らりるれろ
    {0xDC, 0}, {0xDC, 0}, {0xB2, 0}, {0xB4, 0}, {0xA6, 0}, {0xDD, 0},                        // ゎわゐゑをん
    {0xB3, 1}, {0xB6, 0}, {0xB9, 0},  // ヴヵヶ (katakana only)
};
constexpr unsigned kHiraganaCells = 83;  // 0x2421-0x2473
constexpr unsigned kKatakanaCells = 86;  // 0x2521-0x2576
static_assert(sizeof kKana / sizeof kKana[0] == kKatakanaCells);

// Appends the half-width form of a JIS code; false when the character has none.
bool AppendHalfWidth(unsigned jis, std::string& out) {
  const unsigned row = jis >> 8, cell = jis & 0xFF;
  if (row == 0x21) {
    for (const Symbol& s : kSymbols)
      if (s.jis == jis) {
        out += static_cast<char>(s.half);
        return true;
      }
    return false;
  }
  if (row == 0x23) {
    out += static_cast<char>(cell);
    return true;
  }
  if (row == 0x24 || row == 0x25) {
    if (cell < 0x21) return false;
    const unsigned i = cell - 0x21;
    if (i >= (row == 0x24 ? kHiraganaCells : kKatakanaCells)) return false;
    out += static_cast<char>(kKana[i].half);
    if (kKana[i].mark) out += static_cast<char>(kKana[i].mark == 1 ? kVoiced : kSemiVoiced);
    return true;
  }
  return false;
}

// Appends the UTF-8 character starting at s[i] and returns its length (1 for a stray byte).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) n = 1;
  return n;
}

}  // namespace

std::string FullToHalfWidthSjis(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size());
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (!IsLeadByte(c) || i + 1 >= sjis.size()) {
      out += static_cast<char>(c);
      continue;
    }
    const unsigned char trail = static_cast<unsigned char>(sjis[i + 1]);
    if (!AppendHalfWidth(JisOf(c, trail), out)) {
      out += static_cast<char>(c);
      out += static_cast<char>(trail);
    }
    ++i;
  }
  return out;
}

std::string FullToHalfWidth(std::string_view utf8) {
  // The whole text at once when the code page holds all of it, else character by character.
  if (const auto sjis = platform::TryFromUtf8(utf8, "CP932"); sjis.ok) {
    if (const auto back = platform::TryToUtf8(FullToHalfWidthSjis(sjis.text), "CP932"); back.ok) return back.text;
  }
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = Utf8Length(utf8, i);
    const std::string_view ch = utf8.substr(i, n);
    i += n;
    const auto sjis = n > 1 ? platform::TryFromUtf8(ch, "CP932") : platform::ConvertResult{};
    const auto back =
        sjis.ok ? platform::TryToUtf8(FullToHalfWidthSjis(sjis.text), "CP932") : platform::ConvertResult{};
    out += back.ok ? std::string_view(back.text) : ch;
  }
  return out;
}

}  // namespace tarvo
