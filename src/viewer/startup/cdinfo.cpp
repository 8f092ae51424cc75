#include "viewer/startup/cdinfo.h"

#include "db/table.h"

namespace tarvo {

std::string FormatCdDate(const std::string& d, bool homeMarket) {
  if (d.empty()) return {};
  if (d.size() < 6) return d;
  return homeMarket ? d.substr(0, 4) + "/" + d.substr(4, 2) : d.substr(4, 2) + "/" + d.substr(0, 4);
}

std::vector<CdInfoRow> ReadCdInfo(const db::Database& localDB, bool bothSides, bool homeMarket) {
  std::vector<CdInfoRow> rows;
  if (!localDB.tableExists("BTCEVER")) return rows;
  localDB.table("BTCEVER").forEach({}, [&](const db::Record& r) {
    CdInfoRow row;
    row.Id = (bothSides ? r.text("XC26RLKB") : std::string()) + r.text("XC26GHKB") + r.text("XC26ECDV");
    row.Date = r.isNull("XC26CDDT") ? std::string() : FormatCdDate(r.text("XC26CDDT"), homeMarket);
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

}  // namespace tarvo
