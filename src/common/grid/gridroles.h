// Item-data roles of TGridModel beside Qt's own. Qt roles served: DisplayRole (the text),
// EditRole (the text of cells the user may edit; an amount without its grouping),
// CheckStateRole (cells with a tick box) and TextAlignmentRole (the column's alignment; in the
// header the header's).
#pragma once

#include <Qt>

namespace tarvo::TGridRole {

enum : int {
  Kind = Qt::UserRole + 1,  // int(TGridRowKind), on every cell of the row
  Folded,                   // bool, on the cells of group rows
  Background,               // TGridRgb, only when the cell has its own colour
  Foreground,               // TGridRgb, likewise
  Bold,                     // bool
  Underline,                // bool
  Button,                   // QString caption of the cell button; empty: none
  Span,                     // int, columns covered
  Wrap,                     // bool
  MaxLength,                // int, on cells the user may edit (0 = no limit)
  Decimals,                 // int, on editable cells of a Decimal column: digits after the point
  Choices,                  // QStringList, on editable cells of a Choice column: its drop-down texts
};

}  // namespace tarvo::TGridRole
