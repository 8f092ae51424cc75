// The rows of the D-code selection grid over the result lines of the D-code search: one grid row
// per line, in the lines' order, with the tick and the order quantity the clerk gives each line.
//
// Columns (DCodeSelCol): the "Illust." button on the first line of each run (consecutive lines
// of one position with the same section and illustration), the tick box (not on a not-found
// line), the position on its first line, the D-code and part name on the first line of each
// D-code, the number to order, the shown quantity, the order quantity (editable), section,
// illustration and the joined names. Colours follow the line's marker; the number of a line
// that does not apply is magenta.
//
// Filling ticks every position that has exactly one line (not a not-found line) with order
// quantity "1". Ticking proposes an order quantity: "1" in the home market, else the shown
// quantity; unticking empties it.
#pragma once

#include "common/grid/gridsource.h"
#include "viewer/search/srchlistrec.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct DCodeSelCol {
  enum : int { Illust, Tick, Position, Dcode, PartName, PartNo, Qty, OrderQty, Section, IllustNo, SectionName, Count };
};

// Row colours by marker (0xRRGGBB).
inline constexpr unsigned kDCodeRowWhite = 0xFFFFFF;
inline constexpr unsigned kDCodeRowPink = 0xFFDDFF;  // superseded to another number
inline constexpr unsigned kDCodeRowBlue = 0xDDDDFF;  // superseded, same number
inline constexpr unsigned kDCodeNotApplicable = 0xFF00FF;

class TDCodeSelRows final : public TGridSource {
public:
  // `ticked` is told after the user's tick changed a row (the screen opens the quantity editor).
  explicit TDCodeSelRows(std::function<void(int row, bool ticked)> ticked = {}) : ticked_(std::move(ticked)) {}

  // The quantity a line shows: its quantity scaled by its ratio.
  static int ShownQty(const TSrchListRec& line);
  // The row colour of a line by its marker.
  static unsigned RowColour(const TSrchListRec& line);

  // Shows `lines` (kept alive and owned by the caller; nullptr: none). `homeMarket`: ticking
  // proposes 1 instead of the shown quantity. Ticks the single lines of their positions. The
  // caller reloads its grid model.
  void Fill(std::vector<TSrchListRec>* lines, bool homeMarket);
  void Clear() { Fill(nullptr, homeMarket_); }

  // Texts the data does not carry, in the interface language.
  QString IllustCaption = QStringLiteral("Illust.");
  QString NotFoundText;

  const TSrchListRec& Line(int row) const { return (*lines_)[static_cast<std::size_t>(row)]; }
  bool IsTicked(int row) const { return state_[static_cast<std::size_t>(row)].ticked; }
  const QString& OrderQty(int row) const { return state_[static_cast<std::size_t>(row)].orderQty; }
  void SetOrderQty(int row, const QString& text) { state_[static_cast<std::size_t>(row)].orderQty = text; }
  // The first row and the row after the last of the run that `row` belongs to.
  int RunStart(int row) const;
  int RunEnd(int row) const;
  // The order quantity a tick proposes for the row.
  QString ProposedQty(int row) const;

  // Takes back one part line of the illustration opened from the run of `runRow`: the first
  // line of the run whose number (the full number with an empty marker, else the number),
  // quantity key and quantity match. A superseded line takes `secondNumber` as its new number
  // when it differs; an order quantity above 0 is written; the tick is set to `ticked`. The row
  // changed, -1 when none matched.
  int TakeBack(int runRow, const std::string& number, const std::string& secondNumber, bool ticked, int orderQty,
               int qty, const std::string& qtyKey);

  // Ticked real lines in order; the first of them without an order quantity (-1: none).
  std::vector<int> TickedRows() const;
  int FirstTickedWithoutQty() const;

  // TGridSource
  int RowCount() const override;
  TGridCell Cell(int row, int column) const override;
  TGridRowKind Kind(int row) const override;
  bool SetTicked(int row, bool ticked) override;
  bool SetText(int row, int column, const QString& text) override;

private:
  struct State {
    bool ticked = false;
    QString orderQty;
    bool firstOfPosition = false;
    bool firstOfDcode = false;
    bool firstOfRun = false;
  };
  bool SameRun(int a, int b) const;

  std::vector<TSrchListRec>* lines_ = nullptr;
  std::vector<State> state_;
  bool homeMarket_ = true;
  std::function<void(int row, bool ticked)> ticked_;
};

}  // namespace tarvo
