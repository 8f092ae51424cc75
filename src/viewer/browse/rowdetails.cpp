// Row details, fetched when a group is first expanded or for printing: the price, the bulletin
// and memo marks of a part line, and the note text of a note line.
#include "db/names.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/externalqueries.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/core/moneytext.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/startup/extdb.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

int TDataImageText::GroupHeaderOf(int row) const {
  for (int i = row; i >= 0 && i < static_cast<int>(rows_.size()); --i)
    if (rows_[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header) return i;
  return -1;
}

// The price of the number: from the external query's first row, or from the price table when the
// number fits its part-number field. Other markets take a dealer price XC26DLPR in place of the
// list price, and a net price XC26DNPR, where the table has them.
void TDataImageText::LoadPrice(TPartsRowRec& row) {
  row.ListPrice = Money();
  row.NetPrice = Money::fromRaw(-Money::kScale);
  row.ACSF.clear();
  row.ACHF.clear();
  if (externalPrice_) {
    std::vector<std::vector<std::string>> result;
    if (!ExtDB().Query(kExternalPriceQuery, {row.Key}, result)) throw db::DbError(ExtDB().LastError());
    if (!result.empty() && result.front().size() >= 4) {
      row.ListPrice = Money::parseRounded(result.front()[1], Rounding::HalfUp).value_or(Money());
      row.ACSF = result.front()[2];
      row.ACHF = result.front()[3];
    }
  } else if (const Tables& t = T(); t.prices && row.Key.size() <= t.pricePartWidth) {
    if (const auto p = t.prices->findKey(idx::PK, {row.Key})) {
      if (p->has(fld::XC26ACSF)) row.ACSF = p->text(fld::XC26ACSF);
      if (p->has(fld::XC26ACHF)) row.ACHF = p->text(fld::XC26ACHF);
      row.ListPrice = p->money(fld::XC26HNKK);
      if (!home_) {
        if (p->has(fld::XC26DLPR) && !p->isNull(fld::XC26DLPR)) row.ListPrice = p->money(fld::XC26DLPR);
        if (p->has(fld::XC26DNPR) && !p->isNull(fld::XC26DNPR)) row.NetPrice = p->money(fld::XC26DNPR);
      }
    }
  }
  row.Cells[ColPrice] = row.ListPrice > Money() ? MoneyText(row.ListPrice) : std::string();
}

// "P": a relation of the section or of every section ("ALL") to the number; "S": a service
// bulletin ("SVCBLT") for it. Only for numbers that fit the relation table's field.
void TDataImageText::LoadBulletinMarks(TPartsRowRec& row) {
  const Tables& t = T();
  row.PartsBulletin = row.ServiceBulletin = false;
  if (!t.relations || row.Key.size() > t.relationPartWidth) return;
  row.PartsBulletin = RelationExists(section_, row.Key) || RelationExists("ALL", row.Key);
  row.ServiceBulletin = RelationExists("SVCBLT", row.Key);
}

void TDataImageText::LoadMemoMark(TPartsRowRec& row, const std::string& dcode) {
  row.Memo = HasCurrentMemo(section_, dcode, row.Key, row.QtyKey, ShownQuantity(row.Qty, row.Ratio));
  if (!row.Memo) HasPartMemo(row);
}

void TDataImageText::LoadPartDetails(int row, const std::string& dcode) {
  TPartsRowRec& r = rows_.at(static_cast<std::size_t>(row));
  if (!r.IsPartLine()) return;
  LoadPrice(r);
  LoadBulletinMarks(r);
  LoadMemoMark(r, dcode);
  r.DetailsLoaded = true;
}

void TDataImageText::LoadNoteLine(int row) {
  TPartsRowRec& r = rows_.at(static_cast<std::size_t>(row));
  if (r.Kind != TPartsRowKind::Note) return;
  r.NoteLines.clear();
  T().notes->forEach(db::Select::on(idx::PK, db::Range::equal({T().language, r.Key})), [&](const db::Record& n) {
    r.NoteLines.push_back(n.text(fld::XC26KJIF));
    return true;
  });
  // A code without note rows shows no text (never the code it held until loaded).
  r.Cells[ColText] = r.NoteLines.empty() ? std::string() : r.NoteLines.front();
  r.MoreNoteLines = r.NoteLines.size() > 1;
  r.DetailsLoaded = true;
}

void TDataImageText::LoadAllDetails(const std::string& section) {
  const bool opened = OpenMemoTables(section);
  std::string dcode;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    TPartsRowRec& r = rows_[i];
    if (r.Kind == TPartsRowKind::Header) dcode = r.Key;
    if (r.DetailsLoaded) continue;
    if (r.IsPartLine())
      LoadPartDetails(static_cast<int>(i), dcode);
    else if (r.Kind == TPartsRowKind::Note)
      LoadNoteLine(static_cast<int>(i));
  }
  if (opened) CloseMemoTables();
}

std::string TDataImageText::GetNoteText(int row) {
  const TPartsRowRec& r = rows_.at(static_cast<std::size_t>(row));
  std::string text;
  T().notes->forEach(db::Select::on(idx::PK, db::Range::equal({T().language, r.Key})), [&](const db::Record& n) {
    text += n.text(fld::XC26KJIF) + "\r\n";
    return true;
  });
  return text;
}

}  // namespace tarvo
