/*
 * Presents the illustration data's part records as grid cells chosen by row kind, keeps the typed
 * order quantities beside the records, and hands ticks and unfolding to the screen's callbacks.
 * The source holds the rows by reference, so after a rebuild the screen calls Reset to size the
 * quantities to the new rows. The model only adds the red price header. The quantity delegate
 * frames editable cells and tracks the open editor so Finish can commit and close it.
 */
#include "viewer/browse/imagetextgrid.h"

#include "viewer/core/moneytext.h"
#include "viewer/core/vehiclecodes.h"
#include "platform/qtext.h"

#include <QLineEdit>
#include <QPainter>

namespace tarvo {

namespace {

// Compared with the record's raw key length, not with the length of the shown text.
constexpr int kLongNumber = 12;  // longer numbers wrap in column 1

}  // namespace

// Seven columns in the order of the Col indices Cell uses; only the order-quantity column is
// editable, taking at most two digits.
std::vector<TGridColumn> ImageTextColumns() {
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  const Qt::Alignment centre = Qt::AlignCenter;
  return {
      {.width = 74, .align = left, .headerAlign = left},
      {.width = 150, .align = left, .headerAlign = left},
      {.width = 30, .align = right, .headerAlign = centre},
      {.width = 36, .align = right, .headerAlign = centre, .edit = TGridEdit::Digits, .maxLength = 2},
      {.width = 46, .align = centre, .headerAlign = centre},
      {.width = 30, .align = centre, .headerAlign = centre},
      {.width = 74, .align = right, .headerAlign = centre},
  };
}

// Trimmed before comparing, so a key "A1 " against a listed "A1" counts as equal and gives the
// superseded blue, not the replaced pink.
TGridRgb PartRowColour(const TPartsRowRec& row) {
  if (row.Kind != TPartsRowKind::SuperPart) return imagetext_colour::kWhite;
  return Trim(row.Key) != Trim(row.ListedNo) ? imagetext_colour::kReplaced : imagetext_colour::kSuperseded;
}

// Empties every quantity and sizes the vector to the current row count.
void TImageTextGrid::Reset() { orderQty_.assign(rows_.size(), QString()); }

// Rows outside the vector, such as before a Reset, read a static empty string, so the returned
// reference stays valid.
const QString& TImageTextGrid::OrderQty(int row) const {
  static const QString none;
  return row >= 0 && row < static_cast<int>(orderQty_.size()) ? orderQty_[static_cast<std::size_t>(row)] : none;
}

// Resizes first in case the rows changed without a Reset; rows outside RowCount are ignored.
void TImageTextGrid::SetOrderQty(int row, const QString& text) {
  if (row < 0 || row >= RowCount()) return;
  if (orderQty_.size() != rows_.size()) orderQty_.resize(rows_.size());
  orderQty_[static_cast<std::size_t>(row)] = text;
}

// Part and supersession lines both become Item rows.
TGridRowKind TImageTextGrid::Kind(int row) const {
  switch (rows_[static_cast<std::size_t>(row)].Kind) {
    case TPartsRowKind::Header:
      return TGridRowKind::Group;
    case TPartsRowKind::Description:
      return TGridRowKind::Description;
    case TPartsRowKind::Note:
      return TGridRowKind::Note;
    default:
      return TGridRowKind::Item;
  }
}

// rows_ is indexed without a check, so row must lie in [0, RowCount()).
TGridCell TImageTextGrid::Cell(int row, int column) const {
  const TPartsRowRec& r = rows_[static_cast<std::size_t>(row)];
  TGridCell cell;
  switch (r.Kind) {
    case TPartsRowKind::Header: {
      // Column 1 spans to the last column, so the header's later columns return an empty cell.
      if (column > ColText) return cell;  // merged into column 1
      cell.text = Q(r.Cells[static_cast<std::size_t>(column)]);
      cell.background = imagetext_colour::kHeader;
      // E.g. a header with Qty 3 and no kind-2 part is green; Qty 1 is blue.
      cell.foreground = r.Qty < 2 || r.Kind2Group ? imagetext_colour::kBlue : imagetext_colour::kGreen;
      if (column == ColText) cell.span = ColumnCount - ColText;
      return cell;
    }
    case TPartsRowKind::Description:
    case TPartsRowKind::Note: {
      cell.background = imagetext_colour::kWhite;
      // Only notes with more lines get the "..." button; descriptions leave column 0 empty.
      if (column == ColDcode && r.Kind == TPartsRowKind::Note && r.MoreNoteLines) cell.button = QStringLiteral("...");
      if (column == ColText) {
        cell.text = Q(r.Cells[ColText]);
        cell.span = ColumnCount - ColText;
        cell.wrap = true;
      }
      return cell;
    }
    case TPartsRowKind::Part:
    case TPartsRowKind::SuperPart:
      break;
  }
  // Part lines share one background, which only the order-quantity column replaces.
  cell.background = PartRowColour(r);
  switch (column) {
    case ColDcode:
      cell.tick = r.Selected;
      break;
    case ColText:
      cell.text = Q(r.Cells[ColText]);
      cell.underline = true;
      if (!r.Applicable) cell.foreground = imagetext_colour::kMagenta;
      cell.wrap = r.Key.size() > kLongNumber;
      break;
    case ColQty:
      cell.text = Q(r.Cells[ColQty]);
      break;
    case ColOrderQty:
      cell.text = OrderQty(row);
      cell.background = imagetext_colour::kOrderQty;
      break;
    case ColInfo: {
      const QString marks = Q(r.InfoMarks());
      if (InfoButtons)
        cell.button = marks;
      else
        cell.text = marks;
      break;
    }
    case ColSS:
      // The "*" appears only on kind-2 lines while SupersessionButtons is set; SupersessionActs
      // chooses between a button and plain text.
      if (r.Kind == TPartsRowKind::SuperPart && SupersessionButtons) {
        if (SupersessionActs)
          cell.button = QStringLiteral("*");
        else
          cell.text = QStringLiteral("*");
      }
      break;
    case ColPrice:
      // A net price shows only when above a default Money value, leaving the cell empty otherwise;
      // list prices come from the record's text.
      if (!NetPrices)
        cell.text = Q(r.Cells[ColPrice]);
      else if (r.NetPrice > Money())
        cell.text = Q(MoneyText(r.NetPrice));
      break;
    default:
      break;
  }
  return cell;
}

bool TImageTextGrid::SetTicked(int row, bool ticked) {
  // Only part lines can be ticked, and only with a callback, whose answer decides whether the tick
  // holds.
  if (!rows_[static_cast<std::size_t>(row)].IsPartLine() || !onTick_) return false;
  return onTick_(row, ticked);
}

bool TImageTextGrid::SetText(int row, int column, const QString& text) {
  // Only column 3 of part lines takes text; it is stored in orderQty_, not in the record.
  if (column != ColOrderQty || !rows_[static_cast<std::size_t>(row)].IsPartLine()) return false;
  SetOrderQty(row, text);
  return true;
}

// A ticked part line stays, and so do the description and note lines that belong to it.
bool TImageTextGrid::KeptWhenFolded(int row) const {
  // Walks up to the nearest part line or header: a part line keeps the row when ticked, while a
  // header or the top gives false, so headers themselves are never kept.
  for (int i = row; i >= 0; --i) {
    const TPartsRowRec& r = rows_[static_cast<std::size_t>(i)];
    if (r.IsPartLine()) return r.Selected;
    if (r.Kind == TPartsRowKind::Header) return false;
  }
  return false;
}

void TImageTextGrid::Unfolding(int groupRow) {
  if (onUnfolding_) onUnfolding_(groupRow);
}

// ---------------------------------------------------------------------------------------------

void TImageTextGridModel::SetPriceHeaderRed(bool red) {
  // Signals only on a real change, and for the price column alone.
  if (priceRed_ == red) return;
  priceRed_ = red;
  emit headerDataChanged(Qt::Horizontal, ColPrice, ColPrice);
}

QVariant TImageTextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Black while net prices are off; other roles and sections fall back to TGridModel.
  if (role == Qt::ForegroundRole && orientation == Qt::Horizontal && section == ColPrice)
    return QColor(QRgb(priceRed_ ? imagetext_colour::kRed : 0x000000));
  return TGridModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------------------------

void TImageTextQtyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  TGridDelegate::paint(painter, option, index);
  // Only editable cells, the part lines' quantities, get the frame, drawn over the base painting.
  if (!index.flags().testFlag(Qt::ItemIsEditable)) return;  // part lines only
  painter->save();
  painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
  painter->setBrush(Qt::NoBrush);
  // Shrunk by one pixel so the right and bottom edges fall inside the cell.
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

QWidget* TImageTextQtyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  QWidget* editor = TGridDelegate::createEditor(parent, option, index);
  // qobject_cast gives null for an editor that is not a QLineEdit, which Editor then reports as
  // none.
  editor_ = qobject_cast<QLineEdit*>(editor);
  return editor;
}

TImageTextQtyDelegate::TImageTextQtyDelegate(QObject* parent) : TGridDelegate(parent) {
  // Forgets the tracked editor once the view closes it; QPointer also clears it if the editor is
  // deleted.
  connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
    if (editor == editor_) editor_ = nullptr;
  });
}

// A hidden editor counts as none.
QLineEdit* TImageTextQtyDelegate::Editor() const { return editor_ && editor_->isVisible() ? editor_.data() : nullptr; }

void TImageTextQtyDelegate::Finish() {
  QLineEdit* editor = Editor();
  // Cleared before the signals so a closeEditor during Finish finds nothing tracked.
  editor_ = nullptr;
  if (!editor) return;  // none open, or already closed by the view
  // Commits before closing, so the typed text reaches the cell before the editor goes.
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace tarvo
