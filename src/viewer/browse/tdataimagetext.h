// The illustration data module: which sections, figures and part lines of the open catalogue
// apply to the current vehicle, every fact of a part line (price, supersession, bulletin and
// memo marks, notes, colours, conversions), the callouts of a picture, and the dealer's memos
// and bookmarks on catalogue positions. One per viewer run, beside the start-up data module.
//
// Headless: it fills plain lists that the illustration screen shows through its models: the
// illustration list (Entries), the grid rows (Rows, row r of the grid is Rows()[r-1]), the two
// callout lists and the section marks. It reads the screen's selection list (SetSelections).
//
//   TDataImageText it(top);
//   it.OpenCatalogTables();
//   int i = it.FillFromSection("011010", "", "");
//   const TImgTxtListItem& e = it.Entries()[i];
//   it.BuildPartsText(e.Applicable, e.SectionNo, e.IllustNo, e.DcodeFilter, e.FileName);
//   it.LoadAllDetails(e.SectionNo);                     // prices, marks, notes of every row
//   for (const TPartsRowRec& r : it.Rows()) ...
//   it.CloseCatalogTables();
//
// Errors: table reads throw db::DbError with the table's name; the screen that started the work
// shows it. Memo changes catch every error, roll back and report failure instead.
#pragma once

#include "db/table.h"
#include "viewer/browse/imagetextrecords.h"
#include "viewer/core/partsrec.h"
#include "viewer/core/vehiclecodes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDateTime>

namespace tarvo {

class TAppEnv;
class TConnections;
class TDataTop;
class TExtDB;

class TDataImageText {
public:
  // Takes the market, the supersession switch and the memo rights from the settings and the
  // local folder as they are now.
  explicit TDataImageText(TDataTop& top);
  ~TDataImageText();
  TDataImageText(const TDataImageText&) = delete;
  TDataImageText& operator=(const TDataImageText&) = delete;

  // ---- switches decided at creation --------------------------------------------------------
  // Local supersession data: Hiseibi is "Y" and the source exists ("BTCEHIS.DB" in LocalPath, or
  // the external source when External is not "0").
  bool SupersessionOn() const { return supersessionOn_; }
  // Memo rights: always in the home market, else from "USUFRUCT.EPF". Without them every memo
  // read leaves out group "M".
  bool MemoRights() const { return memoRights_; }
  bool HomeMarket() const { return home_; }

  // For tests and the command line: the clock that gives the year-month of the memo test and
  // the time of a bookmark.
  void SetClock(std::function<QDateTime()> clock);
  // "yyyymm" taken at creation and at every BuildPartsText.
  const std::string& CurrentYearMonth() const { return yearMonth_; }

  // ---- one visit of the illustration screen -------------------------------------------------
  // Chooses the tables of the visit (connections and indexes by market and switches) and reads
  // the widths of their part-number fields. Tables of the catalogue, the CD and the local folder
  // must exist for the operations that read them.
  void OpenCatalogTables();
  void CloseCatalogTables();
  bool CatalogTablesOpen() const { return tables_ != nullptr; }

  // ---- the illustration list (the screen's list; the fills never add an entry twice) --------
  std::vector<TImgTxtListItem>& Entries() { return entries_; }
  const std::vector<TImgTxtListItem>& Entries() const { return entries_; }
  // Position of the entry of (section, illustration); an empty illustration number matches only
  // a section-level entry. -1 when none.
  int FindEntry(const std::string& section, const std::string& illust) const;
  void ClearEntries() { entries_.clear(); }
  // The screen's single-entry mode; FillFromSection and FillFromSectionPrefix clear it.
  bool SingleEntryMode = false;

  // The pictorial index's selection: for each item not yet handled, its entry (found, or added
  // from the first illustration or section row that is listed). Index of the first entry, or -1.
  int FillFromPictorialIndex(const std::vector<TPicIdxSelection>& items);
  // The entries of a section (all its listed illustrations, or the one given, each carrying the
  // D-code filter; a section page when it has none). Index of the first entry added for the
  // section, or -1.
  int FillFromSection(const std::string& section, const std::string& illust, const std::string& dcodeFilter);
  // The same for every section whose number starts with the prefix, without D-code filter; -1
  // without reading anything when an entry of such a section is already listed.
  int FillFromSectionPrefix(const std::string& prefix);
  // Appends an entry; its index.
  int AddListEntry(bool applicable, const std::string& section, const std::string& illust,
                   const std::string& sectionName, const std::string& illustName, const std::string& fileName,
                   const std::string& dcodeFilter);

  // The screen's selection list (ticked parts), read by BuildPartsText: a part that would not be
  // listed is listed when it is among them. Not owned; may be null.
  void SetSelections(const std::vector<TPartsRec>* selections) { selections_ = selections; }

