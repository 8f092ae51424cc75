// BuildPartsText: the part lines of a figure. The parts text of the section is read once by a
// range, with the section's colour rows and the picture's callouts; consecutive rows with equal
// D-code, part number, quantity key and quantity are one part line, listed when its D-code or
// part number has a callout on the picture.
#include "common/appenv.h"
#include "common/messages.h"
#include "db/names.h"
#include "platform/text.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"

#include <algorithm>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

constexpr const char* kContext = "TDataImageText";

// Splits on ';' and keeps empty pieces: "A;;B" gives "A", "", "B", and "A;" gives "A", "".
std::vector<std::string> SplitFilter(const std::string& filter) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= filter.size()) {
    const std::size_t end = filter.find(';', start);
    out.push_back(filter.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// A note line follows a part line only for kinds other than G, R and L, and only when the row
// carries a note code.
bool HasNoteLine(const std::string& partKind, const std::string& note) {
  return partKind != "G" && partKind != "R" && partKind != "L" && !note.empty();
}

}  // namespace

void TDataImageText::BuildPartsText(bool applicable, const std::string& section, const std::string& illust,
                                    const std::string& dcodeFilter, const std::string& fileName) {
  const Tables& t = T();
  rows_.clear();
  partCallouts_.clear();
  sectionCallouts_.clear();
  sectionMarks_ = {};
  section_ = section;
  yearMonth_ = Now("yyyyMM");

  ReadRelations(section);  // the bulletin-relation table filtered for the build

  Build b;
  b.applicable = applicable;
  b.section = section;
  b.illust = illust;
  // Callouts are keyed by (kind, text): kind "2" names a part number and kind "1" a D-code, as the
  // lookups below use them.
  t.callouts->forEach(db::Select::on(t.calloutIndex, db::Range::equal({fileName})), [&](const db::Record& r) {
    Callout c{r.text(fld::XC26ECHK),
              r.text(fld::XC26ECHR),
              {static_cast<int>(r.integer(fld::XC26ECXS)), static_cast<int>(r.integer(fld::XC26ECYS)),
               static_cast<int>(r.integer(fld::XC26ECXE)), static_cast<int>(r.integer(fld::XC26ECYE)), false}};
    b.calloutKeys.emplace(c.kind, c.text);
    b.callouts.push_back(std::move(c));
    return true;
  });
  t.colours->forEach(db::Select::on(idx::PARTS, db::Range::equal({section})), [&](const db::Record& r) {
    b.colours[{r.text(fld::XC20DCOD), r.text(fld::XC26APRT)}].push_back(
        {r.text(fld::XC26AIRO), r.text(fld::XC26ECSD), r.text(fld::XC26ECED), r.text(fld::XC26SYCD),
         r.text(fld::XC26EIEC), r.text(fld::XC26EIEI), r.text(fld::XC26CLHM)});
    return true;
  });

  // An empty filter admits every D-code; an empty piece in a non-empty filter admits only a blank
  // D-code.
  const std::vector<std::string> filter = dcodeFilter.empty() ? std::vector<std::string>{} : SplitFilter(dcodeFilter);
  const bool narrowing = Narrowing();
  const bool vehicle = HasVehicle();
  const std::string& date = Job().LineOffDate;
  const std::vector<CodeSet>& optionSets = OptionSets();

  NtxRow group;
  bool inGroup = false, hasCallout = false, g = false;
  t.partsText->forEach(db::Select::on(t.partsTextIndex, db::Range::equal({section})), [&](const db::Record& r) {
    NtxRow row;
    row.dcode = r.text(fld::XC20DCOD);
    row.partNo = r.text(fld::XC26APRT);
    // Recorded before the filter, so every part of the section maps to the D-code of its first
    // row, whether or not that row is filtered out.
    b.dcodeOfPart.emplace(row.partNo, row.dcode);
    if (!filter.empty() && std::find(filter.begin(), filter.end(), row.dcode) == filter.end()) return true;
    row.qtyKey = r.text(fld::XC26QTYK);
    row.qty = static_cast<int>(r.integer(fld::XC26QTY2));
    // A row continues the group only when its D-code, part number, quantity key and quantity all
    // equal the group's.
    const bool continues = inGroup && row.dcode == group.dcode && row.partNo == group.partNo &&
                           row.qtyKey == group.qtyKey && row.qty == group.qty;
    if (!continues) {
      if (inGroup && hasCallout) EmitGroup(b, group, g);
      // A change of quantity alone keeps the callout decision of the same D-code and part number;
      // only a new D-code or part number recomputes it.
      if (!inGroup || row.dcode != group.dcode || row.partNo != group.partNo) {
        const std::string kind = r.text(fld::XC26HPNK);
        // A part-number callout counts unless the row's part kind is "0"; failing that, a D-code
        // callout decides.
        hasCallout = kind != "0" && b.calloutKeys.count({"2", row.partNo});
        if (!hasCallout) hasCallout = b.calloutKeys.count({"1", row.dcode}) > 0;
      }
      group = row;
      inGroup = true;
      g = false;
    }
    // Once a row has made the group applicable, later rows of the run are skipped, so the emitted
    // fields come from that row; without an applicable row they come from the last row examined.
    if (!hasCallout || g) return true;
    group.colourFlag = r.text(fld::CPRID);
    group.base = r.text(fld::XC26SYCD);
    group.note = r.text(fld::XC26KJCD);
    group.partKind = r.text(fld::XC26HPNK);
    // With narrowing, a row whose base code is not the first code of any option set is skipped; a
    // blank base or no option sets lets it through.
    if (narrowing && !group.base.empty() && !optionSets.empty()) {
      bool baseOfSomeSet = false;
      for (const CodeSet& set : optionSets)
        if (!set.empty() && set.front() == group.base) baseOfSomeSet = true;
      if (!baseOfSomeSet) return true;
    }
    if (vehicle) {
      // With a line-off date the row must be in effect on it, compared as strings: 20150301 passes
      // for start 20150101 and end 20160101, and fails on the end date itself.
      if (!date.empty() && !(r.text(fld::XC26ECSD) <= date && date < r.text(fld::XC26ECED))) return true;
      g = ApplicabilityTest(group.base, r.text(fld::XC26TKT1), static_cast<int>(r.integer(fld::XC26SKSU)),
                            static_cast<int>(r.integer(fld::XC26SLSU)));
    } else {
      g = true;
    }
    return true;
  });
  // The last run meets no following row, so it is emitted here.
  if (inGroup && hasCallout) EmitGroup(b, group, g);

  FillCallouts(b);
  FillSectionMarks(section);
  CountGroups();
}

void TDataImageText::EmitGroup(Build& b, const NtxRow& group, bool g) {
  // Colour flag "1" sends the group through its colour variants; any other group shows as
  // applicable only when both the call's flag and the group's test agree.
  if (group.colourFlag == "1") {
    EmitColourParts(b, group, g);
    return;
  }
  EmitPart(b, group, b.applicable && g, nullptr);
}

// True when a selection of this figure has the group's D-code, quantity key and quantity, and its
// catalogue number (or its part number when that is blank) equals number; with no selections,
// false.
bool TDataImageText::AmongSelections(const Build& b, const NtxRow& group, const std::string& number) const {
  if (!selections_) return false;
  for (const TPartsRec& s : *selections_) {
    if (s.SecNo != b.section || s.IllustNo != b.illust || s.Dcode != group.dcode || s.QtyKey != group.qtyKey ||
        s.Qty != group.qty)
      continue;
    if ((s.CatPartsNo.empty() ? s.PartsNo : s.CatPartsNo) == number) return true;
  }
  return false;
}

std::vector<TDataImageText::Conversion> TDataImageText::ConversionsOf(const std::string& fullNumber) const {
  const Tables& t = T();
  std::vector<Conversion> out;
  if (!t.conversions) return out;
  for (TPartConversion& c : ReadPartConversions(*t.conversions, t.localConversions, t.country, t.language, fullNumber))
    out.push_back({std::move(c)});
  return out;
}

// Lists one part as its catalogue number, its conversions or both, each with colour, description
// and note lines; under narrowing, a line that doesn't apply is kept only when it is among the
// selections.
void TDataImageText::EmitPart(Build& b, const NtxRow& group, bool display, const ColourData* colour) {
  const std::string full = FullPartNumber(group.partNo, colour ? colour->suffix : std::string());
  const std::vector<Conversion> conversions = ConversionsOf(full);
  const bool narrowing = Narrowing();
  std::string number = full;
  std::string kind = group.partKind;
  if (!conversions.empty()) {
    const Conversion& c = conversions.front();
    // Display "1" on the first conversion lists the catalogue's own number first, without
    // following supersessions, before the converted numbers.
    if (c.display == "1") {
      if (!display && narrowing && !AmongSelections(b, group, full)) return;
      EmitPartLine(b, group, display, full, group.partKind, false);
      if (colour) AddColourLine(*colour);
      if (HasNoteLine(group.partKind, group.note)) AddTextLine(TPartsRowKind::Note, group.note, group.note);
    }
    number = c.number;
    kind = c.kind;
  } else if (full.starts_with('#')) {
    return;
  }
  if (!display && narrowing && !AmongSelections(b, group, number)) return;

  // Runs once when there are no conversions, otherwise once per conversion row, taking each row's
  // number and kind in turn.
  for (std::size_t next = 0;;) {
    const std::string followed = EmitPartLine(b, group, display, number, kind, supersessionOn_);
    if (colour) AddColourLine(*colour);
    if (kind == "G")
      AddTextLine(TPartsRowKind::Description,
                  TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "Generic Part (%s)"),
                                 browse::Trimmed(PartNumberDisplay(full))));
    else if (kind == "R")
      AddTextLine(TPartsRowKind::Description,
                  TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "Rebuild Part (%s)"),
                                 browse::Trimmed(PartNumberDisplay(full))));
    if (!conversions.empty()) AddTextLine(TPartsRowKind::Description, conversions[next].description);
    if (supersessionOn_ && (followed == "I" || followed == "J"))
      AddTextLine(TPartsRowKind::Description, SupersessionType(followed).message);
    if (HasNoteLine(kind, group.note)) AddTextLine(TPartsRowKind::Note, group.note, group.note);
    if (conversions.empty() || ++next >= conversions.size()) break;
    number = conversions[next].number;
    kind = conversions[next].kind;
  }
}

