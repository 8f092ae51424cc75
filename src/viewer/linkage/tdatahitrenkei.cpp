/*
 * Resolves the dealer program's linkage requests into catalogue part rows and writes the answer.
 * Resolve runs Collect for every request, which turns each applicable section and D-code pair into
 * a candidate. Each candidate is then expanded through row applicability, colour variants,
 * part-number conversion and supersession into result rows. requests_, candidates_ and results_
 * are shared by every later step, and results_ stays grouped by request number in request order.
 * TickSingleRows, ListChoices, TransferChoices, TakeIllustrationSelection and the answer methods
 * all work on results_, so a successful read must come first.
 */
#include "viewer/linkage/tdatahitrenkei.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "viewer/browse/colourvariants.h"
#include "viewer/browse/partconversions.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/recordwriter.h"
#include "viewer/core/supersessionchain.h"
#include "viewer/linkage/tdatahandover.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

constexpr const char* kContext = "TDataHitRenkei";

std::string Trimmed(std::string_view s) { return std::string(platform::Trim(s)); }

// Yields nullopt when the database is closed or lacks the table, so each optional table just skips
// its step instead of failing the resolve.
std::optional<db::Table> IfExists(db::Database& d, const char* table) {
  if (!d.isOpen() || !d.tableExists(table)) return std::nullopt;
  return d.table(table);
}

// The quantity of a row: computed wide, kept within what the field holds.
int Clamped(long long qty) { return static_cast<int>(std::clamp<long long>(qty, 0, 32767)); }

// The history row of a number as a step of its supersession chain.
std::optional<TSupersessionStep> HistoryStep(const db::Table& history, const std::string& number) {
  // nullopt when the number has no history row, i.e. no further step from it.
  const auto h = history.findKey(idx::PK, {number});
  if (!h) return std::nullopt;
  // The step holds the row's next number, its step quantity narrowed to int, its type and
  // XC26ZKKB, in that order.
  return TSupersessionStep{h->text(fld::XC26DPNO), static_cast<int>(h->integer(fld::XC26QTY2)), h->text(fld::PRTCMBID),
                           h->text(fld::XC26ZKKB)};
}

// A colour row of a part line (the fields ColourVariants reads).
struct ColourRow {
  // The member order must match the brace list in ResolveCandidate: AIRO, ECSD, ECED, SYCD, EIEC,
  // EIEI.
  std::string suffix, from, to, base, colour, interior;
};

}  // namespace

// Lives only for one Resolve. The optional tables are empty when absent, and sectionApplies
// memoises SectionApplies per section number.
struct TDataHitRenkei::Tables {
  std::string language, country;
  bool home = true;
  std::optional<db::Table> lines, sections, sectionNames, partNames, colours, conversions, history;
  std::map<std::string, bool> sectionApplies;
};

TDataHitRenkei::TDataHitRenkei(TDataTop& top) : top_(top) {}

// True only with Hiseibi "Y", a local path and a history table file there. It both switches
// automatic supersession on and moves PriceOf to the local database.
bool TDataHitRenkei::SupersessionOn() const {
  const TAppEnv& env = top_.Env();
  return env.Hiseibi == "Y" && !env.LocalPath.empty() && db::findTableFile(env.LocalPath, tbl::BTCEHIS).has_value();
}

bool TDataHitRenkei::ReadRequests(std::string* error) {
  return ReadRequestsFrom(platform::TempDir() / kLinkageRequestFile, error);
}

// The file is read as raw bytes so that ReadLinkageRequests alone does the code-page conversion;
// an open failure sets the message and returns false.
bool TDataHitRenkei::ReadRequestLines(const std::filesystem::path& file, std::vector<TLinkageRequest>& out,
                                      std::string& message) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    message =
        TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataHitRenkei", "The file %s cannot be read."), file.string());
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ReadLinkageRequests(bytes.str(), LinkageCodePage(), out, message);
}

