/*
 * Implements the memo rules without widgets. Positions come from a part row of the grid or from a
 * whole section. CheckMemoInput applies the input checks in a fixed order. AddMemo, EditMemo and
 * DeleteMemo each run those checks before calling the TDataImageText method that stores the
 * change, and return a TMemoChange that carries the refusing or failure message. RefreshMemoMark
 * recomputes a row's or section's mark after a change, and MemoViewPanels derives the panel
 * heights from the client height.
 */
#include "viewer/bulletins/memoedit.h"

#include "viewer/bulletins/bulletinmessages.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"

#include <cstdio>

namespace tarvo {

namespace {

// Stored as the end month when none is given; IsMemoEndMonth accepts it as a month.
constexpr const char* kNoEnd = "999999";
constexpr const char* kEvery = "ALL";

// Every byte up to space, plus DEL, counts as blank, so tabs and newlines are trimmed; UTF-8
// multibyte characters have bytes of 0x80 and above and are kept.
bool IsBlank(unsigned char c) { return c <= ' ' || c == 0x7F; }

std::string EndMonthOrNone(std::string_view yearMonth) {
  const std::string ym = TrimmedMemoText(yearMonth);
  return ym.empty() ? kNoEnd : ym;
}

}  // namespace

std::optional<TMemoPosition> RowMemoPosition(const TDataImageText& data, int row, const std::string& section) {
  const auto& rows = data.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
  const TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  if (!r.IsPartLine()) return std::nullopt;
  TMemoPosition p;
  p.RowMode = true;
  p.Row = row;
  p.Section = section;
  // Walks upward to the nearest header row; its key with hyphens dropped becomes the D-code, e.g.
  // header key "A-12-3" gives "A123". With no header above, DCode stays empty.
  for (int h = row; h >= 0; --h)
    if (rows[static_cast<std::size_t>(h)].Kind == TPartsRowKind::Header) {
      for (char c : rows[static_cast<std::size_t>(h)].Key)
        if (c != '-') p.DCode += c;
      break;
    }
  p.PartNo = r.Key;
  p.QtyKey = r.QtyKey;
  p.Qty = ShownQuantity(r.Qty, r.Ratio);
  return p;
}

TMemoPosition SectionMemoPosition(const std::string& section) {
  TMemoPosition p;
  p.Section = section;
  p.DCode = kEvery;
  p.PartNo = kEvery;
  return p;
}

std::size_t MemoCharacters(std::string_view text) {
  std::size_t n = 0;
  // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte character
  // adds 1.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string TrimmedMemoText(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

bool IsMemoEndMonth(std::string_view ym) {
  // The no-end marker passes before the digit checks.
  if (ym == kNoEnd) return true;
  if (ym.size() != 6) return false;
  for (char c : ym)
    if (c < '0' || c > '9') return false;
  // Only the month digits are range-checked: "202413" fails, "202412" passes, and the year may be
  // any four digits.
  const int month = (ym[4] - '0') * 10 + (ym[5] - '0');
  return month >= 1 && month <= 12;
}

std::string FormatMemoMonth(const std::string& ym) {
  // The first four characters, a dot and the next two: "202412" gives "2024.12"; a value of four
  // characters or fewer ends in a bare dot.
  return ym.substr(0, 4) + "." + (ym.size() > 4 ? ym.substr(4, 2) : "");
}

const char* CheckMemoInput(TMemoMode mode, bool selected, std::string_view text, std::string_view yearMonth,
                           const std::string& thisMonth) {
  // The selection is checked first, so a delete needs only a chosen item and never looks at text
  // or month.
  if (mode != TMemoMode::Add && !selected) return bulletinmsg::kSelectMemo;
  if (mode == TMemoMode::Delete) return nullptr;
  const std::string t = TrimmedMemoText(text);
  if (t.empty()) return bulletinmsg::kInputMemo;
  // The limit counts characters of the trimmed text, not bytes.
  if (MemoCharacters(t) > 100) return bulletinmsg::kMemoTooLong;
  const std::string ym = TrimmedMemoText(yearMonth);
  // An empty end month is allowed; the callers then store the no-end marker.
  if (ym.empty()) return nullptr;
  // Anything but a month (also pasted text) is refused as an end month before this month.
  if (!IsMemoEndMonth(ym) || ym < thisMonth) return bulletinmsg::kEndMonth;
  return nullptr;
}

TMemoChange AddMemo(TDataImageText& data, const TMemoPosition& pos, std::string_view text, std::string_view yearMonth) {
  TMemoChange c;
  c.Message = CheckMemoInput(TMemoMode::Add, false, text, yearMonth, data.CurrentYearMonth());
  if (c.Message) return c;
  c.Text = TrimmedMemoText(text);
  c.YearMonth = EndMonthOrNone(yearMonth);
  const int code = data.AddMemo(pos.Section, pos.DCode, pos.PartNo, c.YearMonth, c.Text, pos.Qty, pos.QtyKey);
  // A code of zero or below from the data module means the insert failed.
  if (code <= 0) {
    c.Message = bulletinmsg::kAddFailed;
    return c;
  }
  char buf[16];
  // The new code is zero-padded to five digits: 42 becomes "00042".
  std::snprintf(buf, sizeof buf, "%.5d", code);
  c.Code = buf;
  return c;
}

TMemoChange EditMemo(TDataImageText& data, const std::string& code, std::string_view text, std::string_view yearMonth) {
  TMemoChange c;
  c.Code = code;
  // An empty code counts as no chosen item and is refused with the select message.
  c.Message = CheckMemoInput(TMemoMode::Edit, !code.empty(), text, yearMonth, data.CurrentYearMonth());
  if (c.Message) return c;
  c.Text = TrimmedMemoText(text);
  c.YearMonth = EndMonthOrNone(yearMonth);
  if (!data.UpdateMemo(code, c.Text, c.YearMonth)) c.Message = bulletinmsg::kSaveFailed;
  return c;
}

TMemoChange DeleteMemo(TDataImageText& data, const std::string& code) {
  TMemoChange c;
  c.Code = code;
  c.Message = CheckMemoInput(TMemoMode::Delete, !code.empty(), {}, {}, data.CurrentYearMonth());
  if (c.Message) return c;
  if (!data.DeleteMemo(code)) c.Message = bulletinmsg::kDeleteFailed;
  return c;
}

std::vector<TMemoRowItem> ListPositionMemos(TDataImageText& data, const TMemoPosition& pos) {
  return data.ListRowMemos(pos.Section, pos.DCode, pos.PartNo, pos.QtyKey, pos.Qty);
}

bool RefreshMemoMark(TDataImageText& data, const TMemoPosition& pos) {
  const bool current = data.HasCurrentMemo(pos.Section, pos.DCode, pos.PartNo, pos.QtyKey, pos.Qty);
  // For a section position the current-memo flag is returned without touching any row.
  if (!pos.RowMode) return current;
  // A row index that is out of range also falls back to the flag.
  if (pos.Row < 0 || pos.Row >= static_cast<int>(data.Rows().size())) return current;
  TPartsRowRec& row = data.Rows()[static_cast<std::size_t>(pos.Row)];
  row.Memo = current;
  // The row is handed to HasPartMemo, and the value returned is the row's Memo flag afterwards, so
  // it can reflect a part memo of the line.
  if (!current) data.HasPartMemo(row);
  return row.Memo;
}

TMemoPanels MemoViewPanels(bool homeMarket, bool memoRights, int clientHeight, int buttonPanel) {
  // h is the height left for the lists without the button panel; e.g. client 600 and buttons 60
  // give h 540.
  const int h = clientHeight - buttonPanel;
  TMemoPanels p;
  if (homeMarket) {
    p.MiddleShown = false;
    // Two halves: with that example Bottom is 270 + 60 = 330 and Top is 270.
    p.Bottom = h / 2 + buttonPanel;
    p.Top = clientHeight - p.Bottom;
    p.TopShown = true;
    return p;
  }
  p.MiddleShown = true;
  if (memoRights) {
    // With memo rights, Bottom is 180 + 60 = 240 and Top is 180.
    p.Bottom = h / 3 + buttonPanel;
    p.Top = p.Bottom - buttonPanel;
    p.TopShown = true;
  } else {
    p.TopShown = false;
    p.Top = 0;
    // Without rights the top panel is hidden and Bottom is 270 + 60 = 330.
    p.Bottom = h / 2 + buttonPanel;
  }
  return p;
}

TMemoPanels NameViewPanels(int clientHeight, int buttonPanel) {
  return MemoViewPanels(true, true, clientHeight, buttonPanel);
}

}  // namespace tarvo