// Returns the supersession type followed from number, which is empty when none was followed or
// following is off.
std::string TDataImageText::EmitPartLine(Build& b, const NtxRow& group, bool display, const std::string& number,
                                         const std::string& partKind, bool followSupersession) {
  // A header opens each run of lines with a new D-code; headerDcode starts empty, so the first
  // part line always gets one.
  if (!b.headerDcode || *b.headerDcode != group.dcode) {
    TPartsRowRec h;
    h.Kind = TPartsRowKind::Header;
    h.Key = group.dcode;
    h.Cells[ColDcode] = group.dcode == "ZLOCAL" ? TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "LOCAL"))
                                                : DCodeDisplay(group.dcode);
    h.Cells[ColText] = PartName(group.dcode);
    rows_.push_back(std::move(h));
    b.headerDcode = group.dcode;
  }
  TPartsRowRec r;
  r.Kind = TPartsRowKind::Part;
  r.Applicable = display;
  r.Key = number;
  r.PartKind = partKind;
  r.QtyKey = group.qtyKey;
  r.Qty = static_cast<std::int16_t>(group.qty);
  r.CatalogueNo = group.partNo;
  // Following replaces the key with the last number of the chain; when a type was followed, the
  // row becomes a SuperPart and keeps the listed number.
  if (followSupersession) {
    const TSupersession s = FollowSupersession(number);
    r.Key = s.LastNumber;
    r.SSTypeRead = s.TypeRead;
    r.Ratio = s.Ratio;
    r.StopFlag = s.Stop;
    if (!s.TypeFollowed.empty()) {
      r.Kind = TPartsRowKind::SuperPart;
      r.ListedNo = number;
      r.SSTypeFollowed = s.TypeFollowed;
    }
  }
  r.Cells[ColText] = PartNumberDisplay(r.Key);
  if (partKind != "2") r.Cells[ColQty] = std::to_string(ShownQuantity(r.Qty, r.Ratio));
  const std::string followed = r.SSTypeFollowed;
  rows_.push_back(std::move(r));
  return followed;
}

