// The memo registration rules and steps shared by the memo windows and `tarvo memos`: the
// position a memo belongs to (one part row of the illustration grid or a whole section), the
// checks of the typed text and end month with their messages, the add, edit and delete over
// TDataImageText, the marks afterwards, and the heights of the memo view's boxes. No widgets.
//
//   TMemoPosition pos = RowMemoPosition(data, row, "011010");
//   TMemoChange c = AddMemo(data, pos, text, "202412");
//   if (c.Message) InformTranslated(bulletinmsg::kMemoContext, c.Message);
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TDataImageText;
struct TMemoRowItem;
struct TPartsRowRec;

// Where a memo belongs. A section memo has D-code and part number "ALL", no quantity key and
// quantity 0.
struct TMemoPosition {
  bool RowMode = false;
  int Row = -1;  // the grid row (row mode)
  std::string Section;
  std::string DCode;  // without hyphens
  std::string PartNo;
  std::string QtyKey;
  int Qty = 0;  // the quantity the grid shows (the one the mark look-up uses)
};

// The position of a part line of data.Rows(): its group header's D-code, the number shown, the
// quantity key and the shown quantity. nullopt when the row is not a part line.
std::optional<TMemoPosition> RowMemoPosition(const TDataImageText& data, int row, const std::string& section);
TMemoPosition SectionMemoPosition(const std::string& section);

enum class TMemoMode { Add, Edit, Delete };

// Characters of a UTF-8 text (a double-byte character counts one).
std::size_t MemoCharacters(std::string_view text);
// The text without leading and trailing blanks and control characters.
std::string TrimmedMemoText(std::string_view text);
// Whether a trimmed end month is a month: six digits with a month 01 to 12, or "999999".
bool IsMemoEndMonth(std::string_view yearMonth);
// "yyyy.mm" of an end month.
std::string FormatMemoMonth(const std::string& yearMonth);

// The checks before a change; the message (a bulletinmsg text) that refuses it, or nullptr.
// `selected`: an item of the list is chosen (edit and delete need one). `thisMonth` "yyyymm".
const char* CheckMemoInput(TMemoMode mode, bool selected, std::string_view text, std::string_view yearMonth,
                           const std::string& thisMonth);

// The outcome of a change: the refusing or failure message (nullptr when done), and what was
// stored.
struct TMemoChange {
  const char* Message = nullptr;
  std::string Code;       // the memo code (add: the new one)
  std::string Text;       // the trimmed text
  std::string YearMonth;  // the end month stored ("999999" when none was given)
};
// Each checks first (CheckMemoInput), then changes through the data module. Edit and delete
// take the code of the chosen item (empty: none chosen).
TMemoChange AddMemo(TDataImageText& data, const TMemoPosition& pos, std::string_view text, std::string_view yearMonth);
TMemoChange EditMemo(TDataImageText& data, const std::string& code, std::string_view text, std::string_view yearMonth);
TMemoChange DeleteMemo(TDataImageText& data, const std::string& code);

// The user's memos of the position (the registration list).
std::vector<TMemoRowItem> ListPositionMemos(TDataImageText& data, const TMemoPosition& pos);

// The mark after a change: in row mode the row's memo mark (a current memo of the position, else
// a part memo of the line; written into the row record); for a section whether a current section
// memo exists (the "M" button bold, else struck out).
bool RefreshMemoMark(TDataImageText& data, const TMemoPosition& pos);

// Heights of the memo view's panels for a client height and a button panel height.
struct TMemoPanels {
  bool TopShown = true;
  bool MiddleShown = false;
  int Top = 0;     // the upper panel
  int Bottom = 0;  // the lower panel, with the button panel
};
// The memo lists: in the home market "Tarvo" above "User", each half; elsewhere "Distributer"
// and "User" each half, or with the memo rights three boxes of equal height.
TMemoPanels MemoViewPanels(bool homeMarket, bool memoRights, int clientHeight, int buttonPanel);
// The name window ("Basic Name" above "Supplemental Description"), each half.
TMemoPanels NameViewPanels(int clientHeight, int buttonPanel);

}  // namespace tarvo
