/*
 * Keeps a per-row state beside the caller's result lines: the tick, the order quantity, and
 * whether the row starts its position, its D-code and its run. Fill works these flags out in one
 * pass, and the grid then reads them through Cell. A run is a set of consecutive real lines with
 * one position, section and illustration. Runs decide where the Illust. button appears and limit
 * TakeBack, which writes back what the illustration screen returns. User ticks arrive through
 * SetTicked, which proposes a quantity and notifies the screen.
 */
#include "viewer/search/dcodeselrows.h"

#include "viewer/core/displayforms.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/partslist/tdatapartslist.h"
#include "platform/qtext.h"

namespace tarvo {

int TDCodeSelRows::ShownQty(const TSrchListRec& line) { return TDataPartsList::ScaledQuantity(line.Qty, line.Ratio); }

unsigned TDCodeSelRows::RowColour(const TSrchListRec& line) {
  if (line.Marker != "S") return kDCodeRowWhite;
  // A superseded line is pink when the trimmed numbers differ and blue when only blanks differ, so
  // padding alone never turns a line pink.
  return Trim(line.Number) != Trim(line.NewNumber) ? kDCodeRowPink : kDCodeRowBlue;
}

void TDCodeSelRows::Fill(std::vector<TSrchListRec>* lines, bool homeMarket) {
  lines_ = lines;
  homeMarket_ = homeMarket;
  // Every state is reset, so ticks and quantities from an earlier fill never carry over; with
  // nullptr there are no rows, and Line must not be called.
  state_.assign(lines ? lines->size() : 0, State{});
  const int rows = RowCount();
  int positionStart = 0;
  // A position with exactly one line, and that a real one, is ticked with order quantity "1".
  const auto finishPosition = [&](int end) {
    if (end - positionStart == 1 && !Line(positionStart).NotFound) {
      state_[static_cast<std::size_t>(positionStart)].ticked = true;
      state_[static_cast<std::size_t>(positionStart)].orderQty = QStringLiteral("1");
    }
  };
  for (int r = 0; r < rows; ++r) {
    State& s = state_[static_cast<std::size_t>(r)];
    const TSrchListRec& line = Line(r);
    // Positions are judged by adjacent lines only: a position that comes back after another
    // position starts a new block and is judged again.
    const bool newPosition = r == 0 || Line(r - 1).Position != line.Position;
    if (newPosition) {
      if (r > 0) finishPosition(r);
      positionStart = r;
    }
    s.firstOfPosition = newPosition;
    s.firstOfDcode = newPosition || Line(r - 1).Dcode != line.Dcode;
    // Not-found lines never start or join a run, so they never get the Illust. button.
    s.firstOfRun = !line.NotFound && (r == 0 || !SameRun(r - 1, r));
  }
  // No following line closes the last position, so it is finished here; for example, with lines at
  // positions 1, 1, 2 only row 2 is ticked.
  if (rows > 0) finishPosition(rows);
}

bool TDCodeSelRows::SameRun(int a, int b) const {
  const TSrchListRec& x = Line(a);
  const TSrchListRec& y = Line(b);
  return !x.NotFound && !y.NotFound && x.Position == y.Position && x.SectionNo == y.SectionNo &&
         x.IllustNo == y.IllustNo;
}

int TDCodeSelRows::RunStart(int row) const {
  while (row > 0 && SameRun(row - 1, row)) --row;
  return row;
}

int TDCodeSelRows::RunEnd(int row) const {
  const int rows = RowCount();
  while (row + 1 < rows && SameRun(row, row + 1)) ++row;
  // Returns one past the last line, so RunStart to RunEnd is a half-open range; for a not-found
  // row it is row + 1.
  return row + 1;
}

QString TDCodeSelRows::ProposedQty(int row) const {
  return homeMarket_ ? QStringLiteral("1") : QString::number(ShownQty(Line(row)));
}

int TDCodeSelRows::TakeBack(int runRow, const std::string& number, const std::string& secondNumber, bool ticked,
                            int orderQty, int qty, const std::string& qtyKey) {
  if (runRow < 0 || runRow >= RowCount()) return -1;
  // Only the lines of the run are searched and the first match wins, so of two identical lines in
  // one run only the first is changed.
  for (int r = runRow, end = RunEnd(runRow); r < end; ++r) {
    TSrchListRec& line = (*lines_)[static_cast<std::size_t>(r)];
    // A superseded line matches on the number it started from, not on its new number.
    const std::string& own = line.Marker.empty() ? line.FullNumber : line.Number;
    if (own != number || line.QtyKey != qtyKey || line.Qty != qty) continue;
    if (line.Marker == "S" && line.NewNumber != secondNumber) line.NewNumber = secondNumber;
    State& s = state_[static_cast<std::size_t>(r)];
    // An order quantity of 0 or less keeps the existing text, but the tick is always written.
    if (orderQty > 0) s.orderQty = QString::number(orderQty);
    s.ticked = ticked;
    return r;
  }
  return -1;
}

std::vector<int> TDCodeSelRows::TickedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < RowCount(); ++r)
    if (!Line(r).NotFound && IsTicked(r)) rows.push_back(r);
  return rows;
}

