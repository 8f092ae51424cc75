/*
 * Implements the bulletin register. SearchBulletins builds one parameterised query over the
 * register table and fills the entry list. AfterSearch decides from that list whether a single PDF
 * is opened at once. OpenTicked splits the hit list's choice into opened PDFs and entries for the
 * page viewer. Document paths are worked out on each call from the settings and the database
 * folder, and every opening goes through the replaceable opener_, which defaults to the desktop's.
 */
#include "viewer/bulletins/tdatabulletin.h"

#include "common/appenv.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

namespace fs = std::filesystem;
namespace fld = db::fld;
namespace tbl = db::tbl;

namespace {

constexpr const char* kServiceSection = "SVCBLT";
constexpr const char* kEvery = "ALL";

// A folder value from the settings file that names a Windows drive counts as not set.
bool IsFolderValue(const std::string& v) {
  // Rejects an empty value and one like "C:" or "d:\docs" that starts with a drive letter and
  // colon; "bulletin" passes.
  return !v.empty() && !(v.size() >= 2 && v[1] == ':' && std::isalpha(static_cast<unsigned char>(v[0])));
}

}  // namespace

bool TBulletinEntry::IsPdf() const {
  return File.size() >= 4 && platform::UpperAscii(File.substr(File.size() - 4)) == ".PDF";
}

TDataBulletin::TDataBulletin(const TDataTop& top) : top_(top) {
  opener_ = [](const fs::path& file) { return platform::OpenDocument(file.string()); };
}

int TDataBulletin::SearchBulletins(const std::string& section, const std::string& partNo) {
  ClearBulletins();
  const bool home = top_.Env().SIMUKE == db::kHomeMarket;
  const db::Database& d = home ? top_.Connections().RootDB() : top_.Connections().LocalDB();
  // A closed database or a missing table gives zero hits, with the entry list already emptied.
  if (!d.isOpen() || !d.tableExists(tbl::BTCEBRT)) return 0;
  // Only the four texts of the entries are read, in the order of the index the search uses
  // ("SECTION" with a section, else the primary one), rows of equal keys in the order stored.
  const std::string gpcg = fld::XC26GPCG, psno = fld::XC26PSNO, aprt = fld::XC26APRT;
  std::string sql = std::string("SELECT ") + fld::PCGBLTNO + ", " + psno + ", " + fld::XC26BTNM + ", " + fld::XC26BTFL +
                    " FROM " + tbl::BTCEBRT + " WHERE " + fld::XC26EDST + " = ? AND " + fld::XC26ALAA + " = ? AND (" +
                    gpcg + " = ? OR " + gpcg + " = ?)";
  // Country, catalogue language, "ALL" and catalogue number, in the order of the four
  // placeholders.
  std::vector<db::Value> params = {top_.Env().Country, top_.Vehicle().Job().Language, kEvery,
                                   top_.Vehicle().Job().CatalogNo};
  if (!section.empty()) {
    // The service section, matched without regard to case, gets only its own rows; any other
    // section also takes the rows of "ALL".
    if (platform::EqualNoCase(section, kServiceSection)) {
      sql += " AND (" + psno + " = ?)";
      params.emplace_back(section);
    } else {
      sql += " AND (" + psno + " = ? OR " + psno + " = ?)";
      params.emplace_back(section);
      params.emplace_back(kEvery);
    }
  }
  if (!partNo.empty()) {
    const db::TableDef def = d.structure(tbl::BTCEBRT);
    const db::FieldDef* f = def.field(fld::XC26APRT);
    // A part number longer than the field's width, or a missing field definition, leaves the part
    // number out of the conditions, so the search is not narrowed by it.
    if (f && partNo.size() <= static_cast<std::size_t>(f->width)) {
      sql += " AND (" + aprt + " = ?)";
      params.emplace_back(partNo);
    }
  }
  // Ending with rowid makes the order total, so rows with equal keys keep their stored order.
  const std::string tail = std::string(", ") + aprt + ", " + fld::PCGBLTNO + ", rowid";
  sql += std::string(" ORDER BY ") + fld::XC26EDST + ", " + fld::XC26ALAA + ", " +
         (section.empty() ? gpcg + ", " + psno : psno + ", " + gpcg) + tail;
  const std::vector<db::Record> rows = d.query(sql, params);
  bulletins_.reserve(rows.size());
  for (const db::Record& r : rows)
    bulletins_.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()});
  return static_cast<int>(bulletins_.size());
}

TDataBulletin::TNext TDataBulletin::AfterSearch() {
  // Zero or several hits go to the hit list.
  if (bulletins_.size() != 1) return TNext::HitList;
  if (!bulletins_.front().IsPdf()) return TNext::Viewer;
  const bool opened = OpenDocument(bulletins_.front());
  // The PDF is removed whether or not it opened, which leaves the list empty.
  RemoveBulletin(0);
  return opened ? TNext::Opened : TNext::OpenFailed;
}

void TDataBulletin::RemoveBulletin(std::size_t index) {
  if (index < bulletins_.size()) bulletins_.erase(bulletins_.begin() + static_cast<std::ptrdiff_t>(index));
}

fs::path TDataBulletin::BulletinFolder() const {
  const TAppEnv& env = top_.Env();
  // Tried in order: the configured folder, then LocalPath outside the home market, else the root
  // database's folder.
  if (env.BulletinFlg == "Y" && IsFolderValue(env.BulletinDir)) return fs::path(env.BulletinDir);
  if (env.SIMUKE != db::kHomeMarket) return fs::path(env.LocalPath) / "bulletin";
  return top_.Connections().RootDB().folder() / "bulletin";
}

std::optional<fs::path> TDataBulletin::DocumentPath(const TBulletinEntry& entry) const {
  // A name that is not a single plain name gives no path.
  if (!platform::IsPlainName(entry.File)) return std::nullopt;
  const fs::path folder = BulletinFolder();
  // A case-insensitive match is preferred; otherwise the exact name in the folder is returned even
  // if it is absent, and OpenDocument checks that it exists.
  return platform::FindNoCase(folder, entry.File).value_or(folder / entry.File);
}

bool TDataBulletin::OpenDocument(const TBulletinEntry& entry) const {
  const std::optional<fs::path> file = DocumentPath(entry);
  std::error_code ec;
  // A missing or non-regular file, or an error in the check, fails before the opener is called.
  if (!file || !fs::is_regular_file(*file, ec)) return false;
  return opener_(*file);
}

bool TDataBulletin::KeepsHit(const TBulletinEntry& entry, const std::string& number, const std::string& title) {
  if (number.empty() && title.empty()) return true;
  return (!number.empty() && number == entry.Number) ||
         (!title.empty() && entry.Title.find(title) != std::string::npos);
}

int TDataBulletin::OpenTicked(const std::vector<TBulletinEntry>& ticked) {
  int failed = 0;
  // The entries are replaced, not merged: only the ticked non-PDF entries remain, in list order,
  // and a PDF that fails is counted, not kept.
  bulletins_.clear();
  for (const TBulletinEntry& e : ticked) {
    if (!e.IsPdf())
      bulletins_.push_back(e);
    else if (!OpenDocument(e))
      ++failed;
  }
  return failed;
}

}  // namespace tarvo
