// The data module of the multiple D-code search. For each entered D-code, or D-code beginning,
// it lists every part line of the open catalogue that carries it: on which picture of which
// section it is shown, the number to order after country conversion and supersession, and
// whether it applies to the current vehicle. An entered code without any line gets one not-found
// line at its position. It judges sections, illustrations, part lines, callouts, colour
// variants, conversions and supersession by the rules of the illustration screen (and through
// the illustration data module where they live), except where the search differs: every part
// line is listed on each picture of its section that calls it out, and narrowing (the vehicle's
// identified flag) decides whether what does not apply is listed too, marked.
//
// The D-code entry screen creates it when it opens and frees it when it closes; the selection
// screen reads the result list. Headless:
//
//   TDataDCode d(top);                                   // the vehicle and catalogue of top
//   if (const char* problem = TDataDCode::EntryProblem(boxes)) show(problem);
//   d.RunDCodeSearch(boxes);                             // box k is boxes[k-1]
//   for (const TSrchListRec& r : d.Results()) ...        // ordered by position, D-code, section,
//                                                        // illustration, full number, marker
//
// Errors: table reads throw db::DbError with the table's name; the caller shows it.
#pragma once

#include "viewer/search/srchlistrec.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>

namespace tarvo {

class TConnections;
class TDataTop;
class TDataImageText;

namespace db {
class Table;
}

class TDataDCode {
public:
  // Takes the market from the settings and records the current year-month for the memo tests.
  explicit TDataDCode(TDataTop& top);
  ~TDataDCode();
  TDataDCode(const TDataDCode&) = delete;
  TDataDCode& operator=(const TDataDCode&) = delete;

  // The message (a source text of dcodemsg, in its entry-screen context) that stops a search of
  // these entry boxes: every box empty, or more boxes than the screen has. nullptr: none.
  static const char* EntryProblem(const std::vector<std::string>& boxes);

  // Rebuilds the result list from the entry boxes in order (position k = boxes[k-1]); boxes that
  // are empty after trimming are skipped. A code of six characters matches that D-code only, a
  // shorter one every D-code that starts with it (as typed: no wildcards). At most 100 boxes
  // (std::length_error otherwise; EntryProblem says so first).
  void RunDCodeSearch(const std::vector<std::string>& boxes);
  void ClearResults();
  const std::vector<TSrchListRec>& Results() const { return results_; }
  // The selection screen writes a supersession choice back into its line.
  std::vector<TSrchListRec>& Results() { return results_; }
  // The entered codes of the last search, trimmed (empty for skipped boxes), by position - 1.
  const std::vector<std::string>& Entries() const { return entries_; }

  // The supersession switch of the last search: Hiseibi is "Y" and "BTCEHIS.DB" is in LocalPath.
  bool SupersessionOn() const { return supersessionOn_; }

  // A bulletin relation (section, or "ALL" or "SVCBLT", and part number) of the open catalogue
  // in the country and language; the relation table is opened at the first call.
  bool HasBulletinRelation(const std::string& section, const std::string& partNo);
  // A current memo of the position (kind "0" of the catalogue), as the illustration screen
  // tests it, against the year-month taken at creation.
  bool HasPositionMemo(const std::string& section, const std::string& dcode, int shownQty, const std::string& qtyKey,
                       const std::string& partNo);
  // A current memo of catalogue "ALL" for the number (kind "1" only after a supersession type
  // "C", "CG" or "G" without stop flag), as the illustration screen tests it.
  bool HasNumberMemo(const std::string& partNo, const std::string& lastTypeRead, bool stop);

  // For tests and the command line: the clock of the memo tests' year-month (taken again now).
  void SetClock(std::function<QDateTime()> clock);
  const std::string& CurrentYearMonth() const;

private:
  struct Tables;
  struct Group;
  struct Picture;
  struct Section;
  struct ColourRow;

  void Prepare();
  void SearchCode(int position, const std::string& code);
  const Section& SectionData(const std::string& section);
  bool RowApplies(const std::string& from, const std::string& to, const std::string& base, const std::string& table,
                  int variations, int options) const;
  bool CalledOut(const std::string& file, const Group& group);
  void EmitGroup(int position, const Group& group, const Section& section);
  void EmitPart(int position, const Group& group, const Section& section, const Picture& picture, bool flag,
                const std::string& colourSuffix);
  const std::string& PartName(const std::string& dcode);
  const std::vector<ColourRow>& ColourRows(const Group& group);

  const TDataTop& top_;  // the vehicle and the settings: read, never changed here
  TConnections& connections_;
  std::unique_ptr<TDataImageText> rules_;  // supersession chain and memo tests
  bool home_ = true;
  bool supersessionOn_ = false;
  std::unique_ptr<Tables> tables_;        // while a search runs, with what it read
  std::unique_ptr<db::Table> relations_;  // BTCEBRT once HasBulletinRelation opened it
  bool relationsOpened_ = false;
  std::vector<std::string> entries_;
  std::vector<TSrchListRec> results_;
};

}  // namespace tarvo
