// The viewer's database connections and the register of imported CDs.
//
//   CatalogDB  the open catalogue, read-only: the CD folder, then the catalogue number with every
//              blank as "_"
//   RootDB     the open CD, read-only: the folder DataPaths names for the CD identifier
//   LocalDB    LocalPath, read/write: bound once at start and kept
//   ExtDB      the optional external database, named when "External" is "1"
//
// Every change of folder goes through db::SetDatabasePath; tables are opened per operation, so
// re-binding a connection re-points every table of it. Questions and messages go through the
// prompter in the interface language.
#pragma once

#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "viewer/startup/extdb.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {

class TConnections {
public:
  // `notes` collects problems that are not messages for the user (a database error while
  // reading the register, a missing local folder).
  TConnections(const TAppEnv& env, std::vector<std::string>& notes);
  TConnections(const TConnections&) = delete;
  TConnections& operator=(const TConnections&) = delete;

  db::Database& CatalogDB() { return catalogDB_; }
  const db::Database& CatalogDB() const { return catalogDB_; }
  db::Database& RootDB() { return rootDB_; }
  const db::Database& RootDB() const { return rootDB_; }
  db::Database& LocalDB() { return localDB_; }
  const db::Database& LocalDB() const { return localDB_; }
  TExtDB& ExtDB() { return extDB_; }
  const TExtDB& ExtDB() const { return extDB_; }

  bool HomeMarket() const { return env_.SIMUKE == db::kHomeMarket; }
  db::Market Market() const { return HomeMarket() ? db::Market::Home : db::Market::Other; }

  // Closes every connection, binds LocalDB to LocalPath (creating the local tables that are
  // missing), chooses the index names of the market and names the external database.
  void Prepare();
  // Shows "CD not imported. Please import CD." when the local CD register is empty, else
  // "Please import A1 CD." when A1 is not registered. Start-up goes on either way.
  void CheckRegister();
  // Records whether the licence-plate table and the customer table hold any record.
  void CheckCustomerTables();
  bool HasLicensePlates() const { return hasPlates_; }
  bool HasCustomers() const { return hasCustomers_; }

  // Index names of the local registers, by market: the home market's secondary indexes, else
  // the primary index ("PK") of each.
  const std::string& CatIndex() const { return catIndex_; }
  const std::string& VctIndex() const { return vctIndex_; }
  const std::string& KctIndex() const { return kctIndex_; }
  const std::string& ChrIndex() const { return chrIndex_; }

  // Makes `id` the current CD: finds its folder in DataPaths ("Cannot find %s path" when there
  // is none and the identifier is not empty), checks "BTCEVER.DAT" there against the register
  // ("Incorrect CD version", "Please insert %s CD": OK tries again, Cancel gives false) and
  // binds RootDB.
  bool OpenCD(const std::string& id);
  // Binds RootDB to the folder DataPaths names for `id` without reading the CD's identification
  // file: the caller names the CD (the command line). The version comes from the register.
  // false when DataPaths has no folder for it or the folder is missing.
  bool BindCD(const std::string& id);
  // Binds CatalogDB to the folder of a catalogue of the current CD. A catalogue number comes from
  // the tables: one whose folder name is not a single plain name ("..", a separator) binds
  // nothing (CatalogDB is closed) and gives false, as a missing folder does.
  bool BindCatalogue(const std::string& catalogNo);
  // The folder of a catalogue of the current CD (an existing folder is matched without regard
  // to case).
  std::filesystem::path CatalogueFolder(const std::string& catalogNo) const;

  const std::string& CdFolder() const { return cdFolder_; }
  const std::string& CdId() const { return cdId_; }
  // XC26CVER of the current CD ("BTCEVER.DAT" when opened by OpenCD, else the register).
  const std::string& CdVersion() const { return cdVersion_; }
  // The registered version of a CD: by steering side, kind and number; in the home market also
  // by kind and number alone; a record without a side stands for either side. Empty when the
  // CD is not registered.
  std::string InstalledCdVersion(const std::string& side, const std::string& kind, const std::string& number) const;

private:
  const TAppEnv& env_;
  std::vector<std::string>& notes_;
  db::Database catalogDB_{"CatalogDB", db::Access::ReadOnly};
  db::Database rootDB_{"RootDB", db::Access::ReadOnly};
  db::Database localDB_{"LocalDB", db::Access::ReadWrite};
  TExtDB extDB_;
  std::string cdFolder_, cdId_, cdVersion_;
  bool hasPlates_ = false, hasCustomers_ = false;
  std::string catIndex_ = db::idx::BTCECAT_2ND, vctIndex_ = db::idx::VDS, kctIndex_ = db::idx::XC26AKAR,
              chrIndex_ = db::idx::FLCHR;
};

}  // namespace tarvo