  // ---- the parts grid -------------------------------------------------------------------------
  // Builds the rows of a figure (or section page): every part line of the section whose D-code
  // or part number has a callout in the file, grouped under D-code headers, with description and
  // note lines; then both callout lists, the section marks and the group sizes. Replaces the
  // rows. `applicable` is the entry's flag; `illust` the entry's illustration number (selection
  // matching); `dcodeFilter` one D-code or several joined by ";" (empty: all).
  void BuildPartsText(bool applicable, const std::string& section, const std::string& illust,
                      const std::string& dcodeFilter, const std::string& fileName);
  std::vector<TPartsRowRec>& Rows() { return rows_; }
  const std::vector<TPartsRowRec>& Rows() const { return rows_; }
  const std::vector<TCalloutItem>& PartCallouts() const { return partCallouts_; }
  const std::vector<TCalloutItem>& SectionCallouts() const { return sectionCallouts_; }
  std::vector<TCalloutItem>& PartCallouts() { return partCallouts_; }
  std::vector<TCalloutItem>& SectionCallouts() { return sectionCallouts_; }
  const TSectionMarks& SectionMarks() const { return sectionMarks_; }
  // The section of the last build.
  const std::string& Section() const { return section_; }

  // Price, bulletin marks and memo mark of a part line (index into Rows()); `dcode` is the
  // D-code of its group. Marks the row loaded.
  void LoadPartDetails(int row, const std::string& dcode);
  // The note of a note line (index into Rows()): every line into NoteLines, the first into the
  // text column (empty when the code has no note rows), and whether more follow.
  void LoadNoteLine(int row);
  // Loads every row not yet loaded (as printing needs them), memo tables open around it.
  void LoadAllDetails(const std::string& section);
  // Every line of the note of a note line (index into Rows()), each followed by CR LF.
  std::string GetNoteText(int row);
  // Index of the D-code header a row belongs to (the row itself for a header); -1 when none.
  int GroupHeaderOf(int row) const;

  // ---- supersession -------------------------------------------------------------------------
  // Follows the chain from a number: at most 36 look-ups, so a cycle ends.
  TSupersession FollowSupersession(const std::string& number);
  // The supersession window's list for a part line (index into Rows()): its listed number, then
  // one item per step followed.
  std::vector<TSupersessionItem> FillSupersessionList(int row);
  // The same list from a number.
  std::vector<TSupersessionItem> SupersessionListOf(const std::string& number);
  // Makes the chosen item's number the line's number (from the item's data, never from its
  // caption), with its ratio and type; reloads price and marks.
  void ApplySupersessionChoice(int row, const TSupersessionItem& item);

  // ---- memos ------------------------------------------------------------------------------------
  // The memo tables of a section: true when this call opened them (only then close them).
  bool OpenMemoTables(const std::string& section);
  void CloseMemoTables();
  // A current memo for the position (kind "0" of the catalogue); with part number "ALL" the
  // quantity key and quantity are not compared.
  bool HasCurrentMemo(const std::string& section, const std::string& dcode, const std::string& partNo,
                      const std::string& qtyKey, int qty);
  // A current memo of catalogue "ALL" for the line's number (kind "0"; kind "1" only for a line
  // whose last supersession type read is "C", "CG" or "G" without stop flag). Sets the line's
  // memo mark to the result.
  bool HasPartMemo(TPartsRowRec& row);
  // The texts of the current memos of a position, by group ("M" only with memo rights).
  TMemoLists ListMemos(const std::string& section, const std::string& dcode, const std::string& partNo,
                       const std::string& qtyKey, int qty, bool supersessionMemos);
  // The memos of the user's group for a position (registration window).
  std::vector<TMemoRowItem> ListRowMemos(const std::string& section, const std::string& dcode,
                                         const std::string& partNo, const std::string& qtyKey, int qty);
  // Adds a memo of the user's group: the next memo code of the catalogue (one more than the
  // highest code outside group "M", "00001" for the first). Key and text row in one
  // transaction. The code, or -1 when nothing was written.
  int AddMemo(const std::string& section, const std::string& dcode, const std::string& partNo,
              const std::string& yearMonth, const std::string& text, int qty, const std::string& qtyKey);
  // Changes year-month and text of a memo of the user's group; false (nothing changed) when a row
  // is missing or the write failed.
  bool UpdateMemo(const std::string& code, const std::string& text, const std::string& yearMonth);
  // Deletes both rows of a memo of the user's group; false (nothing deleted) as above.
  bool DeleteMemo(const std::string& code);

  // ---- other facts ----------------------------------------------------------------------------
  // The vehicle's exterior colour is one of the catalogue's special (fleet) colours.
  bool IsSpecialColourVehicle();
  // The note of the bookmark of a figure of the open catalogue, or empty.
  std::string GetBookmarkNote(const std::string& section, const std::string& illust);
  // Sets the bookmark's note and time (adding it when new) and keeps the newest 100 bookmarks,
  // all in one transaction. Throws db::DbError (nothing changed) on failure.
  void SaveBookmark(const std::string& section, const std::string& illust, const std::string& note);

private:
  struct Tables;
  struct Build;
  struct NtxRow;
  struct Callout;
  struct ColourRow;
  struct Conversion;
  struct ColourData;

