/*
 * Turns the parts a catalogue search finds into figure hits, keeping all it reads for the life of
 * the object. SectionPage judges a section's BTCESES page, FigureShowsPart looks up hot-spot
 * labels in BTCECHR, and SectionData loads a section's name and BTCEILB figures. AddSectionHits
 * combines the last two and appends to lists_.Target(). Prefetch fills the same pages_ and
 * sections_ maps with one statement per table, so the per-section calls after it find their
 * entries and read nothing. No cache is ever emptied.
 */
#include "viewer/startup/sectionhits.h"

#include "db/names.h"
#include "viewer/core/displayforms.h"

#include <optional>
#include <set>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Range;
using db::Record;
using db::Select;

TSectionHits::TSectionHits(const TSearchContext& context, TSearchLists& lists) : context_(context), lists_(lists) {}

// File is overwritten by each record looked at, so when none applies the result is the last
// record's file with Applies false, and no records give an empty file. Example: pages A and B
// where only B holds the vehicle: File becomes A, A fails, File becomes B, result {B, true}.
TSectionHits::Page TSectionHits::SectionPageOf(const std::vector<Record>& pages) const {
  Page page;
  for (const Record& r : pages) {
    page.File = r.text(fld::XC26ILFL);
    if (!context_.Identified() || context_.RecordApplies(r)) {
      page.Applies = true;
      return page;
    }
  }
  return page;
}

TSectionHits::Page TSectionHits::SectionPage(const std::string& section) {
  if (const auto it = pages_.find(section); it != pages_.end()) return it->second;
  const std::vector<Record> records =
      context_.CatalogDB.table(tbl::BTCESES).read(Select::on(idx::PK, Range::equal({section})));
  // Stored even when the page does not apply or the section has no records, so later part lines of
  // the section read nothing.
  return pages_[section] = SectionPageOf(records);
}

bool TSectionHits::FigureShowsPart(const std::string& file, const std::string& partKind, const std::string& partNumber,
                                   const std::string& dcode) {
  if (file.empty() || partKind.empty()) return true;
  const auto labelled = [&](const char* kind, const std::string& label) {
    if (label.empty()) return false;
    const auto key = std::make_tuple(file, std::string(kind), label);
    if (const auto it = labels_.find(key); it != labels_.end()) return it->second;
    const bool found = context_.RootDB.table(tbl::BTCECHR).findKey(context_.ChrIndex, {file, kind, label}).has_value();
    labels_.emplace(key, found);
    return found;
  };
  // Example: part kind "1" whose number has no label on the file but whose D-code has one passes
  // after two lookups; part kind "0" tries only the D-code.
  if (partKind != "0" && labelled("2", partNumber)) return true;
  return labelled("1", dcode);
}

void TSectionHits::Prefetch(const std::vector<std::string>& wanted, bool pages) {
  std::vector<std::string> sections;
  std::set<std::string> seen;
  for (const std::string& s : wanted)
    if (!sections_.count(s) && seen.insert(s).second) sections.push_back(s);
  if (sections.empty()) return;
  std::string in;
  std::vector<db::Value> keys;
  for (const std::string& s : sections) {
    in += in.empty() ? "?" : ", ?";
    keys.emplace_back(s);
  }
  const std::string inSections = std::string(fld::XC26PSNO) + " IN (" + in + ")";
  const std::string& language = context_.Job.Language;
  const auto read = [&](const char* table, const char* index, std::vector<db::Value> key) {
    Select s = Select::on(index, key.empty() ? std::nullopt : std::optional<Range>(Range::equal(std::move(key))));
    s.filter = db::Filter{inSections, keys};
    return context_.CatalogDB.table(table).read(s);
  };

  // Every requested section gets an entry before the reads, so one without a name or figures still
  // counts as loaded and SectionData does not read it again.
  for (const std::string& section : sections) sections_.emplace(section, Section{});
  for (const Record& r : read(tbl::BTCESNM, idx::SECTION, {language})) {
    Section& data = sections_[r.text(fld::XC26PSNO)];
    if (data.name.empty()) data.name = r.text(fld::XC26ESEN);
  }
  const std::vector<Record> figures = read(tbl::BTCEILB, idx::SECTION, {language});
  if (!figures.empty()) {
    const TColumns columns(figures.front(), {fld::XC26PSNO, fld::PCGIDINO, fld::XC26ILFL, fld::XC26IDNM});
    const TApplicabilityColumns app(figures.front());
    for (const Record& r : figures)
      sections_[columns.Text(r, 0)].figures.push_back(
          {columns.Text(r, 1), columns.Text(r, 2), columns.Text(r, 3), app.Read(r)});
  }
  if (!pages) return;
  std::map<std::string, std::vector<Record>> pagesOf;
  for (Record& r : read(tbl::BTCESES, idx::PK, {})) pagesOf[r.text(fld::XC26PSNO)].push_back(std::move(r));
  for (const std::string& section : sections)
    if (!pages_.count(section)) pages_[section] = SectionPageOf(pagesOf[section]);
}