bool TDataHitRenkei::ReadRequestsFrom(const std::filesystem::path& file, std::string* error) {
  // All three lists are cleared first so that any failure leaves the rows empty, as the header
  // promises.
  requests_.clear();
  candidates_.clear();
  results_.clear();
  std::string message;
  std::vector<TLinkageRequest> requests;
  if (ReadRequestLines(file, requests, message)) {
    try {
      Resolve(requests);
      return true;
    } catch (const std::exception& e) {
      message = e.what();
      // Resolve may have filled the lists partly before throwing, so they are cleared again.
      requests_.clear();
      candidates_.clear();
      results_.clear();
    }
  }
  if (error)
    *error = TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataHitRenkei", "The linkage file could not be read.")) +
             " (" + message + ")";
  return false;
}

// Reads the request file directly and leaves requests_ and results_ untouched, since no vehicle
// exists to resolve against.
bool TDataHitRenkei::WriteAnswerWithoutVehicle(std::string* error) {
  std::vector<TLinkageRequest> requests;
  std::string message;
  if (!ReadRequestLines(platform::TempDir() / kLinkageRequestFile, requests, message)) {
    if (error)
      *error = TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataHitRenkei", "The linkage file could not be read.")) +
               " (" + message + ")";
    return false;
  }
  return WriteLinkageAnswer(BuildLinkageAnswerWithoutVehicle(requests, LinkageCodePage()), error);
}

bool TDataHitRenkei::RowApplies(const std::string& from, const std::string& to, const std::string& base,
                                const std::string& table, int variations, int options) const {
  // The window is half-open and compared as strings: with from "20200101" and to "20210101", the
  // date "20201231" fits and "20210101" does not. An empty line-off date skips the date test.
  const std::string& date = top_.Vehicle().Job().LineOffDate;
  if (!date.empty() && !(from <= date && date < to)) return false;
  return top_.Vehicle().IsApplicable(Trimmed(base), table, variations, options);
}

// A section applies when one of its section rows does.
bool TDataHitRenkei::SectionApplies(Tables& t, const std::string& section) {
  // A memoised answer is reused, so each section is scanned once per Resolve.
  if (const auto it = t.sectionApplies.find(section); it != t.sectionApplies.end()) return it->second;
  bool applies = false;
  if (t.sections)
    t.sections->forEach(db::Select::on(idx::PK, db::Range::equal({section})), [&](const db::Record& r) {
      applies = RowApplies(r.text(fld::XC26ECSD), r.text(fld::XC26ECED), r.text(fld::XC26SYCD), r.text(fld::XC26TKT1),
                           static_cast<int>(r.integer(fld::XC26SKSU)), static_cast<int>(r.integer(fld::XC26SLSU)));
      return !applies;
    });
  return t.sectionApplies.emplace(section, applies).first->second;
}