void TDataImageText::AddTextLine(TPartsRowKind kind, const std::string& text, const std::string& key) {
  TPartsRowRec r;
  r.Kind = kind;
  r.Key = key;
  r.Cells[ColText] = text;
  rows_.push_back(std::move(r));
}

void TDataImageText::AddColourLine(const ColourData& colour) {
  // The dates 00000000 and 99999999 print as blank ends, and each end shows its last six
  // characters: from 20150301 to 99999999 gives " 150301-".
  const std::string from = colour.from == "00000000" ? std::string() : colour.from;
  const std::string to = colour.to == "99999999" ? std::string() : colour.to;
  const auto last6 = [](const std::string& d) { return d.size() > 6 ? d.substr(d.size() - 6) : d; };
  std::string text = colour.text + PartName(colour.colourDcode);
  if (!from.empty() || !to.empty()) text += ' ' + last6(from) + '-' + last6(to);
  AddTextLine(TPartsRowKind::Description, text);
}

// Walks the rows backwards, counting part lines until a header is reached; the header takes the
// count in Qty and whether any counted line has kind "2". Text lines are not counted.
void TDataImageText::CountGroups() {
  int count = 0;
  bool kind2 = false;
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    if (it->IsPartLine()) {
      ++count;
      if (it->PartKind == "2") kind2 = true;
    } else if (it->Kind == TPartsRowKind::Header) {
      it->Qty = static_cast<std::int16_t>(count);
      it->Kind2Group = kind2;
      count = 0;
      kind2 = false;
    }
  }
}

