/*
 * Lays out rows of text as aligned columns. The constructor stores the caption row, and Add cuts
 * or pads each row to the caption count. Print measures every cell before writing, so rows added
 * after Print are not reflected until the next call.
 */
#include "cli/texttable.h"

#include <algorithm>
#include <ostream>

namespace tarvo::cli {

namespace {

// Columns a text takes on a terminal: East Asian wide and full-width characters take two.
std::size_t Characters(const std::string& s) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the UTF-8 sequence length. A byte that cannot start a sequence counts as
    // one character on its own.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the text also falls back to one byte.
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6);
    columns += wide ? 2 : 1;
    i += n;
  }
  return columns;
}

}  // namespace

TextTable::TextTable(std::vector<std::string> captions) { rows_.push_back(std::move(captions)); }

void TextTable::Add(std::vector<std::string> cells) {
  // Short rows are padded with empty cells and extra cells are dropped, so every row has as many
  // cells as there are captions.
  cells.resize(rows_.front().size());
  rows_.push_back(std::move(cells));
}

void TextTable::Print(std::ostream& out) const {
  std::vector<std::size_t> widths(rows_.front().size(), 0);
  for (const auto& row : rows_)
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Characters(row[c]));
  for (const auto& row : rows_) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) line += "  ";
      line += row[c];
      // Padding uses terminal columns, so wide characters need fewer blanks. The last column's
      // padding is then trimmed with the other trailing blanks.
      line.append(widths[c] - Characters(row[c]), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

}  // namespace tarvo::cli
