// One column of a grid as a screen declares it: header, width, alignment, and whether the user
// may type into its cells. Widths are pixels of the view; a width of 0 hides the column, which
// still carries its values for the screen.
#pragma once

#include <QString>
#include <Qt>

namespace tarvo {

// What the user may type into the cells of a column.
enum class TGridEdit {
  None,    // read-only
  Digits,  // digits only, at most TGridColumn::maxLength of them (an order quantity)
};

struct TGridColumn {
  QString header{};  // "\n" breaks a header into lines
  int width = 80;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;        // of the cells
  Qt::Alignment headerAlign = Qt::AlignLeft | Qt::AlignVCenter;  // of the header
  TGridEdit edit = TGridEdit::None;
  int maxLength = 0;  // TGridEdit::Digits: the most characters; 0 = no limit
};

// Whether `text` may stand in a cell of `column` as the user's input: for a Digits column only
// digits 0-9 (the empty text too) within maxLength. A read-only column takes nothing.
bool AcceptsInput(const TGridColumn& column, const QString& text);

}  // namespace tarvo
