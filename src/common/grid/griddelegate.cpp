/*
 * Paints grid cells from the model's custom roles on top of the standard item look, and picks an
 * editor from the roles that TGridModel fills only for editable cells. initStyleOption sets up
 * colours, font, wrapping and row-wide focus. paint and TickRect both depend on it, so the button
 * and tick box positions match what is drawn.
 */
#include "common/grid/griddelegate.h"

#include "common/grid/gridcolumn.h"
#include "common/grid/gridroles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <algorithm>

namespace tarvo {

namespace {
const QStyle* StyleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}
}  // namespace

QRect TGridDelegate::ButtonRect(const QRect& cell) {
  // For a 100×22 cell at (0,0), the height is min(19, 20) = 19 and the top is (22 − 19) / 2 = 1,
  // which gives (1, 1, 98, 19).
  const int height = std::min(19, cell.height() - 2);
  return {cell.left() + 1, cell.top() + (cell.height() - height) / 2, cell.width() - 2, height};
}

QRect TGridDelegate::TickRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  // The check indicator feature comes from the model's CheckStateRole, so cells without a tick box
  // give an empty rect.
  if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) return {};
  return StyleOf(opt)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QVariant background = index.data(TGridRole::Background);
  if (background.isValid()) option->backgroundBrush = QColor(QRgb(background.toUInt()));
  const QVariant foreground = index.data(TGridRole::Foreground);
  if (foreground.isValid()) option->palette.setColor(QPalette::Text, QColor(QRgb(foreground.toUInt())));
  const bool bold = index.data(TGridRole::Bold).toBool();
  const bool underline = index.data(TGridRole::Underline).toBool();
  if (bold || underline) {
    option->font.setBold(bold);
    option->font.setUnderline(underline);
    // The metrics are rebuilt so that text measurement and eliding use the bold or underlined
    // font.
    option->fontMetrics = QFontMetrics(option->font);
  }
  if (index.data(TGridRole::Wrap).toBool()) option->features |= QStyleOptionViewItem::WrapText;
  // Rows are selected whole, so the keyboard focus marks the whole current row, not one cell.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option->widget)) {
    const bool current = view->hasFocus() && view->currentIndex().row() == index.row();
    // The focus flag is set on every cell of the current row and cleared on all others, even when
    // the view's own cell focus differs.
    option->state.setFlag(QStyle::State_HasFocus, current);
  }
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The standard item is painted first, and the button is drawn over it.
  QStyledItemDelegate::paint(painter, option, index);
  const QString caption = index.data(TGridRole::Button).toString();
  if (caption.isEmpty()) return;
  QStyleOptionButton button;
  button.rect = ButtonRect(option.rect);
  button.text = caption;
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  button.palette = option.palette;
  button.fontMetrics = option.fontMetrics;
  StyleOf(option)->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const auto* model = index.model();
  const QVariant choices = model ? model->data(index, TGridRole::Choices) : QVariant();
  // The model gives Choices only for editable Choice columns, so its presence alone selects the
  // drop-down list.
  if (choices.isValid()) {
    auto* box = new QComboBox(parent);
    box->addItems(choices.toStringList());
    return box;
  }
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setAttribute(Qt::WA_InputMethodEnabled, false);  // digits come from the keyboard as typed
  const QVariant decimals = index.data(TGridRole::Decimals);
  // Decimals is valid only for editable Decimal columns. Any other editable column gets the
  // digits-only pattern.
  const QString pattern = decimals.isValid() ? DecimalInputPattern(decimals.toInt()) : QStringLiteral("[0-9]*");
  // The validator is parented to the editor, so it is deleted with the editor.
  editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
  const int maxLength = index.data(TGridRole::MaxLength).toInt();
  // A maximum length of 0 means no limit, so setMaxLength is left at the line edit's default.
  if (maxLength > 0) editor->setMaxLength(maxLength);
  // The editor takes the column's cell alignment from the model's TextAlignmentRole.
  editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
  return editor;
}

}  // namespace tarvo