void TDataHitRenkei::Resolve(const std::vector<TLinkageRequest>& requests) {
  requests_ = requests;
  candidates_.clear();
  results_.clear();
  const TAppEnv& env = top_.Env();
  TConnections& c = top_.Connections();
  Tables t;
  t.language = top_.Vehicle().Job().Language;
  t.country = env.Country;
  // The home-market flag picks where conversions come from, root database at home and local
  // otherwise, and is passed negated to ReadPartConversions.
  t.home = env.SIMUKE == db::kHomeMarket;
  // Opened without the existence check the other tables get.
  t.lines = c.CatalogDB().table(tbl::BTCENTX);
  t.sections = IfExists(c.CatalogDB(), tbl::BTCESES);
  t.sectionNames = IfExists(c.CatalogDB(), tbl::BTCESNM);
  t.partNames = IfExists(c.RootDB(), tbl::BTCEPNM);
  // Every request is collected before any candidate is resolved, so candidates_ holds each
  // request's candidates contiguously in request order.
  for (const TLinkageRequest& r : requests_) Collect(t, r);

  t.colours = IfExists(c.CatalogDB(), tbl::BTCECLR);
  t.conversions = IfExists(t.home ? c.RootDB() : c.LocalDB(), tbl::BTCEPCR);
  // Supersession is only followed during resolve when SupersessionOn holds; otherwise part numbers
  // stay as converted.
  if (SupersessionOn()) t.history = IfExists(c.LocalDB(), tbl::BTCEHIS);

  // The inner loop advances i through one request's candidates, and produced counts the rows they
  // gave.
  for (std::size_t i = 0; i < candidates_.size();) {
    const std::int64_t reqNo = candidates_[i].ReqNo;
    std::size_t produced = 0;
    for (; i < candidates_.size() && candidates_[i].ReqNo == reqNo; ++i) {
      const TRenkei& cand = candidates_[i];
      // An "E" candidate from Collect passes straight through and counts as produced, so it never
      // gets a second "E" row.
      if (cand.Kind == "E") {
        TRenkei e;
        e.Kind = "E";
        e.ReqNo = cand.ReqNo;
        e.PartCode = cand.PartCode;
        results_.push_back(std::move(e));
        ++produced;
        continue;
      }
      ResolveCandidate(t, cand, produced);
    }
    // Candidates that all resolve to nothing still leave the request one "E" row. For example,
    // request 7 with two candidates that give no rows ends as one "E" row with ReqNo 7.
    if (produced == 0) {
      TRenkei e;
      e.Kind = "E";
      e.ReqNo = reqNo;
      e.PartCode = candidates_[i - 1].PartCode;
      results_.push_back(std::move(e));
    }
  }
}

void TDataHitRenkei::Collect(Tables& t, const TLinkageRequest& request) {
  // The key is the first nine characters trimmed: "1234567  X" gives "1234567".
  const std::string key =
      Trimmed(std::string_view(request.PartsNo).substr(0, std::min<std::size_t>(9, request.PartsNo.size())));
  std::size_t collected = 0;
  std::map<std::string, std::string> names;
  if (!key.empty())
    t.lines->forEach(db::Select::on(idx::XC26APRT, db::Range::startsWith({}, key)), [&](const db::Record& r) {
      const std::string part = r.text(fld::XC26APRT);
      // The prefix range also returns parts like "12345678…" for key "1234567", so the trimmed
      // nine-character key is compared again.
      if (Trimmed(std::string_view(part).substr(0, std::min<std::size_t>(9, part.size()))) != key) return true;
      const std::string section = r.text(fld::XC26PSNO), dcode = r.text(fld::XC20DCOD);
      // Only the candidates this request added are searched, so a section and D-code pair is kept
      // once per request but may recur under another request.
      const bool seen = std::any_of(candidates_.end() - static_cast<std::ptrdiff_t>(collected), candidates_.end(),
                                    [&](const TRenkei& x) { return x.SecNo == section && x.Dcode == dcode; });
      if (seen || !SectionApplies(t, section)) return true;
      TRenkei cand;
      cand.ReqNo = request.ReqNo;
      cand.PartCode = request.PartCode;
      cand.SecNo = section;
      cand.Dcode = dcode;
      // Names stay empty when the name table is missing or has no row in the vehicle's language.
      if (t.sectionNames)
        if (const auto n = t.sectionNames->findKey(idx::SECTION, {t.language, section}))
          cand.SecName = n->text(fld::XC26ESEN);
      if (t.partNames)
        if (const auto n = t.partNames->findKey(idx::PK, {t.language, dcode})) cand.PartsName = n->text(fld::XC26PRNM);
      candidates_.push_back(std::move(cand));
      ++collected;
      return true;
    });
  // No applicable part for the request gives a single "E" candidate carrying the request's part
  // code.
  if (collected == 0) {
    TRenkei e;
    e.Kind = "E";
    e.ReqNo = request.ReqNo;
    e.PartCode = request.PartCode;
    candidates_.push_back(std::move(e));
  }
}

