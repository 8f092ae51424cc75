// Where the parts list takes a part's price from: the price table BTCEPPC of the local folder
// (outside the home market, or with the local supersession data), else of the current CD, or the
// external database's price query when the settings switch it on (External and Price "1").
#pragma once

#include "db/money.h"
#include "db/table.h"

#include <optional>
#include <string>

namespace tarvo {

class TConnections;
class TDataTop;

struct TPriceRow {
  Money Price;       // XC26HNKK, or outside the home market XC26DLPR where the table has it
  std::string ACSF;  // price category
  std::string ACHF;  // direct shipment class
};

class TPriceSource {
public:
  enum class Kind { None, Table, External };

  // Chooses the source now; `supersessionData` is the local supersession data switch. A missing
  // price table (or an unbound connection) is a source that finds nothing.
  TPriceSource(TDataTop& top, bool supersessionData);

  Kind SourceKind() const { return kind_; }
  // "BTCEPPC in <folder>", "the external price query" or "none", for the command line.
  std::string Description() const;

  // The row of the part number; nullopt when there is none. Table errors throw db::DbError, a
  // failed external query throws db::DbError with the external database's message.
  std::optional<TPriceRow> Find(const std::string& partNo) const;

private:
  const TDataTop& top_;  // the vehicle and the settings: read, never changed here
  TConnections& connections_;
  Kind kind_ = Kind::None;
  bool home_ = true;
  std::optional<db::Table> table_;
  bool hasFlags_ = false;        // the table has XC26ACSF and XC26ACHF
  bool hasDealerPrice_ = false;  // the table has XC26DLPR
};

}  // namespace tarvo
