/*
 * Holds one page's grid rows as text, so a cell can be typed into before it is a valid number, and
 * converts them to and from the data module's items. Load keeps only items of the page's kind;
 * Cell, Editable and SetText serve the grid; Check validates the text and Items converts it back.
 * ShowColumns must come before Load and Insert, since the alignment default and the conversion
 * depend on which columns are shown.
 */
#include "linkfmt/formatdefrows.h"

#include "common/messages.h"
#include "platform/qtext.h"

#include <utility>

namespace tarvo {

namespace {

// Background of read-only cells.
constexpr TGridRgb kGrey = 0xE0E0E0;

constexpr const char* kPleaseInput = QT_TRANSLATE_NOOP("TDataDMS", "Please input '%s'");
constexpr const char* kBadNumber = QT_TRANSLATE_NOOP("TDataDMS", "Invalid numeric input %s");

constexpr const char* kCapStart = QT_TRANSLATE_NOOP("TFormFormatDef", "Start");
constexpr const char* kCapLen = QT_TRANSLATE_NOOP("TFormFormatDef", "Len");
constexpr const char* kCapFrom = QT_TRANSLATE_NOOP("TFormFormatDef", "from");
constexpr const char* kCapTo = QT_TRANSLATE_NOOP("TFormFormatDef", "to");
constexpr const char* kCapDelay = QT_TRANSLATE_NOOP("TFormFormatDef", "Delay");
constexpr const char* kAlignments[] = {QT_TRANSLATE_NOOP("TFormFormatDef", "Left"),
                                       QT_TRANSLATE_NOOP("TFormFormatDef", "Right")};

QString AlignmentText(int a) {
  return a == 0 || a == 1 ? Q(TranslatedText("TFormFormatDef", kAlignments[a])) : QString();
}

// "12" gives 12; empty text, a non-integer, "-1" or "40000" give nullopt.
std::optional<int> Number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok || n < 0 || n > 32767) return std::nullopt;
  return n;
}

}  // namespace

TFormatDefRows::TFormatDefRows(TDataDMS::Family family, std::string kind) : family_(family), kind_(std::move(kind)) {}

void TFormatDefRows::ShowColumns(bool positions, bool delay) {
  positions_ = positions;
  delay_ = delay;
}

void TFormatDefRows::Load(const std::vector<TDmsItem>& items) {
  rows_.clear();
  for (const TDmsItem& i : items) {
    if (i.Kind != kind_) continue;
    // An item whose code is not an instruction of this family gets code -1 and an empty
    // Instruction cell.
    const TDmsInstruction* in = TDataDMS::FindInstruction(family_, i.Code);
    TFormatDefRow r;
    r.Code = in ? in->Code : -1;
    r.Data = i.Data;
    const auto text = [](const std::optional<int>& n) { return n ? QString::number(*n) : QString(); };
    r.Start = text(i.Start);
    r.Len = text(i.Count);
    r.From = text(i.From);
    r.To = text(i.To);
    r.Delay = text(i.Delay);
    // Records are left-aligned unless the item says right (so an item without one shows "Left").
    r.Alignment = i.Alignment == "1" ? 1 : (i.Alignment == "0" || positions_) ? 0 : -1;
    rows_.push_back(std::move(r));
  }
}

void TFormatDefRows::Insert(int at, int code, std::string data) {
  TFormatDefRow r;
  r.Code = code;
  r.Data = std::move(data);
  if (positions_) r.Alignment = 0;
  // Both -1 and RowCount append.
  if (at < 0 || at > RowCount()) at = RowCount();
  rows_.insert(rows_.begin() + at, std::move(r));
}

void TFormatDefRows::Replace(int row, int code, std::string data) {
  if (row < 0 || row >= RowCount()) return;
  TFormatDefRow& r = rows_[static_cast<std::size_t>(row)];
  r.Code = code;
  r.Data = std::move(data);
  // Start and Len are cleared for a code outside 1 to 29 because those cells turn read-only, and
  // Check and Items would still read the hidden values.
  if (!TakesPart(code)) r.Start = r.Len = QString();
}

void TFormatDefRows::Remove(int row) {
  if (row >= 0 && row < RowCount()) rows_.erase(rows_.begin() + row);
}

