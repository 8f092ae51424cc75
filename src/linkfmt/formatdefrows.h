// The rows of one page of the "Format Definition" dialog (the items of one kind of file: header,
// body, trailer or parameter) as the one grid shows them, with the dialog's checks.
//
//   TFormatDefRows body(TDataDMS::Family::PartsList, "B");
//   body.ShowColumns(/*positions=*/true, /*delay=*/false);
//   body.Load(dms.Items(no));                 // the items of kind "B", in order
//   body.Append(20, "");                      // "Parts No"
//   if (auto p = body.Check()) ...            // message, caption, row and column of the first fault
//   std::vector<TDmsItem> items = body.Items();
//
// Columns: 0 mark, 1 "Instruction", 2 "Data", 3 "Start", 4 "Len", 5 "from", 6 "to",
// 7 "Alignment" ("Left"/"Right"), 8 "Delay". "Start" and "Len" may be edited only for the
// instruction codes 1 to 29; "from", "to", "Alignment" and "Delay" always; the other cells are
// greyed.
#pragma once

#include "common/grid/gridsource.h"
#include "linkfmt/tdatadms.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tarvo {

enum TFormatDefColumn {
  kColMark,
  kColInstruction,
  kColData,
  kColStart,
  kColLen,
  kColFrom,
  kColTo,
  kColAlign,
  kColDelay
};

struct TFormatDefRow {
  int Code = 0;
  std::string Data;
  QString Start, Len, From, To, Delay;  // as typed; empty: not given
  int Alignment = -1;                   // 0 "Left", 1 "Right", -1 none
};

// The first fault the dialog's "OK" finds: the message of the data module ("Please input '%s'",
// "Invalid numeric input %s") with the caption of the field, and the cell to put the cursor on
// (row -1: the page has no items).
struct TFormatDefProblem {
  const char* Message;
  const char* Caption;  // a caption in context "TFormFormatDef"
  int Row = -1;
  int Column = -1;
};

class TFormatDefRows : public TGridSource {
public:
  TFormatDefRows(TDataDMS::Family family, std::string kind);

  // Which of the optional columns are shown: "from", "to", "Alignment"; "Delay".
  void ShowColumns(bool positions, bool delay);
  // The rows of the items of this page's kind, in order (after ShowColumns).
  void Load(const std::vector<TDmsItem>& items);
  void Clear() { rows_.clear(); }

  // A new item before row `at` (at the end when out of range); a new row shows "Left" when the
  // alignment column is shown.
  void Insert(int at, int code, std::string data);
  void Append(int code, std::string data) { Insert(RowCount(), code, std::move(data)); }
  // The item of a row chosen anew (code and data); its numbers stay.
  void Replace(int row, int code, std::string data);
  void Remove(int row);

  const std::vector<TFormatDefRow>& Rows() const { return rows_; }
  const std::string& Kind() const { return kind_; }

  // The checks of "OK" for this page; `required`: a page that must have items.
  std::optional<TFormatDefProblem> Check(bool required) const;
  // The items of the page (kind, file 1, order 1, 2, ..., code in the family's stored form).
  std::vector<TDmsItem> Items() const;

  // TGridSource
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  TGridCell Cell(int row, int column) const override;
  bool Editable(int row, int column) const override;
  bool SetText(int row, int column, const QString& text) override;

  // Whether the part of a value (start, length) may be given for an instruction code.
  static bool TakesPart(int code) { return code >= 1 && code <= 29; }

private:
  TDataDMS::Family family_;
  std::string kind_;
  bool positions_ = false;
  bool delay_ = false;
  std::vector<TFormatDefRow> rows_;
};

}  // namespace tarvo
