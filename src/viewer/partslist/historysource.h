// The supersession history as the parts list reads it: the rows of BTCEHIS in the local folder
// whose key part number is the one asked for, in key order, or the rows of the external
// database's history query when the settings switch it on (External and SuperSession "1").
#pragma once

#include "db/table.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TConnections;
class TDataTop;

struct TSSStep {
  std::string Next;   // XC26DPNO, the superseding part number
  int Qty = 1;        // XC26QTY2, the quantity factor
  std::string Type;   // PRTCMBID
  std::string Stop;   // XC26ZKKB; "1": not to be superseded
  std::string Dcode;  // XC20DCOD; empty when null
};

class THistorySource {
public:
  // Chooses the source now. Without the external query and without BTCEHIS in the local folder
  // every part has no history.
  explicit THistorySource(TDataTop& top);

  bool External() const { return external_; }
  // Every row of the part number, in key order. Table errors throw db::DbError, a failed external
  // query throws db::DbError with the external database's message.
  std::vector<TSSStep> RowsOf(const std::string& partNo) const;
  // The first row, or nullopt.
  std::optional<TSSStep> FirstOf(const std::string& partNo) const;

private:
  const TDataTop& top_;  // the vehicle and the settings: read, never changed here
  TConnections& connections_;
  bool external_ = false;
  std::optional<db::Table> table_;
};

}  // namespace tarvo
