// The parts-list data module: the one order the clerk builds while working on a vehicle (the
// parts picked on figures, typed in or read from a job, each with an order quantity and a unit
// price), the supersession tree offered for a line and its transfer into the list, the bulletin
// and memo marks, and the taxes and totals. One per viewer run, beside the start-up data module.
//
// Headless: the lines are a plain list; the parts list screen shows them through its model and
// hears of every change through the observer (positions are zero-based; grid row = position + 1).
//
//   TDataPartsList list(top);
//   list.AddManualLine("D00155225A", "CLIP", "", "", Money::parse("9.99").value(), 3);
//   list.LoadTaxSettings();                               // outside Japan, when the list is shown
//   TTotals t = list.ComputeTotals();
//   const TSSTree& tree = list.BuildSSTree(0);            // for a line with an active type
//   list.TransferSS(0);                                    // the line becomes its newest parts
//
// Errors: table reads throw db::DbError naming the table; a failed external query throws
// db::DbError with its message; settings that should be numbers and are not throw
// TConversionError. The screen that started the work shows the text.
#pragma once

#include "db/money.h"
#include "viewer/core/partsrec.h"
#include "viewer/partslist/currentjob.h"
#include "viewer/partslist/sstree.h"
#include "viewer/partslist/taxes.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDataTop;
class TAppEnv;
class TPriceSource;
class THistorySource;
struct TPriceRow;

// What changed in the list, for the screen's model. "Before" events come before the list
// changes, the others after it.
enum class TLineChange {
  BeforeInsert,   // a line is about to be inserted at the position
  Inserted,       // it is there
  Refilled,       // the line at the position changed
  BeforeRemove,   // the line at the position is about to be removed
  Removed,        // it is gone
  Reset,          // every line may have changed (ClearLines, RefreshSSTypes); position -1
  TotalsChanged,  // the totals need computing again; position -1
};
using TLineObserver = std::function<void(TLineChange change, int position)>;

class TDataPartsList {
public:
  // Takes the current year-month "yyyymm" from the clock now (memos that ended before it are no
  // marks).
  explicit TDataPartsList(TDataTop& top);
  ~TDataPartsList();
  TDataPartsList(const TDataPartsList&) = delete;
  TDataPartsList& operator=(const TDataPartsList&) = delete;

  void SetObserver(TLineObserver observer) { observer_ = std::move(observer); }

  // For tests and the command line: the year-month the memo marks compare with.
  void SetCurYearMonth(std::string yyyymm) { curYearMonth_ = std::move(yyyymm); }
  const std::string& CurYearMonth() const { return curYearMonth_; }

  // ---- switches (read from the settings each time) -----------------------------------------
  bool HomeMarket() const;
  // The local supersession data: Hiseibi "Y", and External not "0" or "BTCEHIS.DB" in LocalPath.
  bool SupersessionDataOn() const;
  // Country "JP": no taxes, the price-date note instead.
  bool Japan() const;

  // The job the list was last saved as or read from (TDataJobs); the top screen's "Clear
  // Screen" empties it.
  TCurrentJob& CurrentJob() { return job_; }
  const TCurrentJob& CurrentJob() const { return job_; }

  // ---- lines --------------------------------------------------------------------------------
  const std::vector<TPartsRec>& Lines() const { return lines_; }
  // Direct access for the screen's edits of quantity and price (it refills its own row).
  std::vector<TPartsRec>& Lines() { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }

  // Frees every line.
  void ClearLines();
  // Sets Kept on every line.
  void KeepAllLines();
  // Appends a line as given (a pick of the illustration screen or a job line); its position.
  int AppendLine(TPartsRec line);
  // Removes the line at the position (nothing when there is none).
  void RemoveLine(int position);
  // Removes every line not kept, from the last to the first ("Close" of the parts list).
  void DropUnkeptLines();

  // A typed-in line: the values given, PartsKind by the part-kind rule, no section, D-code,
  // quantity key or type, Qty 0 (so its scaled quantity is 0), no marks, not kept. Appended; its
  // position. The part number is taken as given (the screen removes hyphens).
  int AddManualLine(const std::string& partNo, const std::string& name, const std::string& achf,
                    const std::string& acsf, Money price, int quantity);
  // The part-kind rule of a typed-in number: "L" longer than 12 characters, else "1" when it
  // starts with "9", else "H".
  static std::string PartsKindOf(const std::string& partNo);

  // The scaled quantity of q by factor f: f < 0 gives q / (-f) rounded up, else q * f.
  static int ScaledQuantity(int q, int f);