void TDataHitRenkei::ResolveCandidate(Tables& t, const TRenkei& cand, std::size_t& produced) {
  const TJobRec& job = top_.Vehicle().Job();
  db::Select s = db::Select::on(idx::SECTION, db::Range::equal({cand.SecNo}));
  s.filter = {std::string(fld::XC20DCOD) + " = ?", {cand.Dcode}};
  std::vector<db::Record> rows;
  // All matching rows are gathered before any is handled, so the lookups in other tables run after
  // this scan has finished.
  t.lines->forEach(s, [&](const db::Record& r) {
    rows.push_back(r);
    return true;
  });
  std::optional<std::tuple<std::string, std::string, long long>> last;
  for (const db::Record& r : rows) {
    const auto key = std::make_tuple(r.text(fld::XC26APRT), r.text(fld::XC26QTYK), r.integer(fld::XC26QTY2));
    // Skips a row equal in part, XC26QTYK and quantity to the last row that applied. Only directly
    // repeated rows are caught, because last is set only after the applicability test.
    if (last && *last == key) continue;
    if (!RowApplies(r.text(fld::XC26ECSD), r.text(fld::XC26ECED), r.text(fld::XC26SYCD), r.text(fld::XC26TKT1),
                    static_cast<int>(r.integer(fld::XC26SKSU)), static_cast<int>(r.integer(fld::XC26SLSU))))
      continue;
    const std::string part = std::get<0>(key), kind = r.text(fld::XC26HPNK);
    const int qty = static_cast<int>(std::get<2>(key));
    // A part without CPRID "1" has no colour and gets no suffix.
    if (r.text(fld::CPRID) != "1") {
      AddPart(t, cand, part, {}, kind, qty, produced);
    } else if (t.colours && !job.LineOffDate.empty()) {
      // Without a line-off date no colour can be told: the part gives no row.
      std::vector<ColourRow> colours;
      t.colours->forEach(db::Select::on(idx::PARTS, db::Range::equal({cand.SecNo, cand.Dcode, part})),
                         [&](const db::Record& c) {
                           colours.push_back({c.text(fld::XC26AIRO), c.text(fld::XC26ECSD), c.text(fld::XC26ECED),
                                              c.text(fld::XC26SYCD), c.text(fld::XC26EIEC), c.text(fld::XC26EIEI)});
                           return true;
                         });
      const TColourVehicle vehicle{job.LineOffDate, job.IntColour, job.ExtColour};
      for (const TColourVariant& v : ColourVariants(colours, true, r.text(fld::XC26SYCD), vehicle))
        if (v.Match && v.Listed) AddPart(t, cand, part, colours[v.Begin].suffix, kind, qty, produced);
    }
    last = key;
  }
}

void TDataHitRenkei::AddPart(Tables& t, const TRenkei& cand, const std::string& number, const std::string& suffix,
                             const std::string& kind, int qty, std::size_t& produced) {
  // The suffix is joined onto the number, and the conversions are looked up under that full
  // number.
  const std::string key = FullPartNumber(number, suffix);
  const std::vector<TPartConversion> conversions =
      t.conversions ? ReadPartConversions(*t.conversions, !t.home, t.country, t.language, key)
                    : std::vector<TPartConversion>{};
  const auto add = [&](const std::string& part, const std::string& partKind) {
    if (t.history) {
      const db::Table& history = *t.history;
      const TSupersession s = FollowSupersession(part, [&](const std::string& n) { return HistoryStep(history, n); });
      // A negative step quantity divides (rounded up), as on the illustration screen.
      AddResult(cand, s.LastNumber, partKind, s.TypeRead, ShownQuantity(qty, s.Ratio));
    } else {
      AddResult(cand, part, partKind, {}, qty);
    }
    ++produced;
  };
  // Without conversions the part itself becomes the row, through supersession when history is
  // open.
  if (conversions.empty()) {
    add(key, kind);
    return;
  }
  // When the first conversion has display "1", the unconverted number is kept as an extra row,
  // never followed through supersession, before the converted ones.
  if (conversions.front().display == "1") {
    AddResult(cand, key, kind, {}, qty);
    ++produced;
  }
  for (const TPartConversion& c : conversions) add(c.number, c.kind);
}

