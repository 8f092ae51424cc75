// The parts grid of the illustration screen: the rows of the illustration data module
// (TDataImageText::Rows(), model row r = record r) as the one grid mechanism shows them, with the
// screen's own state beside them (the order quantities typed into column 3, the price kind
// shown, which cell buttons act).
//
//   TImageTextGrid source(data.Rows());
//   TImageTextGridModel model;  model.SetColumns(ImageTextColumns());  model.SetSource(&source);
//   view->SetGridModel(&model);
//   view->setItemDelegateForColumn(ColOrderQty, new TImageTextQtyDelegate(view));
//
// Look, by row kind:
//   D-code header  light green (DDFFDD), text blue when the group has fewer than two parts or a
//                  part of kind "2", else green; columns 1 to 6 merged. A Group row of the grid.
//   part line      white (kind 1), light pink (FFDDFF) for kind 2 whose shown number differs
//                  from its listed number, light blue (DDDDFF) for other kind 2 lines; the
//                  order-quantity cell light beige (DED6CE) with a grey frame; column 1
//                  underlined, magenta when the line does not apply, wrapped for numbers longer
//                  than 12 characters; a tick box in column 0; the Info marks and "*" as cell
//                  buttons. An Item row: column 3 takes at most two digits.
//   description    white, columns 1 to 6 merged and wrapped.
//   note line      the same, with a "..." button in column 0 when the note has more lines.
// Folding only changes which rows show: a ticked part line, and the description and note lines
// that follow it, stay visible while their group is folded.
#pragma once

#include "common/grid/griddelegate.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridsource.h"
#include "viewer/browse/imagetextrecords.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// Widths, alignments and input of the seven columns (headers are the screen's translated texts).
std::vector<TGridColumn> ImageTextColumns();

// Colours of the grid (0xRRGGBB).
namespace imagetext_colour {
inline constexpr TGridRgb kHeader = 0xDDFFDD;      // D-code header cells
inline constexpr TGridRgb kOrderQty = 0xDED6CE;    // order-quantity cell of part lines
inline constexpr TGridRgb kWhite = 0xFFFFFF;       // kind 1, description and note lines
inline constexpr TGridRgb kReplaced = 0xFFDDFF;    // kind 2, shown number differs from listed
inline constexpr TGridRgb kSuperseded = 0xDDDDFF;  // other kind 2 lines
inline constexpr TGridRgb kBlue = 0x0000FF;        // header text: single part or kind-2 group
inline constexpr TGridRgb kGreen = 0x008000;       // header text otherwise
inline constexpr TGridRgb kMagenta = 0xFF00FF;     // column 1 of a line that does not apply
inline constexpr TGridRgb kRed = 0xFF0000;         // price header while net prices show
}  // namespace imagetext_colour

// The background of a part line's cells other than column 3.
TGridRgb PartRowColour(const TPartsRowRec& row);

class TImageTextGrid : public TGridSource {
public:
  // What the screen does when the user ticks a part line (false: the tick is refused) or unfolds
  // a group.
  using TickFn = std::function<bool(int row, bool ticked)>;
  using UnfoldingFn = std::function<void(int headerRow)>;
  TImageTextGrid(std::vector<TPartsRowRec>& rows, TickFn onTick, UnfoldingFn onUnfolding)
      : rows_(rows), onTick_(std::move(onTick)), onUnfolding_(std::move(onUnfolding)) {}

  // The rows were built anew: every order quantity empty.
  void Reset();

  // ---- the screen's state per row -------------------------------------------------------------
  const QString& OrderQty(int row) const;
  void SetOrderQty(int row, const QString& text);

  // Column 6 shows net prices (else list prices).
  bool NetPrices = false;
  // "*" on kind-2 lines (not in linkage mode).
  bool SupersessionButtons = true;
  // Whether the Info marks and "*" are buttons (a window answers them) or plain text.
  bool InfoButtons = false;
  bool SupersessionActs = false;

  // ---- TGridSource ----------------------------------------------------------------------------
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  TGridCell Cell(int row, int column) const override;
  TGridRowKind Kind(int row) const override;
  bool SetTicked(int row, bool ticked) override;
  bool SetText(int row, int column, const QString& text) override;
  bool KeptWhenFolded(int row) const override;
  void Unfolding(int groupRow) override;

private:
  std::vector<TPartsRowRec>& rows_;
  std::vector<QString> orderQty_;
  TickFn onTick_;
  UnfoldingFn onUnfolding_;
};

// The grid model of the screen: the price header turns red while net prices show.
class TImageTextGridModel : public TGridModel {
  Q_OBJECT
public:
  using TGridModel::TGridModel;
  void SetPriceHeaderRed(bool red);
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  bool priceRed_ = false;
};

// Column 3: the grid's digit editor, a grey frame around the cell of every part line, and the
// editor that is open now, so the screen can write it back and close it.
class TImageTextQtyDelegate : public TGridDelegate {
  Q_OBJECT
public:
  explicit TImageTextQtyDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The open editor (null when none). Enter writes the editor's text back once control returns
  // to the event loop, as Qt's delegates do.
  QLineEdit* Editor() const;
  // Writes the editor's text into its cell and closes it; nothing when no editor is open.
  void Finish();

private:
  mutable QPointer<QLineEdit> editor_;
};

}  // namespace tarvo
