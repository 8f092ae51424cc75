// Memos: the dealer's notes on catalogue positions in the local folder. The key rows (BTCEMEM)
// say where a memo belongs and until which month it is shown; the text rows (BTCEMEC) hold the
// text per language. A memo is current while this month "yyyymm" is not after its month.
#include "common/appenv.h"
#include "db/names.h"
#include "platform/text.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"

#include <charconv>
#include <cstdio>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

constexpr const char* kMemoKeys = tbl::BTCEMEM;
constexpr const char* kMemoTexts = tbl::BTCEMEC;

// The end month as the memo windows show it: "yyyy.mm".
std::string FormatYearMonth(const std::string& ym) {
  // Cuts the stored "yyyymm" into year and month, so "202405" becomes "2024.05"; a value of four
  // characters or fewer comes out as itself followed by a bare ".".
  return ym.substr(0, 4) + "." + (ym.size() > 4 ? ym.substr(4, 2) : "");
}

// The supersession types for which HasPartMemo also looks at the kind "1" memos of a part.
bool IsSupersessionMemoType(const std::string& type) { return type == "C" || type == "CG" || type == "G"; }

}  // namespace

// While the memo tables are open, the memos of a section are read once; closing the tables, or
// any memo change, drops what was read.
bool TDataImageText::OpenMemoTables(const std::string&) {
  // A second open while the tables are already open returns false and keeps what was read. A first
  // open forgets the part-number width and the section's memos, so both are read again from the
  // tables as they are now.
  if (memoTablesOpen_) return false;
  memoTablesOpen_ = true;
  memoPartWidth_.reset();
  sectionMemos_.reset();
  return true;
}

void TDataImageText::CloseMemoTables() {
  // The part-number width stays cached after closing; only the section's memos are dropped.
  memoTablesOpen_ = false;
  sectionMemos_.reset();
}

db::Filter TDataImageText::MemoRightsFilter(db::Filter f) const {
  // With memo rights the filter is unchanged. Without them, maker ("M") rows are left out and rows
  // with no group are kept: a where of "a = 1" becomes "(a = 1) AND (XC26EUGR IS NULL OR XC26EUGR
  // <> 'M')".
  if (memoRights_) return f;
  const std::string group = "(" + std::string(fld::XC26EUGR) + " IS NULL OR " + std::string(fld::XC26EUGR) + " <> 'M')";
  f.where = f.where.empty() ? group : "(" + f.where + ") AND " + group;
  return f;
}

// Compares the two as text, which orders months correctly while both are "yyyymm". The end month
// itself still counts: this month "202405" against "202405" is current.
bool TDataImageText::IsCurrent(const db::Record& memo) const { return yearMonth_ <= memo.text(fld::XC26DEYM); }

// A number longer than the memo table's part-number field is not looked up there.
bool TDataImageText::MemoPartFits(const std::string& partNo) {
  // Read once and kept in the optional. It stays 0 when the local database is closed, the key
  // table is missing, or the field is missing; every number is then refused.
  if (!memoPartWidth_) {
    memoPartWidth_ = 0;
    if (LocalDB().isOpen() && LocalDB().tableExists(kMemoKeys)) {
      const db::TableDef def = LocalDB().structure(kMemoKeys);
      const db::FieldDef* f = def.field(fld::XC26PN12);
      memoPartWidth_ = f ? static_cast<std::size_t>(f->width) : 0;
    }
  }
  // With a field width of 12, a 12-character number is looked up and a 13-character one is not.
  return *memoPartWidth_ > 0 && partNo.size() <= *memoPartWidth_;
}

std::string TDataImageText::MemoText(const db::Record& key) {
  // The text row is found by the current language plus the key row's catalogue, group and memo
  // code. It is empty when the table or the row is missing.
  if (!LocalDB().tableExists(kMemoTexts)) return {};
  const auto r = LocalDB()
                     .table(kMemoTexts)
                     .findKey(idx::PK, {Job().Language, key.text(fld::XC26GPCG), key.text(fld::XC26EUGR),
                                        key.text(fld::XC26MKCD)});
  return r ? r->text(fld::XC26MKNM) : std::string();
}

