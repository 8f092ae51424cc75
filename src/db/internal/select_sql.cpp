// The SELECT statements of table reads. See internal/select_sql.h.
#include "db/internal/select_sql.h"

#include "db/internal/field_values.h"
#include "platform/text.h"

#include <algorithm>
#include <functional>

namespace tarvo::db::detail {

const FieldDef& needField(const FileTable& ft, std::string_view name) {
  const FieldDef* f = ft.def.field(name);
  if (!f) throw DbError("Table " + ft.def.name + " has no field " + std::string(name));
  return *f;
}

const IndexDef& needIndex(const FileTable& ft, std::string_view index) {
  const IndexDef* ix = ft.def.index(index);
  if (!ix) {
    if (index.empty()) throw DbError("Table " + ft.def.name + " has no primary index PK");
    throw DbError("Table " + ft.def.name + " has no index " + std::string(index));
  }
  return *ix;
}

// Passes empty WriteOptions and forKey true, so the conversion and type checks are those of
// writes, but without the width check or cut.
Value keyValue(const FileTable& ft, const FieldDef& f, const Value& v) {
  return storedValue(ft.def.name, f, v, {}, true);
}

namespace {

// Lexicographic bound over the leading fields: (k1..kn) >= / <= (v1..vn), null lowest.
void addBound(const FileTable& ft, const IndexDef& ix, const std::vector<Value>& values, bool lower, std::string& where,
              std::vector<Value>& params) {
  // Empty values add no condition, which leaves that side of the range open.
  if (values.empty()) return;
  if (values.size() > ix.fields.size())
    throw DbError("Table " + ft.def.name + ": more key values than index " + ix.name + " has fields");
  std::vector<std::pair<std::string, Value>> kv;
  bool anyNull = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const FieldDef& f = needField(ft, ix.fields[i].name);
    Value v = keyValue(ft, f, values[i]);
    anyNull = anyNull || v.isNull();
    kv.emplace_back(platform::QuoteSqlIdentifier(f.name), std::move(v));
  }
  // a lower bound whose last values are null: those fields are open
  if (lower)
    while (!kv.empty() && kv.back().second.isNull()) kv.pop_back();
  if (kv.empty()) return;
  anyNull = std::any_of(kv.begin(), kv.end(), [](const auto& p) { return p.second.isNull(); });
  if (!where.empty()) where += " AND ";
  // Without nulls, SQLite's row-value comparison gives the lexicographic order directly, as in
  // "(k1, k2) >= (?, ?)".
  if (!anyNull) {
    if (kv.size() == 1)
      where += kv[0].first + (lower ? " >= ?" : " <= ?");
    else {
      std::string l = "(", r = "(";
      for (std::size_t i = 0; i < kv.size(); ++i) {
        l += (i ? ", " : "") + kv[i].first;
        r += i ? ", ?" : "?";
      }
      where += l + ")" + (lower ? " >= " : " <= ") + r + ")";
    }
    for (auto& p : kv) params.push_back(p.second);
    return;
  }
  // general form with null as the lowest value
  std::string expr;
  // Builds the condition from the last field outward: each earlier field either compares strictly
  // or is equal (IS ?) and defers to the later fields. For the upper bound (5, null), the last
  // field gives "k2 IS NULL", and the first then gives "((k1 < ? OR k1 IS NULL) OR (k1 IS ? AND k2
  // IS NULL))".
  for (std::size_t i = kv.size(); i-- > 0;) {
    const auto& [k, v] = kv[i];
    const bool last = i + 1 == kv.size();
    std::string cmp;
    if (last) {
      if (lower)
        cmp = v.isNull() ? "1" : k + " >= ?";
      else
        cmp = v.isNull() ? k + " IS NULL" : "(" + k + " <= ? OR " + k + " IS NULL)";
    } else {
      std::string strict = lower ? (v.isNull() ? k + " IS NOT NULL" : k + " > ?")
                                 : (v.isNull() ? "0" : "(" + k + " < ? OR " + k + " IS NULL)");
      cmp = "(" + strict + " OR (" + k + " IS ? AND " + expr + "))";
    }
    expr = cmp;
  }
  // parameters in textual order
  std::vector<Value> ps;
  // Follows the textual order of expr. Each earlier field contributes the "?" of its strict
  // comparison (absent when its value is null), then the "?" of IS, then the deeper fields; the
  // last field contributes one "?" unless null. For the (5, null) upper bound this gives [5, 5].
  std::function<void(std::size_t)> collect = [&](std::size_t i) {
    const Value& v = kv[i].second;
    const bool last = i + 1 == kv.size();
    if (last) {
      if (!v.isNull()) ps.push_back(v);
      return;
    }
    if (!v.isNull()) ps.push_back(v);
    ps.push_back(v);
    collect(i + 1);
  };
  collect(0);
  where += expr;
  params.insert(params.end(), ps.begin(), ps.end());
}

// Gives the smallest text above every text that starts with s. "abc" gives "abd", and "ab\xFF"
// loses the 0xFF and gives "ac". An empty result, from an empty or all-0xFF input, means there is
// no upper end.
std::string prefixSuccessor(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) == 0xFF) s.pop_back();
  if (!s.empty()) s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
  return s;
}

}  // namespace

