/*
 * Owns the viewer's database connections (local, CD root, catalogue, external) and the market's
 * index names. Prepare closes every connection and rebinds the local database, and the other
 * methods rely on it having run. The check methods read the local registers. OpenCD and BindCD
 * point the root connection at a CD folder, OpenCD only after checking the CD's identification
 * file and version with the user. BindCatalogue then binds a folder under that CD. Problems that
 * do not stop start-up go to the shared notes list.
 */
#include "viewer/startup/connections.h"

#include "common/messages.h"
#include "db/names.h"
#include "platform/files.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/core/namevaluefile.h"

namespace tarvo {

namespace fs = std::filesystem;
namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {
constexpr const char* kContext = "TDataTop";
}  // namespace

// The notes vector is held by reference and must outlive the object.
TConnections::TConnections(const TAppEnv& env, std::vector<std::string>& notes) : env_(env), notes_(notes) {}

void TConnections::Prepare() {
  // Closing everything first means a repeated Prepare leaves no connection bound to an old folder.
  catalogDB_.close();
  rootDB_.close();
  localDB_.close();
  extDB_.Close();

  if (db::SetDatabasePath(localDB_, env_.LocalPath)) {
    try {
      db::bootstrapLocalDatabase(localDB_.folder(), Market());
    } catch (const db::DbError& e) {
      // A failed table creation is only noted; the local database stays bound.
      notes_.push_back(std::string("Local tables could not be created: ") + e.what());
    }
  } else {
    notes_.push_back("Local folder \"" + env_.LocalPath + "\" does not exist");
  }

  // The home market uses secondary indexes; every other market uses the primary key for all four.
  if (HomeMarket()) {
    catIndex_ = idx::BTCECAT_2ND;
    vctIndex_ = idx::VDS;
    kctIndex_ = idx::XC26AKAR;
    chrIndex_ = idx::FLCHR;
  } else {
    catIndex_ = vctIndex_ = kctIndex_ = chrIndex_ = idx::PK;
  }

  // The external connection is set up only when External is exactly "1".
  if (env_.External == "1") extDB_.SetAlias(env_.BDEAlias, env_.UserID, env_.Password);
}

void TConnections::CheckRegister() {
  std::int64_t cds = 0;
  bool haveA1 = false;
  try {
    if (localDB_.isOpen() && localDB_.tableExists(tbl::BTCEVER)) {
      const db::Table ver = localDB_.table(tbl::BTCEVER);
      cds = ver.count();
      // The A1 CD is the record with kind "A" and number "1".
      haveA1 = ver.locate({{fld::XC26GHKB, "A"}, {fld::XC26ECDV, "1"}}).has_value();
    }
  } catch (const db::DbError& e) {
    notes_.push_back(e.what());
  }
  // A read error leaves cds at 0, so it also shows "CD not imported".
  if (cds == 0)
    InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "CD not imported. Please import CD."));
  else if (!haveA1)
    InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "Please import A1 CD."));
}

void TConnections::CheckCustomerTables() {
  // Reset first, so a closed database or a read error leaves both false.
  hasPlates_ = hasCustomers_ = false;
  if (!localDB_.isOpen()) return;
  try {
    // A table counts only when it holds at least one record.
    hasPlates_ = localDB_.tableExists(tbl::BTCENLI) && localDB_.table(tbl::BTCENLI).first().has_value();
    hasCustomers_ = localDB_.tableExists(tbl::BTCECST) && localDB_.table(tbl::BTCECST).first().has_value();
  } catch (const db::DbError& e) {
    notes_.push_back(e.what());
  }
}

std::string TConnections::InstalledCdVersion(const std::string& side, const std::string& kind,
                                             const std::string& number) const {
  if (!localDB_.isOpen() || !localDB_.tableExists(tbl::BTCEVER)) return {};
  const db::Table ver = localDB_.table(tbl::BTCEVER);
  // Lookup order: the exact side; then, in the home market only, any side; then a record with a
  // null side.
  auto r = ver.locate({{fld::XC26RLKB, side}, {fld::XC26GHKB, kind}, {fld::XC26ECDV, number}});
  if (!r && HomeMarket()) r = ver.locate({{fld::XC26GHKB, kind}, {fld::XC26ECDV, number}});
  // The CD import registers a CD without a steering side unless both sides are installed, so a
  // record without a side stands for either side in every market.
  if (!r) r = ver.locate({{fld::XC26RLKB, db::Value()}, {fld::XC26GHKB, kind}, {fld::XC26ECDV, number}});
  // Trimmed; empty when no record matched.
  return r ? Trim(r->text(fld::XC26CVER)) : std::string();
}