bool TDataImageText::HasCurrentMemo(const std::string& section, const std::string& dcode, const std::string& partNo,
                                    const std::string& qtyKey, int qty) {
  if (!MemoPartFits(partNo)) return false;
  const auto matches = [&](const std::string& qk, std::int64_t q) {
    // Part number "ALL" matches any quantity key and quantity; any other number needs both to be
    // equal.
    return partNo == "ALL" || (qk == qtyKey && q == qty);
  };
  // While the tables are open, the first call for a section reads all of its kind "0" key rows
  // once, under the rights filter. Later calls for that section search them in memory. A call for
  // another section reads anew.
  if (memoTablesOpen_) {
    if (!sectionMemos_ || sectionMemosOf_ != section) {
      sectionMemos_.emplace();
      sectionMemosOf_ = section;
      db::Select all = db::Select::on(idx::GENERAL, db::Range::equal({"0", Job().CatalogNo, section}));
      all.filter = MemoRightsFilter({});
      LocalDB().table(kMemoKeys).forEach(all, [&](const db::Record& m) {
        sectionMemos_->push_back({m.text(fld::XC20DCOD), m.text(fld::XC26PN12), m.text(fld::XC26QTYK),
                                  m.text(fld::XC26DEYM), m.integer(fld::XC26QTY2)});
        return true;
      });
    }
    // A row counts only when its D-code, number and quantity match and its end month is not before
    // this month.
    for (const SectionMemo& m : *sectionMemos_)
      if (m.dcode == dcode && m.partNo == partNo && matches(m.qtyKey, m.qty) && yearMonth_ <= m.yearMonth) return true;
    return false;
  }
  // Without the cache, only the rows of this D-code and number are read. The callback returns
  // !found, so the walk goes on only until a matching row is current. A matching row that is out
  // of date sets found back to false.
  db::Select s = db::Select::on(idx::GENERAL, db::Range::equal({"0", Job().CatalogNo, section, dcode, partNo}));
  s.filter = MemoRightsFilter({});
  bool found = false;
  LocalDB().table(kMemoKeys).forEach(s, [&](const db::Record& m) {
    if (!matches(m.text(fld::XC26QTYK), m.integer(fld::XC26QTY2))) return true;
    found = IsCurrent(m);
    return !found;
  });
  return found;
}

bool TDataImageText::HasPartMemo(TPartsRowRec& row) {
  // The flag is cleared first, so a number too long for the memo table leaves the row without an
  // "M" mark.
  row.Memo = false;
  if (!MemoPartFits(row.Key)) return false;
  const db::Table memos = LocalDB().table(kMemoKeys);
  const auto anyCurrent = [&](const char* kind) {
    // Catalogue-wide memos: the index range is "ALL", the kind, and the part number.
    db::Select s = db::Select::on(idx::CATALL, db::Range::equal({"ALL", kind, row.Key}));
    s.filter = MemoRightsFilter({});
    bool found = false;
    memos.forEach(s, [&](const db::Record& m) {
      found = IsCurrent(m);
      return !found;
    });
    return found;
  };
  // Kind "1" memos are read only for a supersession type on a line without the stop flag. The ||
  // skips that read when a kind "0" memo is already current.
  row.Memo = anyCurrent("0") || (IsSupersessionMemoType(row.SSTypeRead) && !row.StopFlag && anyCurrent("1"));
  return row.Memo;
}

TMemoLists TDataImageText::ListMemos(const std::string& section, const std::string& dcode, const std::string& partNo,
                                     const std::string& qtyKey, int qty, bool supersessionMemos) {
  TMemoLists lists;
  if (!MemoPartFits(partNo)) return lists;
  const db::Table memos = LocalDB().table(kMemoKeys);
  // The tag tells which read found a memo: 0 for kind "0", 1 for the supersession read.
  const auto read = [&](db::Select s, int tag) {
    s.filter = MemoRightsFilter({});
    memos.forEach(s, [&](const db::Record& m) {
      if (!IsCurrent(m)) return true;
      const std::string group = m.text(fld::XC26EUGR);
      // Rows of any other group are dropped. Maker rows go to their box only with memo rights.
      std::vector<TMemoText>* box = group == "A"                  ? &lists.Dealer
                                    : group == "D"                ? &lists.Distributor
                                    : group == "M" && memoRights_ ? &lists.Maker
                                                                  : nullptr;
      if (box) box->push_back({MemoText(m), tag});
      return true;
    });
  };
  // Each box fills in read order: catalogue-wide memos of the number, then this section's memos,
  // then supersession memos. For "ALL", the section read takes every row of the D-code, whatever
  // its number or quantity.
  read(db::Select::on(idx::CATALL, db::Range::equal({"ALL", "0", partNo})), 0);
  if (partNo == "ALL")
    read(db::Select::on(idx::GENERAL, db::Range::equal({"0", Job().CatalogNo, section, dcode})), 0);
  else
    read(db::Select::on(idx::GENERAL, db::Range::equal({"0", Job().CatalogNo, section, dcode, partNo, qtyKey, qty})),
         0);
  if (supersessionMemos) read(db::Select::on(idx::CATALL, db::Range::equal({"ALL", "1", partNo})), 1);
  return lists;
}

