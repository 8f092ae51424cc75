// The fills of the illustration list: from the pictorial index, from a section, from a section
// prefix, and single entries. The section, figure and section-name tables are read inside each
// fill.
#include "db/names.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

// Linear search by (section, figure); returns the first matching index, or -1. Figure-less section
// entries are found with an empty figure number.
int TDataImageText::FindEntry(const std::string& section, const std::string& illust) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].SectionNo == section && entries_[i].IllustNo == illust) return static_cast<int>(i);
  return -1;
}

// Appends without checking for duplicates and returns the new index; callers that must not
// duplicate use FindEntry or AddOnce first.
int TDataImageText::AddListEntry(bool applicable, const std::string& section, const std::string& illust,
                                 const std::string& sectionName, const std::string& illustName,
                                 const std::string& fileName, const std::string& dcodeFilter) {
  TImgTxtListItem e;
  e.Applicable = applicable;
  e.SectionNo = section;
  e.IllustNo = illust;
  e.SectionName = sectionName;
  e.IllustName = illustName;
  e.FileName = fileName;
  e.DcodeFilter = dcodeFilter;
  entries_.push_back(std::move(e));
  return static_cast<int>(entries_.size()) - 1;
}

// An entry already listed keeps its own applicability, names, file and filter, and its index is
// returned unchanged.
int TDataImageText::AddOnce(bool applicable, const std::string& section, const std::string& illust,
                            const std::string& sectionName, const std::string& illustName, const std::string& file,
                            const std::string& dcodeFilter) {
  const int existing = FindEntry(section, illust);
  if (existing >= 0) return existing;
  return AddListEntry(applicable, section, illust, sectionName, illustName, file, dcodeFilter);
}

// Looks up the job's language and the section on the section-name table's SECTION index; empty
// when no row is found.
std::string TDataImageText::SectionName(const std::string& section) const {
  const auto r = CatalogDB().table(tbl::BTCESNM).findKey(idx::SECTION, {Job().Language, section});
  return r ? r->text(fld::XC26ESEN) : std::string();
}

// Returns the index of the first item that yields an entry, whether newly added or already listed;
// -1 when none does.
int TDataImageText::FillFromPictorialIndex(const std::vector<TPicIdxSelection>& items) {
  const db::Table figures = CatalogDB().table(tbl::BTCEILB);
  const db::Table sections = CatalogDB().table(tbl::BTCESES);
  const bool narrowing = Narrowing();
  int first = -1;
  for (const TPicIdxSelection& item : items) {
    // Items already marked Handled are skipped and add nothing.
    if (item.Handled) continue;
    int pos = FindEntry(item.SectionNo, item.IllustNo);
    if (pos < 0) {
      const std::string name = SectionName(item.SectionNo);
      // With a figure number, the first figure row that survives narrowing becomes the entry, and
      // returning false ends the walk after it.
      if (!item.IllustNo.empty()) {
        figures.forEach(db::Select::on(idx::PK, db::Range::equal({Job().Language, item.SectionNo, item.IllustNo})),
                        [&](const db::Record& r) {
                          const bool applies = RowApplies(r);
                          // While narrowing, rows that do not apply are passed over, so an item
                          // can add nothing and leave pos at -1.
                          if (narrowing && !applies) return true;
                          // The entry applies only when both the item's flag and the row do.
                          pos = AddListEntry(item.Applicable != 0 && applies, item.SectionNo, item.IllustNo, name,
                                             r.text(fld::XC26IDNM), r.text(fld::XC26ILFL), {});
                          return false;
                        });
      } else {
        // Without a figure number, the section row itself gives a figure-less entry carrying the
        // section's file.
        sections.forEach(db::Select::on(idx::PK, db::Range::equal({item.SectionNo})), [&](const db::Record& r) {
          const bool applies = RowApplies(r);
          if (narrowing && !applies) return true;
          pos = AddListEntry(item.Applicable != 0 && applies, item.SectionNo, {}, name, {}, r.text(fld::XC26ILFL), {});
          return false;
        });
      }
    }
    // A later item sets first only while no earlier item has produced an entry.
    if (first < 0) first = pos;
  }
  return first;
}

// Steps 2 to 5 of the section fill over the section rows read (one or more sections in order).
int TDataImageText::FillSections(const std::vector<db::Record>& sectionRows, const std::string& illust,
                                 const std::string& dcodeFilter) {
  const db::Table figures = CatalogDB().table(tbl::BTCEILB);
  const bool narrowing = Narrowing();
  const bool vehicle = HasVehicle();
  int result = -1;
  // Set only once a section passes narrowing, so another row of a skipped section is still tried.
  std::optional<std::string> previous;  // section of the previous row handled
  for (const db::Record& s : sectionRows) {
    const std::string section = s.text(fld::XC26PSNO);
    // Consecutive rows of the same section are filled once; rows are expected grouped by section,
    // since only the previous one is compared.
    if (previous && *previous == section) continue;
    const bool sectionApplies = RowApplies(s);
    if (narrowing && !sectionApplies) continue;
    previous = section;
    const std::string name = SectionName(section);
    int firstOfSection = -1;
    // An empty figure number lists every figure of the section, otherwise only that one figure.
    const db::Select figureRows = illust.empty()
                                      ? db::Select::on(idx::SECTION, db::Range::equal({Job().Language, section}))
                                      : db::Select::on(idx::PK, db::Range::equal({Job().Language, section, illust}));
    figures.forEach(figureRows, [&](const db::Record& f) {
      const bool figureApplies = RowApplies(f);
      // Figures are dropped only with a vehicle and narrowing on; without a vehicle, figures that
      // do not apply are listed as not applicable.
      if (vehicle && narrowing && !(sectionApplies && figureApplies)) return true;
      // AddOnce keeps an already listed figure at its old index, which may then be the section's
      // first.
      const int pos = AddOnce(sectionApplies && figureApplies, section, f.text(fld::PCGIDINO), name,
                              f.text(fld::XC26IDNM), f.text(fld::XC26ILFL), dcodeFilter);
      if (firstOfSection < 0) firstOfSection = pos;
      return true;
    });
    // A section left with no figure entry still gets one figure-less entry from the section row's
    // file.
    if (firstOfSection < 0)
      firstOfSection = AddOnce(sectionApplies, section, {}, name, {}, s.text(fld::XC26ILFL), dcodeFilter);
    // Overwritten per section, so the result is the first entry of the last section handled; with
    // sections A then B it is B's first index.
    result = firstOfSection;
  }
  // Single-entry mode ends after every section fill, even one that added nothing.
  SingleEntryMode = false;
  return result;
}

int TDataImageText::FillFromSection(const std::string& section, const std::string& illust,
                                    const std::string& dcodeFilter) {
  // All section rows with this key; FillSections fills the section once however many rows come
  // back.
  const auto rows = CatalogDB().table(tbl::BTCESES).read(db::Select::on(idx::PK, db::Range::equal({section})));
  return FillSections(rows, illust, dcodeFilter);
}

int TDataImageText::FillFromSectionPrefix(const std::string& prefix) {
  // Returns -1 without reading when any listed section already starts with the prefix; an empty
  // prefix matches every entry, so it fills only an empty list.
  for (const TImgTxtListItem& e : entries_)
    if (e.SectionNo.starts_with(prefix)) return -1;
  // Every section row whose key starts with the prefix, handed on in index order.
  const auto rows = CatalogDB().table(tbl::BTCESES).read(db::Select::on(idx::PK, db::Range::startsWith({}, prefix)));
  return FillSections(rows, {}, {});
}

}  // namespace tarvo
