#include "viewer/startup/sectionhits.h"

#include "db/names.h"
#include "viewer/core/displayforms.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Range;
using db::Record;
using db::Select;

TSectionHits::TSectionHits(const TSearchContext& context, TSearchLists& lists) : context_(context), lists_(lists) {}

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
  const std::vector<Record> records = context_.CatalogDB.table(tbl::BTCESES).read(Select::on(idx::PK, Range::equal({section})));
  return pages_[section] = SectionPageOf(records);
}

bool TSectionHits::FigureShowsPart(const std::string& file, const std::string& partKind,
                                   const std::string& partNumber, const std::string& dcode) {
  if (file.empty() || partKind.empty()) return true;
  const auto labelled = [&](const char* kind, const std::string& label) {
    if (label.empty()) return false;
    const auto key = std::make_tuple(file, std::string(kind), label);
    if (const auto it = labels_.find(key); it != labels_.end()) return it->second;
    const bool found =
        context_.RootDB.table(tbl::BTCECHR).findKey(context_.ChrIndex, {file, kind, label}).has_value();
    labels_.emplace(key, found);
    return found;
  };
  if (partKind != "0" && labelled("2", partNumber)) return true;
  return labelled("1", dcode);
}

const TSectionHits::Section& TSectionHits::SectionData(const std::string& section) {
  if (const auto it = sections_.find(section); it != sections_.end()) return it->second;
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
    if (context_.Identified()) {
      applicable = false;
      if (part.Applies)
        for (std::size_t k = begin; k < end && !applicable; ++k) applicable = context_.Applies(data.figures[k].applicability);
    }
    hit(part.Applies && applicable, file, number, first.name);
  }
}

}  // namespace tarvo