void TDataHitRenkei::AddResult(const TRenkei& cand, const std::string& number, const std::string& kind,
                               const std::string& type, long long qty) {
  // The copy keeps the candidate's request number, part code, section, D-code and names. Kind " "
  // marks a part row, unlike "E".
  TRenkei r = cand;
  r.Kind = " ";
  r.PartsNo = number;
  r.PartsKind = kind;
  r.SSType = type;
  r.Price = Money();
  // The quantity is clamped into the field's range: 40000 becomes 32767 and -3 becomes 0.
  r.Num = Clamped(qty);
  r.Checked = false;
  results_.push_back(std::move(r));
}

// at() throws for a row outside results_.
void TDataHitRenkei::SetChecked(std::size_t row, bool checked) { results_.at(row).Checked = checked; }

void TDataHitRenkei::TickSingleRows() {
  for (std::size_t i = 0; i < results_.size();) {
    std::size_t end = i;
    while (end < results_.size() && results_[end].ReqNo == results_[i].ReqNo) ++end;
    for (std::size_t k = i; k < end; ++k) results_[k].Checked = end - i == 1 && results_[k].Kind != "E";
    i = end;
  }
}

std::vector<TLinkageChoice> TDataHitRenkei::ListChoices(std::size_t row) {
  const TRenkei& r = results_.at(row);
  std::vector<TLinkageChoice> out;
  if (r.Kind == "E") return out;
  // History is read from the local database on each call, independent of Tables and of
  // SupersessionOn.
  db::Database& local = top_.Connections().LocalDB();
  const std::optional<db::Table> history = IfExists(local, tbl::BTCEHIS);
  if (!history) return out;
  const std::optional<db::Table> types = IfExists(local, tbl::BTCEU04);
  const std::string language = top_.Vehicle().Job().Language;
  const auto step = [&](const std::string& n) { return HistoryStep(*history, n); };
  std::vector<std::pair<std::string, std::string>> successors;  // XC26DPNO, PRTCMBID
  // Each history row of the trimmed number becomes one choice, followed to the end of its chain.
  history->forEach(db::Select::on(idx::PK, db::Range::equal({Trimmed(r.PartsNo)})), [&](const db::Record& h) {
    successors.emplace_back(h.text(fld::XC26DPNO), h.text(fld::PRTCMBID));
    return true;
  });
  for (const auto& [next, type] : successors) {
    const TSupersession s = FollowSupersession(next, step);
    TLinkageChoice c;
    if (out.empty()) c.OldCaption = PartNumberDisplay(r.PartsNo);
    char seq[16];
    // Precision 2 pads to "01", "02"; a hundredth choice would read "100".
    std::snprintf(seq, sizeof seq, "%.2d", static_cast<int>(out.size() + 1));
    c.SeqNo = seq;
    c.Newest = s.LastNumber;
    c.NewCaption = PartNumberDisplay(s.LastNumber);
    c.Ratio = s.Ratio;
    // The cause is the history row's own type: why the row's number gave way to this one.
    if (types && (type == "C" || type == "CG" || type == "G"))
      if (const auto n = types->findKey(idx::PK, {language, type})) c.Cause = n->text(fld::XC26EUGN);
    out.push_back(std::move(c));
  }
  return out;
}

std::string TDataHitRenkei::FirstHistoryType(const std::string& partsNo) {
  const std::optional<db::Table> history = IfExists(top_.Connections().LocalDB(), tbl::BTCEHIS);
  if (!history) return {};
  // Unlike ListChoices, the number is looked up as given, without trimming.
  const auto h = history->findKey(idx::PK, {partsNo});
  return h ? h->text(fld::PRTCMBID) : std::string();
}

