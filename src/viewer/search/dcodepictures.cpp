// The pictures of a section the D-code search looks for callouts on, and the callout check.
//
// A section applies when one of its section rows applies. Its pictures are its illustrations
// (runs of illustration rows of the language with the same number, in index order; one applies
// when one of its rows does, and its file and name are those of its first row that applies, else
// of its first row), each listed when it applies or narrowing is off; only when it lists none,
// its own section pictures (of the rows that apply, or of every row when narrowing is off). A
// file is listed once; empty files are left out.
#include "db/names.h"
#include "viewer/search/dcode_internal.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/searchcontext.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;

const TDataDCode::Section& TDataDCode::SectionData(const std::string& number) {
  Tables& t = *tables_;
  if (const auto it = t.sectionData.find(number); it != t.sectionData.end()) return it->second;
  const bool narrowing = top_.Vehicle().Job().Identified;
  Section s;
  if (const auto n = t.sectionNames.findKey(idx::SECTION, {t.language, number})) s.name = n->text(fld::XC26ESEN);
  const auto listed = [&](const std::string& file) {
    return std::any_of(s.pictures.begin(), s.pictures.end(), [&](const Picture& p) { return p.file == file; });
  };

  std::optional<TColumns> c;
  const auto applies = [&](const db::Record& r) {
    return RowApplies(c->Text(r, 1), c->Text(r, 2), c->Text(r, 3), c->Text(r, 4), c->Int(r, 5), c->Int(r, 6));
  };
  const std::initializer_list<std::string_view> fields{fld::XC26ILFL, fld::XC26ECSD, fld::XC26ECED, fld::XC26SYCD,
                                                       fld::XC26TKT1, fld::XC26SKSU, fld::XC26SLSU};
  t.sections.forEach(db::Select::on(idx::PK, db::Range::equal({number})), [&](const db::Record& r) {
    if (!c) c.emplace(r, fields);
    const bool a = applies(r);
    s.applies = s.applies || a;
    const std::string file = c->Text(r, 0);
    if ((a || !narrowing) && !file.empty() && !listed(file)) s.pictures.push_back({file, true, false, {}, {}});
    return true;
  });

  // The illustrations, one run of rows at a time.
  struct Illust {
    std::string number, file, name;
    bool applies = false;
  };
  bool cleared = false;
  const auto add = [&](const Illust& i) {
    if (!(i.applies || !narrowing) || i.file.empty()) return;
    if (!cleared) {
      s.pictures.clear();
      cleared = true;
    }
    if (!listed(i.file)) s.pictures.push_back({i.file, false, i.applies, i.number, i.name});
  };
  c.reset();
  std::optional<Illust> current;
  t.figures.forEach(db::Select::on(idx::SECTION, db::Range::equal({t.language, number})), [&](const db::Record& r) {
    if (!c) c.emplace(r, fields);
    const std::string no = r.text(fld::PCGIDINO);
    if (current && current->number != no) {
      add(*current);
      current.reset();
    }
    if (!current) current = Illust{no, c->Text(r, 0), r.text(fld::XC26IDNM), false};
    if (!current->applies && applies(r)) {
      current->applies = true;
      current->file = c->Text(r, 0);
      current->name = r.text(fld::XC26IDNM);
    }
    return true;
  });
  if (current) add(*current);
  return t.sectionData.emplace(number, std::move(s)).first->second;
}

// Part kind empty: passes without looking. Otherwise a part-number callout (kind "2") unless the
// part kind is "0", else a D-code callout (kind "1"). The callouts of a file are read once per
// search.
bool TDataDCode::CalledOut(const std::string& file, const Group& group) {
  if (group.partKind.empty()) return true;
  Tables& t = *tables_;
  auto it = t.calloutKeys.find(file);
  if (it == t.calloutKeys.end()) {
    std::set<std::pair<std::string, std::string>> keys;
    t.callouts.forEach(db::Select::on(t.calloutIndex, db::Range::equal({file})), [&](const db::Record& r) {
      keys.emplace(r.text(fld::XC26ECHK), r.text(fld::XC26ECHR));
      return true;
    });
    it = t.calloutKeys.emplace(file, std::move(keys)).first;
  }
  if (group.partKind != "0" && it->second.count({"2", group.partNo})) return true;
  return it->second.count({"1", group.dcode}) > 0;
}

}  // namespace tarvo