  // ---- supersession types -------------------------------------------------------------------
  // Every "code=name" of BTCEU04 in the catalogue language, each followed by CR LF; the names are
  // kept for SSTypeName. Empty when the table is missing.
  std::string LoadSSTypeNames();
  // The name of a type from the last LoadSSTypeNames; empty when unknown.
  std::string SSTypeName(const std::string& code) const;
  // A type that offers the supersession tree: "C", "CG" or "G" without NoSS.
  static bool IsActiveType(const std::string& type, bool noSS);

  // Reads SSType and NoSS of every line from the first history row of its part number (lines
  // without history keep theirs). The screen runs it when the supersession data switch is on.
  void RefreshSSTypes();

  // ---- supersession tree ----------------------------------------------------------------------
  // Builds the tree of the line at the position: captions, quantities along the tree and the
  // marks of every node. Each part number appears once on a path from the root (a history that
  // leads back to a number on the path ends there), and nodes deeper than 36 levels are not
  // expanded. The tree is kept for TransferSS.
  const TSSTree& BuildSSTree(int position);
  const TSSTree& SSTree() const { return tree_; }
  // Replaces the line at the position by the newest parts of the tree built for it (BuildSSTree
  // first): a newest part already in the list raises that line's quantity when it is smaller;
  // the others take the line's place, priced and named anew. When every newest part was already
  // present the line is removed. Ends with TotalsChanged. std::logic_error when the tree was not
  // built for that position.
  void TransferSS(int position);

  // ---- marks ------------------------------------------------------------------------------------
  struct TBulletinMarks {
    bool Parts = false;    // "P"
    bool Service = false;  // "S"
  };
  // The bulletin register (BTCEBRT) of the country and catalogue language for the section: a
  // parts bulletin of the section or of every section ("ALL"), a service bulletin ("SVCBLT"), in
  // this catalogue or in every catalogue ("ALL"). No marks for a number longer than the
  // register's part-number field.
  TBulletinMarks FindBulletins(const std::string& section, const std::string& partNo);
  // A current memo of the catalogue for the position (kind "0"; quantity and quantity key equal).
  bool FindGeneralMemo(const std::string& section, const std::string& dcode, int qty, const std::string& qtyKey,
                       const std::string& partNo);
  // A current memo of every catalogue ("ALL") for the number: kind "0", or kind "1" when the type
  // is "C", "CG" or "G" and the no-supersession flag is false.
  bool FindAnyCatalogMemo(const std::string& partNo, const std::string& ssType, bool noSS);

  // ---- prices, taxes, totals --------------------------------------------------------------------
  // The price row of a part from the price source of the market and supersession switch (see
  // TPriceSource); nullopt when there is none.
  std::optional<TPriceRow> FindPrice(const std::string& partNo);
  // Sets Price, ACSF and ACHF of the lines at the positions from the price source (0 and empty
  // when there is no row), with one choice of the source for them all. Refilled for each line.
  // The positions whose part has no price row.
  std::vector<int> PriceLines(const std::vector<int>& positions);
  void PriceAllLines();

  // The tax settings in effect (the settings file's, or the menu-pricing program's after
  // LoadTaxSettings).
  TTaxSettings TaxSettings() const;
  // When "MenuPricing.ini" is in the Windows directory and the table "BTCEMPL" is in the folder
  // its [Path] LocalPath names, its tax settings replace those of the settings file until the
  // program ends (the settings object is updated too). Nothing happens otherwise. A rate or
  // significant figure that is not a number throws TConversionError (nothing replaced).
  void LoadTaxSettings();
  // RoundTax with the settings in effect.
  Money RoundTax(Money amount) const;
  // The totals of the lines with the settings in effect (no taxes in Japan).
  TTotals ComputeTotals() const;
  // Japan only: "(yyyy/mm Current Price. Consumption tax not included.)" with the data month
  // ("MKMONTH" of "BTCEVER.DAT" in LocalPath with the supersession data, else in the current
  // CD's folder), in the interface language; empty elsewhere or when the month is unknown.
  std::string PriceDateNote() const;

private:
  struct MarkTables;
  void Notify(TLineChange change, int position) const;
  void InsertLine(int position, TPartsRec line);
  const TAppEnv& Env() const;
  void ComputeMarks(TSSNode& node, const std::string& section, const std::string& qtyKey);
  void Expand(int node, const THistorySource& history);

  TDataTop& top_;
  TLineObserver observer_;
  std::string curYearMonth_;
  std::vector<TPartsRec> lines_;
  TCurrentJob job_;
  std::map<std::string, std::string> ssTypeNames_;
  std::optional<TTaxSettings> menuPricing_;
  TSSTree tree_;
  MarkTables* marks_ = nullptr;  // the bulletin and memo tables while a tree is built
};

}  // namespace tarvo