int TDCodeSelRows::FirstTickedWithoutQty() const {
  for (int r : TickedRows())
    if (OrderQty(r).trimmed().isEmpty()) return r;
  return -1;
}

int TDCodeSelRows::RowCount() const { return lines_ ? static_cast<int>(lines_->size()) : 0; }

TGridRowKind TDCodeSelRows::Kind(int row) const {
  // A not-found line is no part line: no tick, no order quantity.
  return Line(row).NotFound ? TGridRowKind::Description : TGridRowKind::Item;
}

TGridCell TDCodeSelRows::Cell(int row, int column) const {
  const TSrchListRec& line = Line(row);
  const State& s = state_[static_cast<std::size_t>(row)];
  TGridCell cell;
  if (line.NotFound) {
    if (column == DCodeSelCol::OrderQty) cell.background = kDCodeRowWhite;
    if (column == DCodeSelCol::Position && s.firstOfPosition) cell.text = QString::number(line.Position);
    if (column == DCodeSelCol::Dcode) cell.text = Q(DCodeDisplay(line.Dcode));
    if (column == DCodeSelCol::PartName) {
      // The only text of the line: it may run on over the empty columns to its right.
      cell.text = NotFoundText;
      // Spans from the part-name column to the last one: with Count 11 and PartName 4 that is 7
      // columns.
      cell.span = DCodeSelCol::Count - DCodeSelCol::PartName;
    }
    return cell;
  }
  // The button column and the editable order-quantity column keep the default background; every
  // other cell takes the marker colour.
  if (column != DCodeSelCol::Illust && column != DCodeSelCol::OrderQty) cell.background = RowColour(line);
  switch (column) {
    case DCodeSelCol::Illust:
      if (s.firstOfRun) cell.button = IllustCaption;
      break;
    case DCodeSelCol::Tick:
      cell.tick = s.ticked;
      break;
    case DCodeSelCol::Position:
      if (s.firstOfPosition) cell.text = QString::number(line.Position);
      break;
    case DCodeSelCol::Dcode:
      if (s.firstOfDcode) cell.text = Q(DCodeDisplay(line.Dcode));
      break;
    case DCodeSelCol::PartName:
      if (s.firstOfDcode) cell.text = Q(Trim(line.PartName));
      break;
    case DCodeSelCol::PartNo:
      cell.text = Q(PartNumberDisplay(line.CurrentNumber()));
      // Only the foreground changes, so a line that does not apply still shows its marker colour
      // behind the number.
      if (!line.Applicable) cell.foreground = kDCodeNotApplicable;
      break;
    case DCodeSelCol::Qty:
      cell.text = QString::number(ShownQty(line));
      break;
    case DCodeSelCol::OrderQty:
      cell.text = s.orderQty;
      break;
    case DCodeSelCol::Section:
      cell.text = Q(line.SectionNo);
      break;
    case DCodeSelCol::IllustNo:
      cell.text = Q(line.IllustNo);
      break;
    case DCodeSelCol::SectionName:
      cell.text = Q(Trim(line.SectionName) + "  " + Trim(line.IllustName));
      break;
    default:
      break;
  }
  return cell;
}

bool TDCodeSelRows::SetTicked(int row, bool ticked) {
  if (row < 0 || row >= RowCount() || Line(row).NotFound) return false;
  State& s = state_[static_cast<std::size_t>(row)];
  s.ticked = ticked;
  // Ticking replaces any typed quantity with the proposal and unticking clears it, so ticking
  // again never restores an earlier value.
  s.orderQty = ticked ? ProposedQty(row) : QString();
  // The callback fires only for ticks set here; Fill and TakeBack change ticks without calling it.
  if (ticked_) ticked_(row, ticked);
  return true;
}

bool TDCodeSelRows::SetText(int row, int column, const QString& text) {
  // Only the order-quantity column of a real line accepts text, and the text is stored as typed.
  if (column != DCodeSelCol::OrderQty || row < 0 || row >= RowCount() || Line(row).NotFound) return false;
  state_[static_cast<std::size_t>(row)].orderQty = text;
  return true;
}

}  // namespace tarvo
