#include "viewer/startup/cataloguesearch.h"

#include "db/names.h"
#include "platform/files.h"
#include "platform/text.h"
#include "viewer/core/namevaluefile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace fs = std::filesystem;
using db::Range;
using db::Record;
using db::Select;

namespace {

struct CdToSearch {
  std::string id;
  fs::path folder;
  std::vector<fs::path> catalogues;
};

bool IsCatalogueFolder(const std::string& name) {
  for (const char* other : {"TRVEPC", "HDDATA", "image", "bulletin"})
    if (platform::EqualNoCase(name, other)) return false;
  return true;
}

// The kind of the supersession CD: its folders hold supersession history, no catalogues.
constexpr const char* kSupersessionCdKind = "H";

// The identification file names the identifier: steering side (a missing one counts as "R"),
// kind and number when both sides are installed, else kind and number. A CD to search is one
// whose identifier matches and that is no supersession CD.
bool IsCatalogueCd(const fs::path& folder, const std::string& id, bool bothSides) {
  const auto file = platform::FindNoCase(folder, "BTCEVER.DAT");
  if (!file) return false;
  const auto pairs = ReadNameValueFile(*file);
  if (!pairs) return false;
  std::string side = std::string(platform::Trim(ValueOf(*pairs, "XC26RLKB")));
  if (side.empty()) side = "R";
  const std::string kind = std::string(platform::Trim(ValueOf(*pairs, "XC26GHKB")));
  const std::string number = std::string(platform::Trim(ValueOf(*pairs, "XC26ECDV")));
  if (kind == kSupersessionCdKind) return false;
  return (bothSides ? side + kind + number : kind + number) == id;
}

// The catalogue folders of a CD, by name.
std::vector<fs::path> CatalogueFolders(const fs::path& cd) {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(cd))
    if (e.is_directory() && IsCatalogueFolder(e.path().filename().string())) folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The first text after every text that starts with `prefix` (empty: there is none).
std::string PrefixEnd(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
  if (!prefix.empty()) prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

// Whether a catalogue lists the number (see the header). One statement per catalogue, on a
// connection opened for it and closed after it: each catalogue costs the same, however many
// there are.
bool CatalogueListsPart(const db::Database& catalog, const std::string& number) {
  const std::string first10 = number.substr(0, 10);
  if (number.size() <= 10) {
    const std::string end = PrefixEnd(first10);
    std::string sql = std::string("SELECT 1 FROM ") + tbl::BTCENTX + " INDEXED BY " + idx::XC26APRT + " WHERE " +
                      fld::XC26APRT + " >= ?";
    std::vector<db::Value> params{first10};
    if (!end.empty()) {
      sql += std::string(" AND ") + fld::XC26APRT + " < ?";
      params.emplace_back(end);
    }
    return !catalog.query(sql + " LIMIT 1", params).empty();
  }
  // A colour record of a line of exactly the 10 characters whose colour code, cut to the
  // number's length minus 10, is characters 11 and 12.
  const std::string on = [] {
    std::string c;
    for (const char* f : {fld::XC26PSNO, fld::XC20DCOD, fld::XC26APRT})
      c += std::string(c.empty() ? "" : " AND ") + "c." + f + " = n." + f;
    return c;
  }();
  const std::string sql = std::string("SELECT 1 FROM ") + tbl::BTCENTX + " n JOIN " + tbl::BTCECLR + " c ON " + on +
                          " WHERE n." + fld::XC26APRT + " = ? AND substr(c." + fld::XC26AIRO + ", 1, ?) = ? LIMIT 1";
  return !catalog.query(sql, {first10, static_cast<std::int64_t>(number.size() - 10), number.substr(10, 2)}).empty();
}

}  // namespace

TCatalogueSearchResult SearchAllCatalogues(const TAppEnv& env, const db::Database& localDB, const std::string& catIndex,
                                           const std::string& numberText, const TCatalogueSearchProgressFn& progress,
                                           const TFolderErrorFn& onError) {
  TCatalogueSearchResult result;
  const std::string number = std::string(platform::Trim(numberText));
  const auto report = [&](const fs::path& folder, const std::string& error) {
    if (onError) onError(folder.string() + ":" + error);
  };

  // The CDs and their catalogue folders, for the totals.
  const bool bothSides = env.RLType == "B";
  std::vector<CdToSearch> cds;
  TCatalogueSearchProgress p;
  for (const DataPathEntry& d : env.DataPaths) {
    const fs::path folder = d.Folder;
    if (!IsCatalogueCd(folder, d.Id, bothSides)) continue;
    CdToSearch cd{d.Id, folder, {}};
    try {
      cd.catalogues = CatalogueFolders(folder);
    } catch (const fs::filesystem_error& e) {
      report(folder, e.code().message());
    }
    p.CataloguesTotal += static_cast<int>(cd.catalogues.size());
    cds.push_back(std::move(cd));
  }
  p.CdsTotal = static_cast<int>(cds.size());
  if (progress && !progress(p)) {
    result.Cancelled = true;
    return result;
  }

  // The catalogue register, read once when the first catalogue is found.
  std::optional<std::map<std::pair<std::string, std::string>, std::vector<Record>>> register_;
  const auto registerRecords = [&](const std::string& catalogNo,
                                   const std::string& language) -> const std::vector<Record>* {
    if (!register_) {
      register_.emplace();
      if (localDB.isOpen() && localDB.tableExists(tbl::BTCECAT))
        localDB.table(tbl::BTCECAT).forEach(Select::on(catIndex), [&](const Record& r) {
          (*register_)[{r.text(fld::XC26GPCG), r.text(fld::XC26ALAA)}].push_back(r);
          return true;
        });
    }
    const auto it = register_->find({catalogNo, language});
    return it == register_->end() ? nullptr : &it->second;
  };

  db::Database catalog("CatalogDB", db::Access::ReadOnly);
  for (const CdToSearch& cd : cds) {
    result.SearchedCds += (result.SearchedCds.empty() ? "" : ",") + cd.id;
    for (const fs::path& folder : cd.catalogues) {
      bool hit = false;
      try {
        if (!catalog.setPath(folder)) throw db::DbError("cannot open the folder");
        hit = CatalogueListsPart(catalog, number);
      } catch (const std::exception& e) {
        report(folder, e.what());
      }
      if (hit) {
        std::string catalogNo = folder.filename().string();
        std::replace(catalogNo.begin(), catalogNo.end(), '_', ' ');
        const std::vector<Record>* records = nullptr;
        for (const std::string& language : {env.Language1, env.Language2, std::string("1")})
          if (!language.empty() && (records = registerRecords(catalogNo, language))) break;
        if (records)
          for (const Record& r : *records)
            result.Hits.push_back({r.text(fld::XC26CRNM), r.text(fld::XC26CYYF), r.text(fld::XC26CYMF),
                                   r.text(fld::VIN), r.text(fld::XC26GPCG), cd.id, r.text(fld::XC26ALAA)});
      }
      ++p.CataloguesDone;
      p.Folder = folder.string();
      if (progress && !progress(p)) {
        result.Cancelled = true;
        return result;
      }
    }
    ++p.CdsDone;
  }
  if (progress && !cds.empty()) progress(p);
  return result;
}

}  // namespace tarvo
