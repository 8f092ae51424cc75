// One column of a grid as a screen declares it: header, width, alignment, and whether the user
// may type into its cells. Widths are pixels of the view; a width of 0 hides the column, which
// still carries its values for the screen.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace tarvo {

// What the user may type into the cells of a column.
enum class TGridEdit {
  None,     // read-only
  Digits,   // digits only, at most TGridColumn::maxLength of them (an order quantity)
  Decimal,  // an amount: digits with at most one decimal point of the locale and at most
            // TGridColumn::decimals digits after it (no point when 0), at most maxLength characters
            // in all; the editor opens on the cell's text without the locale's group separators
  Choice,   // one of TGridColumn::choices, chosen from a drop-down list
};

struct TGridColumn {
  QString header{};  // "\n" breaks a header into lines
  int width = 80;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;        // of the cells
  Qt::Alignment headerAlign = Qt::AlignLeft | Qt::AlignVCenter;  // of the header
  TGridEdit edit = TGridEdit::None;
  int maxLength = 0;      // TGridEdit::Digits and Decimal: the most characters; 0 = no limit
  int decimals = 0;       // TGridEdit::Decimal: the most digits after the decimal point
  QStringList choices{};  // TGridEdit::Choice: the texts of the drop-down list
};

// Whether `text` may stand in a cell of `column` as the user's input: for a Digits column only
// digits 0-9 (the empty text too) within maxLength; for a Decimal column the same with one
// decimal point of the default locale and at most `decimals` digits after it; for a Choice
// column one of its choices. A read-only column takes nothing.
bool AcceptsInput(const TGridColumn& column, const QString& text);

// The pattern a Decimal editor's text must match (the default locale's decimal point).
QString DecimalInputPattern(int decimals);

}  // namespace tarvo
