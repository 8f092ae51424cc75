// The callout lists of a picture and the section-level marks, filled after each build.
#include "db/names.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

// Every callout row of the file in table order: kind "1" (D-code) and "2" (part number) go to the
// parts callouts, kind "3" (a link to sections) to the section callouts; others are ignored.
void TDataImageText::FillCallouts(const Build& b) {
  const Tables& t = T();
  for (const Callout& c : b.callouts) {
    if (c.kind == "1") {
      partCallouts_.push_back({c.text, DCodeDisplay(c.text) + ':' + PartName(c.text), c.rect});
    } else if (c.kind == "2") {
      const auto d = b.dcodeOfPart.find(c.text);
      const std::string name = d == b.dcodeOfPart.end() ? std::string() : PartName(d->second);
      partCallouts_.push_back({c.text, PartNumberDisplay(c.text) + ':' + name, c.rect});
    } else if (c.kind == "3") {
      // The name of the nearest section-name row at or after (language, text).
      const auto r = CatalogDB().table(tbl::BTCESNM).nearest(idx::SECTION, {t.language, c.text});
      sectionCallouts_.push_back({c.text, c.text + ':' + (r ? r->text(fld::XC26ESEN) : std::string()), c.rect});
    }
  }
}

// A bulletin relation (section, part) of the catalogue or of every catalogue ("ALL"), for the
// country and language.
bool TDataImageText::RelationExists(const std::string& section, const std::string& partNo) const {
  if (relationsRead_) return relations_.count({section, partNo}) > 0;
  const Tables& t = T();
  if (!t.relations) return false;
  db::Select s = db::Select::on(idx::SECTION, db::Range::equal({t.country, t.language, section}));
  const std::string catalogue = fld::XC26GPCG;
  s.filter = {"(" + catalogue + " = ? OR " + catalogue + " = ?) AND " + fld::XC26APRT + " = ?",
              {"ALL", t.catalogue, partNo}};
  return t.relations->first(s).has_value();
}

void TDataImageText::ReadRelations(const std::string& section) {
  const Tables& t = T();
  relations_.clear();
  relationsRead_ = false;
  if (!t.relations) return;
  const std::string catalogue = fld::XC26GPCG;
  for (const std::string& key : {section, std::string("ALL"), std::string("SVCBLT")}) {
    db::Select s = db::Select::on(idx::SECTION, db::Range::equal({t.country, t.language, key}));
    s.filter = {"(" + catalogue + " = ? OR " + catalogue + " = ?)", {"ALL", t.catalogue}};
    t.relations->forEach(s, [&](const db::Record& r) {
      relations_.emplace(r.text(fld::XC26PSNO), r.text(fld::XC26APRT));
      return true;
    });
  }
  relationsRead_ = true;
}

void TDataImageText::FillSectionMarks(const std::string& section) {
  sectionMarks_.PartsBulletin = RelationExists(section, "ALL") || RelationExists("ALL", "ALL");
  sectionMarks_.ServiceBulletin = RelationExists("SVCBLT", "ALL");
  sectionMarks_.Memo = HasCurrentMemo(section, "ALL", "ALL", {}, 0);
}

}  // namespace tarvo
