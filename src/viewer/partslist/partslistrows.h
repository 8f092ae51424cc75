// The rows of the parts list grid: one per line of the parts list data, nine columns (the tick box
// with D-code, name and part number; order quantity; price category; direct shipment class; the
// supersession button; the marks button; unit price; line price; notes). The tick boxes are the
// screen's own state beside the lines; the order quantity and the unit price are typed in here.
#pragma once

#include "common/grid/gridcolumn.h"
#include "common/grid/gridsource.h"

#include <functional>
#include <vector>

namespace tarvo {

class TDataPartsList;

// Columns of the grid.
enum TPartsListColumn : int {
  kColPart = 0,
  kColNum,
  kColACSF,
  kColACHF,
  kColSS,
  kColInfo,
  kColPrice,
  kColAmount,
  kColNotes,
  kPartsListColumns
};

inline constexpr TGridRgb kPartsListWhite = 0xFFFFFF;
inline constexpr TGridRgb kPartsListGreen = 0xCEFFCE;  // every second line

// The columns without headers (the screen sets them in its language): widths, alignment, and the
// typed-in order quantity (4 digits) and unit price (the currency decimals of the locale). Price
// category and direct shipment class only in the home market.
std::vector<TGridColumn> PartsListColumns(bool homeMarket, int currencyDecimals);

class TPartsListRows : public TGridSource {
public:
  // `edited` is called after a typed quantity or price changed a line (the totals change).
  explicit TPartsListRows(TDataPartsList& data, std::function<void()> edited = {})
      : data_(data), edited_(std::move(edited)) {}

  // The caption that names the unit price in its out-of-range message.
  void SetPriceCaption(const QString& caption) { priceCaption_ = caption; }

  int RowCount() const override;
  TGridCell Cell(int row, int column) const override;
  bool SetTicked(int row, bool ticked) override;
  bool SetText(int row, int column, const QString& text) override;

  // The tick boxes follow the lines: a line inserted at a position comes unticked, a removed
  // one takes its tick with it; Reset keeps the ticks of the lines that remain by position and
  // unticks new ones.
  void LineInserted(int position);
  void LineRemoved(int position);
  void Reset(bool untickAll);

  bool Ticked(int row) const;
  std::vector<int> TickedRows() const;
  void TickAll();

  // The first cell's text: "%-7s %s" of the D-code's display form and the name, then on a second
  // line three blanks and the part number's display form.
  static QString PartText(const std::string& dcode, const std::string& name, const std::string& partNo);

private:
  TDataPartsList& data_;
  std::vector<char> ticked_;
  QString priceCaption_;
  std::function<void()> edited_;
};

}  // namespace tarvo