std::vector<TMemoRowItem> TDataImageText::ListRowMemos(const std::string& section, const std::string& dcode,
                                                       const std::string& partNo, const std::string& qtyKey, int qty) {
  std::vector<TMemoRowItem> items;
  // The number is trimmed before the width check and the lookup. Only the user's own group is
  // listed, with no end-month test, so out-of-date memos can still be edited.
  const std::string number = browse::Trimmed(partNo);
  if (!MemoPartFits(number)) return items;
  db::Select s =
      db::Select::on(idx::GENERAL, db::Range::equal({"0", Job().CatalogNo, section, dcode, number, qtyKey, qty}));
  s.filter = {std::string(fld::XC26EUGR) + " = ?", {Env().Group}};
  LocalDB().table(kMemoKeys).forEach(s, [&](const db::Record& m) {
    items.push_back({MemoText(m), m.text(fld::XC26MKCD), FormatYearMonth(m.text(fld::XC26DEYM))});
    return true;
  });
  return items;
}

int TDataImageText::AddMemo(const std::string& section, const std::string& dcode, const std::string& partNo,
                            const std::string& yearMonth, const std::string& text, int qty, const std::string& qtyKey) {
  // Any change drops the section's cached memos, so HasCurrentMemo reads them again.
  sectionMemos_.reset();
  try {
    db::Transaction tx(LocalDB(), {kMemoKeys, kMemoTexts});
    // The highest code is taken over every non-maker group of the catalogue, so the new code
    // follows all of them.
    const std::vector<db::Record> max = tx.query(
        "SELECT MAX(XC26MKCD) FROM BTCEMEM\n"
        "WHERE XC26GPCG = ? AND XC26EUGR <> 'M'",
        {Job().CatalogNo});
    int next = 1;
    // With no rows the code starts at 1. A highest code that is not wholly a number returns -1
    // before anything is appended.
    if (!max.empty() && max.front().size() > 0 && !max.front().at(0).isNull()) {
      const std::string highest = browse::Trimmed(max.front().at(0).toString());
      int value = 0;
      const auto r = std::from_chars(highest.data(), highest.data() + highest.size(), value);
      if (r.ec != std::errc() || r.ptr != highest.data() + highest.size()) return -1;
      next = value + 1;
    }
    char code[16];
    // Zero-padded to five digits: 7 gives "00007", while 100000 keeps all six.
    std::snprintf(code, sizeof code, "%.5d", next);
    tx.table(kMemoKeys).append({{fld::XC26GPCG, Job().CatalogNo},
                                {fld::XC26EUGR, Env().Group},
                                {fld::XC26MKCD, code},
                                {fld::XC26PSNO, section},
                                {fld::XC20DCOD, dcode},
                                {fld::XC26PN12, partNo},
                                {fld::XC26QTYK, qtyKey},
                                {fld::XC26QTY2, qty},
                                {fld::XC26EHIK, "0"},
                                {fld::XC26DEYM, yearMonth}});
    // The text row is written in the current language only.
    tx.table(kMemoTexts)
        .append({{fld::XC26ALAA, Job().Language},
                 {fld::XC26GPCG, Job().CatalogNo},
                 {fld::XC26EUGR, Env().Group},
                 {fld::XC26MKCD, code},
                 {fld::XC26MKNM, text}});
    tx.commit();
    // Returns the new code's number; any exception in the transaction gives -1.
    return next;
  } catch (const std::exception&) {
    return -1;
  }
}

bool TDataImageText::UpdateMemo(const std::string& code, const std::string& text, const std::string& yearMonth) {
  sectionMemos_.reset();
  try {
    db::Transaction tx(LocalDB(), {kMemoKeys, kMemoTexts});
    db::Table keys = tx.table(kMemoKeys);
    db::Table texts = tx.table(kMemoTexts);
    // Only the user's own group's memo in the current language is changed. Both the key row and
    // the text row must exist, or nothing changes and the result is false.
    const auto key = keys.findKey(idx::PK, {Job().CatalogNo, Env().Group, code});
    const auto txt = texts.findKey(idx::PK, {Job().Language, Job().CatalogNo, Env().Group, code});
    if (!key || !txt) return false;
    keys.update(key->rowId(), {{fld::XC26DEYM, yearMonth}});
    texts.update(txt->rowId(), {{fld::XC26MKNM, text}});
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TDataImageText::DeleteMemo(const std::string& code) {
  sectionMemos_.reset();
  try {
    db::Transaction tx(LocalDB(), {kMemoKeys, kMemoTexts});
    db::Table keys = tx.table(kMemoKeys);
    db::Table texts = tx.table(kMemoTexts);
    // Both rows go in one transaction. A memo missing either row is left as it is.
    const auto key = keys.findKey(idx::PK, {Job().CatalogNo, Env().Group, code});
    const auto txt = texts.findKey(idx::PK, {Job().Language, Job().CatalogNo, Env().Group, code});
    if (!key || !txt) return false;
    keys.remove(key->rowId());
    texts.remove(txt->rowId());
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tarvo