std::optional<Money> TDataHitRenkei::PriceOf(const std::string& partsNo) {
  const TAppEnv& env = top_.Env();
  TConnections& c = top_.Connections();
  // The local price table is used outside the home market or with supersession on; otherwise the
  // root one is.
  const bool local = env.SIMUKE != db::kHomeMarket || SupersessionOn();
  const std::optional<db::Table> prices = IfExists(local ? c.LocalDB() : c.RootDB(), tbl::BTCEPPC);
  if (!prices) return std::nullopt;
  const auto p = prices->findKey(idx::PK, {partsNo});
  if (!p) return std::nullopt;
  return p->money(fld::XC26HNKK);
}

void TDataHitRenkei::TransferChoices(std::size_t row, const std::vector<TLinkageChoice>& choices) {
  // A copy is taken because results_[row] is overwritten and inserting may reallocate the vector.
  const TRenkei original = results_.at(row);
  std::size_t at = row;
  bool first = true;
  for (const TLinkageChoice& c : choices) {
    if (!c.Checked) continue;
    TRenkei r = original;
    if (!first) {
      // Later rows get an empty Kind and go one place further each, so ticked A, B and C end as
      // row, row+1 and row+2; the first keeps the row's Kind.
      r.Kind = "";
      ++at;
    }
    // The newest number as stored: a 12-character number starting with "9" keeps all its
    // characters (the display form drops one of them).
    r.PartsNo = c.Newest;
    r.SSType = FirstHistoryType(c.Newest);
    // A number missing from the price table gets a zero price rather than failing.
    r.Price = PriceOf(c.Newest).value_or(Money());
    if (first)
      results_[row] = std::move(r);
    else
      results_.insert(results_.begin() + static_cast<std::ptrdiff_t>(std::min(at, results_.size())), std::move(r));
    first = false;
  }
}

bool TDataHitRenkei::TakeIllustrationSelection(const std::string& section, const std::string& dcode, int quantity,
                                               const std::string& cataloguePartNo, const std::string& partNo) {
  for (TRenkei& r : results_) {
    if (r.ReqNo != illustrationRequest_ || r.SecNo != section || r.Dcode != dcode) continue;
    // The row may still hold the catalogue number; it is replaced by partNo either way.
    if (r.PartsNo != partNo && r.PartsNo != cataloguePartNo) continue;
    r.PartsNo = partNo;
    r.Num = Clamped(quantity);
    r.Checked = true;
    return true;
  }
  return false;
}

std::string TDataHitRenkei::BuildAnswer() {
  // PriceOf is handed in as the lookup, so prices are fetched as the answer is built.
  return BuildLinkageAnswer(
      results_, requests_, [this](const std::string& partsNo) { return PriceOf(partsNo); }, LinkageCodePage());
}

bool TDataHitRenkei::WriteAnswer(std::string* error) { return WriteAnswerTo(platform::TempDir(), error); }

bool TDataHitRenkei::WriteAnswerTo(const std::filesystem::path& folder, std::string* error) {
  std::string bytes;
  try {
    // The bytes are built completely before anything touches the file, so any throw leaves the old
    // answer in place.
    bytes = BuildAnswer();
  } catch (const TLinkageFieldError& e) {
    // Rows may hold quantities up to 32767, but one outside the answer's field fails the whole
    // answer with this message.
    if (error)
      *error = TranslatedText(
          kContext, QT_TRANSLATE_NOOP("TDataHitRenkei", "The quantity of part %s does not fit the answer (0 to 99)."),
          e.partsNo);
    return false;
  } catch (const TUnwritableCharacter& u) {
    if (error)
      *error = TranslatedText(kContext,
                              QT_TRANSLATE_NOOP("TDataHitRenkei",
                                                "The character \"%s\" cannot be written in the code page of "
                                                "the hand-over files."),
                              u.character) +
               " (" + u.codePage + ")";
    return false;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return platform::WriteFileReplacing(folder / kLinkageAnswerFile, bytes, error);
}

}  // namespace tarvo
