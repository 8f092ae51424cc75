// How a grid cell is drawn and edited. Draws the cell's own colours, bold and underlined text,
// wrapped text and the cell button over the standard item look (tick boxes are Qt's own), and
// edits Digits cells in a line edit that takes digits only, Decimal cells in one that takes an
// amount with the column's decimals, each up to the column's maximum length, and Choice cells in
// a drop-down list of the column's choices.
#pragma once

#include <QStyledItemDelegate>

namespace tarvo {

class TGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Where a cell button sits in a cell: one pixel in from the sides, at most 19 pixels high,
  // centred vertically.
  static QRect ButtonRect(const QRect& cell);
  // The tick box of the cell drawn with `option` (option.rect the cell); empty without one.
  QRect TickRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace tarvo
