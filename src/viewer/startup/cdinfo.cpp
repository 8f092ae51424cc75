/*
 * Turns each BTCEVER record into a CD information row: the identifier, and the CD date in the
 * order the market reads it.
 */
#include "viewer/startup/cdinfo.h"

#include "db/names.h"
#include "db/table.h"

namespace tarvo {

namespace fld = db::fld;
namespace tbl = db::tbl;

std::string FormatCdDate(const std::string& d, bool homeMarket) {
  if (d.empty()) return {};
  // Shorter texts are returned as they are; "123456" gives "1234/56" in the home market and
  // "56/1234" elsewhere.
  if (d.size() < 6) return d;
  return homeMarket ? d.substr(0, 4) + "/" + d.substr(4, 2) : d.substr(4, 2) + "/" + d.substr(0, 4);
}

std::vector<CdInfoRow> ReadCdInfo(const db::Database& localDB, bool bothSides, bool homeMarket) {
  std::vector<CdInfoRow> rows;
  if (!localDB.tableExists(tbl::BTCEVER)) return rows;
  localDB.table(tbl::BTCEVER).forEach({}, [&](const db::Record& r) {
    CdInfoRow row;
    row.Id = (bothSides ? r.text(fld::XC26RLKB) : std::string()) + r.text(fld::XC26GHKB) + r.text(fld::XC26ECDV);
    // A null date shows as empty.
    row.Date = r.isNull(fld::XC26CDDT) ? std::string() : FormatCdDate(r.text(fld::XC26CDDT), homeMarket);
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

}  // namespace tarvo
