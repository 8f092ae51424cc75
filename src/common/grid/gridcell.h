// What a grid shows in one cell and what kind of row it belongs to, as a data module describes
// them. No widget types here: colours are 0xRRGGBB values that the grid view turns into brushes.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tarvo {

// Kinds of rows. A group row heads the rows below it up to the next group row and folds them
// away; the other kinds let screens tell rows apart (an Item is any ordinary line: a part line,
// a hit, a catalogue).
enum class TGridRowKind { Item, Group, Description, Note };

using TGridRgb = std::uint32_t;  // 0xRRGGBB

struct TGridCell {
  QString text{};
  std::optional<bool> tick{};            // a tick box in this cell, ticked or not; one per row
  std::optional<TGridRgb> background{};  // none: the view's own
  std::optional<TGridRgb> foreground{};
  bool bold = false;
  bool underline = false;
  QString button{};   // a cell button with this caption; empty: none
  int span = 1;       // columns this cell covers, itself included
  int rowSpan = 1;    // rows this cell covers, itself included; only rows shown one after the other
                      // in source order are covered (a folded or hidden row ends it). The cells it
                      // covers below are not shown.
  bool wrap = false;  // the text wraps at the column width, the row grows
};

}  // namespace tarvo