Built buildSelect(const FileTable& ft, const Select& sel, const std::string& extraWhere,
                  const std::vector<Value>& extraParams, std::size_t limitOverride, bool countOnly, bool useCache) {
  const IndexDef& ix = needIndex(ft, sel.index);
  Built b;
  // fast path: equal range or plain lower bound on non-null values, nothing else
  if (useCache && sel.range && !sel.range->prefix && sel.filter.empty() && extraWhere.empty() &&
      !sel.range->from.empty() && sel.range->from.size() <= ix.fields.size() &&
      (sel.range->to.empty() || sel.range->to == sel.range->from)) {
    // The values are converted first because nulls change the shape of the SQL (IS NULL in place
    // of "?"). Only ranges with no null values share one cached text, and its "?" come in the same
    // order as b.params.
    const Range& r = *sel.range;
    const bool equal = !r.to.empty();
    bool anyNull = false;
    b.params.reserve(r.from.size());
    for (std::size_t i = 0; i < r.from.size(); ++i) {
      b.params.push_back(keyValue(ft, needField(ft, ix.fields[i].name), r.from[i]));
      anyNull = anyNull || b.params.back().isNull();
    }
    if (!anyNull) {
      const std::size_t limit = limitOverride ? limitOverride : sel.limit;
      std::string key = ix.name;
      key += equal ? "|E" : "|L";
      // The key holds everything the text depends on except the values. An equal range on 2 fields
      // with limit 10 gives "<index name>|E2|10".
      key += std::to_string(r.from.size()) + "|" + std::to_string(limit) + (countOnly ? "|C" : "");
      auto it = ft.sqlCache.find(key);
      if (it != ft.sqlCache.end()) {
        b.sql = it->second;
        return b;
      }
      Select plain;
      plain.index = sel.index;
      plain.range = r;
      plain.limit = limit;
      // The SQL is built once by the general path with caching off, so both paths produce the same
      // text. Its params are discarded because b.params already holds them.
      b.sql = buildSelect(ft, plain, {}, {}, 0, countOnly, false).sql;
      ft.sqlCache.emplace(std::move(key), b.sql);
      return b;
    }
    // A null among the values falls through to the general path, which collects its parameters
    // afresh.
    b.params.clear();
  }
  std::string where;
  if (sel.range) {
    const Range& r = *sel.range;
    // When from equals to and has values, the range is an equal range. Each field matches with IS,
    // so a null key value finds null fields.
    const bool equal = !r.from.empty() && r.from == r.to;
    if (equal) {
      if (r.from.size() > ix.fields.size())
        throw DbError("Table " + ft.def.name + ": more key values than index " + ix.name + " has fields");
      for (std::size_t i = 0; i < r.from.size(); ++i) {
        const FieldDef& f = needField(ft, ix.fields[i].name);
        if (!where.empty()) where += " AND ";
        where += platform::QuoteSqlIdentifier(f.name) + " IS ?";
        b.params.push_back(keyValue(ft, f, r.from[i]));
      }
    } else {
      addBound(ft, ix, r.from, true, where, b.params);
      addBound(ft, ix, r.to, false, where, b.params);
    }
    if (r.prefix && !r.prefix->empty()) {
      // The prefix applies to the field after an equal range's values, or else to the first index
      // field. With from = to = (7) on index (a, b) and prefix "ab", the result is b >= 'ab' AND b
      // < 'ac'.
      const std::size_t pos = equal ? r.from.size() : 0;
      if (pos >= ix.fields.size())
        throw DbError("Table " + ft.def.name + ": prefix beyond the fields of index " + ix.name);
      const std::string k = platform::QuoteSqlIdentifier(ix.fields[pos].name);
      if (!where.empty()) where += " AND ";
      std::string succ = prefixSuccessor(*r.prefix);
      if (succ.empty()) {
        where += k + " >= ?";
        b.params.emplace_back(*r.prefix);
      } else {
        where += k + " >= ? AND " + k + " < ?";
        b.params.emplace_back(*r.prefix);
        b.params.emplace_back(std::move(succ));
      }
    }
  }
  if (!sel.filter.empty()) {
    if (!where.empty()) where += " AND ";
    where += "(" + sel.filter.where + ")";
    b.params.insert(b.params.end(), sel.filter.params.begin(), sel.filter.params.end());
  }
  if (!extraWhere.empty()) {
    if (!where.empty()) where += " AND ";
    where += extraWhere;
    b.params.insert(b.params.end(), extraParams.begin(), extraParams.end());
  }
  // The parameters follow the order in which where was built: range, prefix, filter, then
  // extraWhere.
  b.sql = countOnly ? "SELECT count(*)" : "SELECT " + ft.selectList;
  // INDEXED BY makes SQLite use the named index, and the statement fails when that index cannot be
  // used.
  b.sql += " FROM " + ft.from + " INDEXED BY " + platform::QuoteSqlIdentifier(ix.name);
  if (!where.empty()) b.sql += " WHERE " + where;
  if (!countOnly) {
    b.sql += " ORDER BY ";
    for (const IndexField& f : ix.fields)
      b.sql += platform::QuoteSqlIdentifier(f.name) + (f.descending ? " DESC, " : ", ");
    // Putting rowid last orders rows with equal keys in the order they were appended.
    b.sql += "rowid";
    const std::size_t limit = limitOverride ? limitOverride : sel.limit;
    // A limit of 0 adds no LIMIT clause.
    if (limit) b.sql += " LIMIT " + std::to_string(limit);
  }
  return b;
}

}  // namespace tarvo::db::detail
