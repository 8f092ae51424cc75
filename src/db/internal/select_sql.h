// The SELECT statements of table reads: an index order, a range on its leading fields, a
// filter and a limit (table.h Select) turned into SQL with its parameters.
#pragma once

#include "db/internal/structure.h"
#include "db/schema.h"
#include "db/table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db::detail {

// A statement and the values to bind to its "?" in order.
struct Built {
  std::string sql;
  std::vector<Value> params;
};

// The field or index of a table; DbError naming the table when it has none.
const FieldDef& needField(const FileTable& ft, std::string_view name);
const IndexDef& needIndex(const FileTable& ft, std::string_view index);  // "" = primary

// A look-up value converted for field f (no width check).
Value keyValue(const FileTable& ft, const FieldDef& f, const Value& v);

// SELECT of the table's select list (or count(*) with countOnly) in the order of sel.index,
// then rowid (the order of appending). The range compares field by field in byte order with
// null lowest; sel.filter and extraWhere (with extraParams) are added with AND. limitOverride
// (non-zero) replaces sel.limit. Statements of the common shapes (equal range or lower bound
// on non-null values, nothing else) are kept in ft.sqlCache unless useCache is false.
Built buildSelect(const FileTable& ft, const Select& sel, const std::string& extraWhere,
                  const std::vector<Value>& extraParams, std::size_t limitOverride, bool countOnly = false,
                  bool useCache = true);

}  // namespace tarvo::db::detail
