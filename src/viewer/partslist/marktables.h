// Inside the parts-list data module: the bulletin register and the memo table while the marks of a
// supersession tree are computed. Only the module's own source files include this.
#pragma once

#include "db/table.h"
#include "viewer/partslist/tdatapartslist.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tarvo {

struct TDataPartsList::MarkTables {
  // The register of the market (the CD's in the home market, else the local one) filtered to the
  // catalogue and the line's section, and the memo table; a missing table gives no marks.
  MarkTables(const TDataTop& top, const std::string& lineSection);

  TBulletinMarks Bulletins(const std::string& section, const std::string& partNo) const;
  bool RelationExists(const std::string& section, const std::string& partNo) const;

  std::string section, country, language, catalogue;
  std::optional<db::Table> relations;  // BTCEBRT
  std::size_t relationWidth = 0;       // of XC26APRT
  db::Filter filter;                   // catalogue and section of the rows that count
  std::optional<db::Table> memos;      // BTCEMEM
};

}  // namespace tarvo