// Caches each D-code's name, with misses stored as empty text, so each code is looked up in the
// table only once.
const std::string& TDataImageText::PartName(const std::string& dcode) {
  auto it = partNames_.find(dcode);
  if (it != partNames_.end()) return it->second;
  const Tables& t = T();
  const auto r = t.partNames->findKey(idx::PK, {t.language, dcode});
  return partNames_.emplace(dcode, r ? r->text(fld::XC26PRNM) : std::string()).first->second;
}

// Types are cached only within a visit; outside one, the result goes into a single slot, so the
// returned reference holds only until the next call. An unknown type gives an empty SSType.
const TDataImageText::SSType& TDataImageText::SupersessionType(const std::string& type) {
  auto it = ssTypes_.find(type);
  if (it != ssTypes_.end()) return it->second;
  // Within a visit the visit's table; otherwise (the supersession window of the parts list, the
  // command line) the local table in the catalogue's language.
  SSType s;
  std::optional<db::Table> table;
  std::string language;
  if (tables_) {
    table = tables_->supersessionTypes;
    language = tables_->language;
  } else if (LocalDB().isOpen() && LocalDB().tableExists(tbl::BTCEU04)) {
    table = LocalDB().table(tbl::BTCEU04);
    language = Job().Language.empty() ? Env().StartLanguage() : Job().Language;
  }
  if (table)
    if (const auto r = table->findKey(idx::PK, {language, type})) s = {r->text(fld::XC26EUGN), r->text(fld::XC26EUGM)};
  if (!tables_) return ssTypesOutsideVisit_ = std::move(s);
  return ssTypes_.emplace(type, std::move(s)).first->second;
}

}  // namespace tarvo