  // vehicle and connections (the only code that reads the start-up data module)
  const TAppEnv& Env() const;
  const TJobRec& Job() const;
  bool HasVehicle() const;  // the model list is not empty
  bool Narrowing() const;   // the identified flag
  const std::vector<CodeSet>& OptionSets() const;
  bool ApplicabilityTest(const std::string& base, const std::string& table, int variations, int options) const;
  // Date window and applicability test of a section, figure or parts-text row.
  bool RowApplies(const db::Record& r) const;
  db::Database& CatalogDB() const;
  db::Database& RootDB() const;
  db::Database& LocalDB() const;
  TExtDB& ExtDB() const;
  std::string ChrIndex() const;
  bool FullMemoRights() const;

  std::string Now(const char* format) const;
  const Tables& T() const;
  Tables& T();

  // illustration list
  int AddOnce(bool applicable, const std::string& section, const std::string& illust, const std::string& sectionName,
              const std::string& illustName, const std::string& file, const std::string& dcodeFilter);
  int FillSections(const std::vector<db::Record>& sectionRows, const std::string& illust,
                   const std::string& dcodeFilter);
  std::string SectionName(const std::string& section) const;

  // parts text
  void EmitGroup(Build& b, const NtxRow& group, bool g);
  void EmitColourParts(Build& b, const NtxRow& group, bool g);
  void EmitPart(Build& b, const NtxRow& group, bool display, const ColourData* colour);
  // Adds the part line (after a D-code header when the D-code changes); the type followed.
  std::string EmitPartLine(Build& b, const NtxRow& group, bool display, const std::string& number,
                           const std::string& partKind, bool followSupersession);
  void AddColourLine(const ColourData& colour);
  void AddTextLine(TPartsRowKind kind, const std::string& text, const std::string& key = {});
  bool AmongSelections(const Build& b, const NtxRow& group, const std::string& number) const;
  std::vector<Conversion> ConversionsOf(const std::string& fullNumber) const;
  void FillCallouts(const Build& b);
  void FillSectionMarks(const std::string& section);
  void CountGroups();
  const std::string& PartName(const std::string& dcode);
  struct SSType {
    std::string name, message;
  };
  const SSType& SupersessionType(const std::string& type);

  // row details
  void LoadPrice(TPartsRowRec& row);
  void LoadBulletinMarks(TPartsRowRec& row);
  bool RelationExists(const std::string& section, const std::string& partNo) const;
  // Reads the relation rows of a build: the section's, "ALL" and "SVCBLT", of the catalogue and
  // of every catalogue. RelationExists looks there until the tables are closed.
  void ReadRelations(const std::string& section);
  void LoadMemoMark(TPartsRowRec& row, const std::string& dcode);

  // supersession source: the step whose key is the number (table or external query)
  std::optional<TSupersessionStep> SupersessionStep(const std::string& number);

  // memos
  db::Filter MemoRightsFilter(db::Filter f) const;
  std::string MemoText(const db::Record& key);
  bool IsCurrent(const db::Record& memo) const;
  bool MemoPartFits(const std::string& partNo);

  const TDataTop& top_;  // the vehicle and the settings: read, never changed here
  TConnections& connections_;
  bool home_ = true;
  bool supersessionOn_ = false;
  bool memoRights_ = true;
  bool externalPrice_ = false;
  bool externalSupersession_ = false;
  std::function<QDateTime()> clock_;
  std::string yearMonth_;

  std::unique_ptr<Tables> tables_;
  bool memoTablesOpen_ = false;
  std::optional<std::size_t> memoPartWidth_;  // 0: no memo table
  // The kind "0" memos of the catalogue's section, read once while the memo tables are open.
  struct SectionMemo {
    std::string dcode, partNo, qtyKey, yearMonth;
    std::int64_t qty = 0;
  };
  std::optional<std::vector<SectionMemo>> sectionMemos_;
  std::string sectionMemosOf_;
  std::set<std::pair<std::string, std::string>> relations_;  // (section, part) of the build
  bool relationsRead_ = false;

  std::vector<TImgTxtListItem> entries_;
  const std::vector<TPartsRec>* selections_ = nullptr;

  std::string section_;
  std::vector<TPartsRowRec> rows_;
  std::vector<TCalloutItem> partCallouts_;
  std::vector<TCalloutItem> sectionCallouts_;
  TSectionMarks sectionMarks_;
  std::map<std::string, std::string> partNames_;  // D-code -> name, per visit
  std::map<std::string, SSType> ssTypes_;         // type -> texts, per visit
  SSType ssTypesOutsideVisit_;                    // the last one read outside a visit
};

}  // namespace tarvo
