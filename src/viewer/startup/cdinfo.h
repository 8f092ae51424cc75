#pragma once
// The rows of the "CD information" dialog: one per imported CD of the local CD register.

#include <string>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo {

struct CdInfoRow {
  std::string Id;    // steering side (only with both sides installed), kind, number
  std::string Date;  // month/year outside the home market, year/month in it; empty when unknown
  bool operator==(const CdInfoRow&) const = default;
};

// The CD date "YYYYMM" in display form; empty stays empty.
std::string FormatCdDate(const std::string& yyyymm, bool homeMarket);

// Reads BTCEVER of the local database in table order. A missing register gives no rows.
std::vector<CdInfoRow> ReadCdInfo(const db::Database& localDB, bool bothSides, bool homeMarket);

}  // namespace tarvo