TGridCell TFormatDefRows::Cell(int row, int column) const {
  const TFormatDefRow& r = rows_[static_cast<std::size_t>(row)];
  TGridCell cell;
  switch (column) {
    case kColInstruction:
      if (const TDmsInstruction* in = TDataDMS::FindInstruction(family_, TDataDMS::CodeText(family_, r.Code)))
        cell.text = Q(TranslatedText("TFormSelInstr", in->Caption));
      break;
    case kColData:
      cell.text = Q(r.Data);
      break;
    case kColStart:
      cell.text = r.Start;
      break;
    case kColLen:
      cell.text = r.Len;
      break;
    case kColFrom:
      cell.text = r.From;
      break;
    case kColTo:
      cell.text = r.To;
      break;
    case kColAlign:
      cell.text = AlignmentText(r.Alignment);
      break;
    case kColDelay:
      cell.text = r.Delay;
      break;
    default:
      break;
  }
  // Instruction and Data are never editable here, so they are always grey.
  if (column != kColMark && !Editable(row, column)) cell.background = kGrey;
  return cell;
}

bool TFormatDefRows::Editable(int row, int column) const {
  if (row < 0 || row >= RowCount()) return false;
  switch (column) {
    case kColStart:
    case kColLen:
      return TakesPart(rows_[static_cast<std::size_t>(row)].Code);
    case kColFrom:
    case kColTo:
    case kColAlign:
    case kColDelay:
      return true;
    default:
      return false;
  }
}

bool TFormatDefRows::SetText(int row, int column, const QString& text) {
  if (!Editable(row, column)) return false;
  TFormatDefRow& r = rows_[static_cast<std::size_t>(row)];
  if (column == kColAlign) {
    // Any text other than the translated "Right" sets Left.
    r.Alignment = text == AlignmentText(1) ? 1 : 0;
    return true;
  }
  // A number cell holds an integer.
  if (!text.isEmpty() && !Number(text)) return false;
  // Editable has excluded all but the number columns, so the last choice is Delay.
  QString* cell = column == kColStart  ? &r.Start
                  : column == kColLen  ? &r.Len
                  : column == kColFrom ? &r.From
                  : column == kColTo   ? &r.To
                                       : &r.Delay;
  *cell = text;
  return true;
}

// Row -1 and no caption, so the dialog names the page instead.
std::optional<TFormatDefProblem> TFormatDefRows::Check(bool required) const {
  if (required && rows_.empty()) return TFormatDefProblem{kPleaseInput, nullptr, -1, -1};
  for (int i = 0; i < RowCount(); ++i) {
    const TFormatDefRow& r = rows_[static_cast<std::size_t>(i)];
    struct NumberCell {
      const QString& text;
      int column;
      const char* caption;
      bool shown;
    };
    const NumberCell cells[] = {{r.Start, kColStart, kCapStart, true},
                                {r.Len, kColLen, kCapLen, true},
                                {r.From, kColFrom, kCapFrom, positions_},
                                {r.To, kColTo, kCapTo, positions_},
                                {r.Delay, kColDelay, kCapDelay, delay_}};
    // Only shown columns are checked for numbers. Start "5" with Len empty then reports "Please
    // input '%s'" with "Len" on that row's Len cell.
    for (const NumberCell& c : cells)
      if (c.shown && !c.text.isEmpty() && !Number(c.text)) return TFormatDefProblem{kBadNumber, c.caption, i, c.column};
    if (!r.Start.isEmpty() && r.Len.isEmpty()) return TFormatDefProblem{kPleaseInput, kCapLen, i, kColLen};
    if (r.Start.isEmpty() && !r.Len.isEmpty()) return TFormatDefProblem{kPleaseInput, kCapStart, i, kColStart};
    if (positions_ && r.From.isEmpty()) return TFormatDefProblem{kPleaseInput, kCapFrom, i, kColFrom};
    if (positions_ && r.To.isEmpty()) return TFormatDefProblem{kPleaseInput, kCapTo, i, kColTo};
  }
  return std::nullopt;
}

std::vector<TDmsItem> TFormatDefRows::Items() const {
  std::vector<TDmsItem> out;
  int order = 0;
  for (const TFormatDefRow& r : rows_) {
    TDmsItem i;
    i.Kind = kind_;
    i.FileNo = 1;
    // Order restarts at 1 on every page.
    i.Order = ++order;
    i.Code = TDataDMS::CodeText(family_, r.Code);
    i.Data = r.Data;
    i.Start = Number(r.Start);
    i.Count = Number(r.Len);
    // Text in hidden columns is not stored, and a row with no alignment is stored as "0".
    if (positions_) {
      i.From = Number(r.From);
      i.To = Number(r.To);
      i.Alignment = r.Alignment == 1 ? "1" : "0";
    }
    if (delay_) i.Delay = Number(r.Delay);
    out.push_back(std::move(i));
  }
  return out;
}

}  // namespace tarvo