bool TConnections::OpenCD(const std::string& id) {
  // The root connection stays closed on every false return.
  rootDB_.close();
  const auto folder = env_.DataPathOf(id);
  if (!folder) {
    // An empty identifier fails without a message.
    if (!id.empty()) InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "Cannot find %s path"), id);
    return false;
  }
  cdFolder_ = *folder;
  const bool bothSides = env_.RLType == "B";
  // Repeats until the identification file matches the identifier and its version equals the
  // installed one, or until the user cancels; OK reads the folder again, so another disc can be
  // inserted.
  for (;;) {
    const auto file = platform::FindNoCase(cdFolder_, "BTCEVER.DAT");
    std::optional<TNameValues> pairs;
    if (file) pairs = ReadNameValueFile(*file);
    if (pairs) {
      std::string side = Trim(ValueOf(*pairs, "XC26RLKB"));
      // A missing side counts as "R", as when the identifier is built elsewhere.
      if (side.empty()) side = "R";
      const std::string kind = Trim(ValueOf(*pairs, "XC26GHKB"));
      const std::string number = Trim(ValueOf(*pairs, "XC26ECDV"));
      const std::string fileId = bothSides ? side + kind + number : kind + number;
      if (fileId == id) {
        const std::string version = Trim(ValueOf(*pairs, "XC26CVER"));
        std::string installed;
        try {
          installed = InstalledCdVersion(side, kind, number);
        } catch (const db::DbError& e) {
          notes_.push_back(e.what());
        }
        // When the register cannot be read, installed stays empty and only a file with an empty
        // version passes.
        if (version == installed) {
          cdVersion_ = version;
          break;
        }
        if (ShowTranslated(MsgKind::Error, MsgButtons::OkCancel, kContext,
                           QT_TRANSLATE_NOOP("TDataTop", "Incorrect CD version")) == MsgResult::Cancel)
          return false;
        continue;
      }
    }
    // Reached when the file is missing or unreadable, or when its identifier differs.
    if (ShowTranslated(MsgKind::Warning, MsgButtons::OkCancel, kContext,
                       QT_TRANSLATE_NOOP("TDataTop", "Please insert %s CD"), id) == MsgResult::Cancel)
      return false;
  }
  if (!db::SetDatabasePath(rootDB_, cdFolder_)) return false;
  // cdId_ is set only after binding succeeds, although cdFolder_ and cdVersion_ are already
  // updated.
  cdId_ = id;
  return true;
}

// Binds without reading the disc or prompting; the version comes from the local register.
bool TConnections::BindCD(const std::string& id) {
  rootDB_.close();
  const auto folder = env_.DataPathOf(id);
  if (!folder) return false;
  cdFolder_ = *folder;
  cdId_ = id;
  const bool bothSides = env_.RLType == "B";
  // An identifier shorter than two characters leaves cdVersion_ unchanged.
  if (id.size() >= 2) {
    // With both sides "LA1" gives side "L", kind "A", number "1"; "A1" or a single-sided market
    // gives side "R". Kind and number are always the last two characters.
    const std::string side = bothSides && id.size() >= 3 ? id.substr(0, 1) : std::string("R");
    cdVersion_ = InstalledCdVersion(side, id.substr(id.size() - 2, 1), id.substr(id.size() - 1));
  }
  return db::SetDatabasePath(rootDB_, cdFolder_);
}

fs::path TConnections::CatalogueFolder(const std::string& catalogNo) const {
  const std::string name = CatalogueFolderName(catalogNo);
  // Case-insensitive match inside the CD folder; otherwise the exact name is joined on, even if no
  // such folder exists.
  return platform::FindNoCase(cdFolder_, name).value_or(fs::path(cdFolder_) / name);
}

bool TConnections::BindCatalogue(const std::string& catalogNo) {
  // A name IsPlainName rejects is never joined to the CD folder; the catalogue connection gets an
  // empty path instead.
  if (!platform::IsPlainName(CatalogueFolderName(catalogNo))) return db::SetDatabasePath(catalogDB_, {});
  return db::SetDatabasePath(catalogDB_, CatalogueFolder(catalogNo));
}

}  // namespace tarvo