const TSectionHits::Section& TSectionHits::SectionData(const std::string& section) {
  if (const auto it = sections_.find(section); it != sections_.end()) return it->second;
  // Reached when the section was not prefetched: one statement for the name, one for the figures.
  // The returned reference stays valid, as later map insertions do not move entries.
  Section data;
  const std::string& language = context_.Job.Language;
  if (const auto name = context_.CatalogDB.table(tbl::BTCESNM).findKey(idx::SECTION, {language, section}))
    data.name = name->text(fld::XC26ESEN);
  const std::vector<Record> figures =
      context_.CatalogDB.table(tbl::BTCEILB).read(Select::on(idx::SECTION, Range::equal({language, section})));
  if (!figures.empty()) {
    const TColumns columns(figures.front(), {fld::PCGIDINO, fld::XC26ILFL, fld::XC26IDNM});
    const TApplicabilityColumns app(figures.front());
    for (const Record& r : figures)
      data.figures.push_back({columns.Text(r, 0), columns.Text(r, 1), columns.Text(r, 2), app.Read(r)});
  }
  return sections_.emplace(section, std::move(data)).first->second;
}

void TSectionHits::AddSectionHits(const TPartInSection& part, const std::string& figure) {
  const Section& data = SectionData(part.Section);
  std::vector<THitListRec>& target = lists_.Target();
  const auto hit = [&](bool applicable, const std::string& file, const std::string& number, const std::string& name) {
    THitListRec h;
    h.Applicable = applicable;
    h.File = file;
    h.Section = part.Section;
    h.SectionName = data.name;
    h.Figure = number;
    h.FigureName = name;
    h.DCode = DCodeDisplay(part.DCode);
    h.PartName = part.PartName;
    h.PartNumber = PartNumberDisplay(part.PartNumber);
    target.push_back(std::move(h));
  };

  if (data.figures.empty()) {
    if (FigureShowsPart(part.SectionFile, part.PartKind, part.PartNumber, part.DCode))
      hit(part.Applies, part.SectionFile, {}, {});
    return;
  }
  // The figures are in key order, so the records of one figure lie together. i moves past the run
  // before any continue, so a skipped figure still advances the loop. Example: numbers 001, 001,
  // 002 give runs [0,2) and [2,3).
  for (std::size_t i = 0; i < data.figures.size();) {
    // One figure: the run of records with the same number.
    const Figure& first = data.figures[i];
    const std::string& number = first.number;
    std::size_t end = i + 1;
    while (end < data.figures.size() && data.figures[end].number == number) ++end;
    const std::size_t begin = i;
    i = end;
    if (!figure.empty() && number != figure) continue;
    const std::string& file = first.file;
    if (!FigureShowsPart(file, part.PartKind, part.PartNumber, part.DCode)) continue;
    bool applicable = true;
    // With an identified vehicle the figure applies when any record of its run applies; the
    // records are not checked when the part itself does not apply. Without one the hit takes the
    // part's result alone.
    if (context_.Identified()) {
      applicable = false;
      if (part.Applies)
        for (std::size_t k = begin; k < end && !applicable; ++k)
          applicable = context_.Applies(data.figures[k].applicability);
    }
    hit(part.Applies && applicable, file, number, first.name);
  }
}

}  // namespace tarvo
