// tarvo maint ..., run in this process on a local folder in a scratch Windows directory.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/env.h"
#include "support/files.h"
#include "support/runcli.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Output = test::CliOutput;
using test::RunCli;

// Parses standard output as one JSON object; output that is not a JSON object gives an empty
// object, so lookups yield undefined values and the count checks fail instead of crashing.
QJsonObject Json(const Output& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object(); }

// Each test starts from the same state: GB settings, a bootstrapped local database under
// win_/local, and three plate rows in BTCENLI.
class MaintCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // The settings name local_ as LocalPath, so the CLI runs below find the database bootstrapped
    // on the next lines.
    WriteSettings("GB");
    fs::create_directories(local_);
    db::bootstrapLocalDatabase(local_, db::Market::Other);
    db::Database d("LocalDB");
    ASSERT_TRUE(d.setPath(local_));
    // The three rows have distinct keys AB0, AB1 and AB2. Tests compare Plates() with 3 to show
    // that a failed run left the table as it was.
    for (int i = 0; i < 3; ++i)
      d.table(db::tbl::BTCENLI).append({{"XC26LCNO", "AB" + std::to_string(i)}, {"XC26EDST", "GB"}, {"XC26EUGR", "D"}});
  }
  // Rewrites both settings files on each call. The catmaint text goes before the [COMMON] section,
  // so a caller can add a section such as [SETUP]. IMPORT_PATH points at win_/drop, where the
  // unattended tests put their CSV.
  void WriteSettings(const std::string& country, const std::string& catmaint = "") {
    test::SettingsFile ini{
        {"ExecEnv", {{"LocalPath", local_.string()}, {"BkupFlg", "Y"}, {"BkupDir", (win_ / "bk").string()}}},
        {"Locale", {{"Country", country}, {"Language1", "1"}, {"SIMUKE", "EUR"}}},
        {"Option", {{"Group", "D"}}}};
    ini.Write(win_.Ini());
    test::WriteFile(win_ / "CATMAINT.INI", catmaint + "[COMMON]\nIMPORT_PATH=" + (win_ / "drop").string() + "\n");
  }
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
  // returning void.
  std::int64_t Plates() const {
    db::Database d("LocalDB", db::Access::ReadOnly);
    EXPECT_TRUE(d.setPath(local_));
    return d.table(db::tbl::BTCENLI).count();
  }

  // Declared before local_ because members are initialised in declaration order and local_ is
  // built from win_.
  test::TempWinDir win_;
  fs::path local_ = win_ / "local";
};

// Exports the table and imports the same file back. The import reports 3 added, yet the table
// still holds 3 rows afterwards.
TEST_F(MaintCommand, ExportsAndImportsBackWithCountsAndLog) {
  const Output exported = RunCli({"maint", "export", "NLI", (win_ / "PLATES.CSV").string(), "--json"});
  ASSERT_EQ(exported.code, cli::kOk) << exported.err;
  EXPECT_EQ(Json(exported)["files"].toArray().size(), 1);
  EXPECT_TRUE(fs::exists(win_ / "PLATES.CSV"));

  const Output imported = RunCli({"maint", "import", "NLI", (win_ / "PLATES.CSV").string(), "--json"});
  ASSERT_EQ(imported.code, cli::kOk) << imported.err << imported.out;
  EXPECT_EQ(Json(imported)["added"].toInt(), 3);
  EXPECT_EQ(Json(imported)["result"].toString(), "done");
  EXPECT_TRUE(fs::exists(local_ / "LOG" / "BTCENLI.log"));
  EXPECT_TRUE(fs::exists(win_ / "bk" / "BTCENLI.DB"));  // backed up first
  EXPECT_EQ(Plates(), 3);
}

TEST_F(MaintCommand, UnattendedRunEndsWithItsExitCode) {
  fs::create_directories(win_ / "drop");
  test::WriteFile(win_ / "drop" / "BTCENLI.CSV",
                  "XC26LCNO,XC26EDST,VIN,XC26EUGR\r\nNEW,GB,,D\r\nTOOLONGTOOLONGTOOLONG1,GB,,D\r\n");
  const Output bad = RunCli({"maint", "unattended", "B"});
  EXPECT_EQ(bad.code, cli::kFailed);
  EXPECT_EQ(Plates(), 3);  // the bad line left the table as it was
  const std::string log = test::ReadFile(local_ / "LOG" / "BTCE_D.log");
  EXPECT_NE(log.find("ERROR:Error occurred when reading line 3."), std::string::npos) << log;

  test::WriteFile(win_ / "drop" / "BTCENLI.CSV", "XC26LCNO,XC26EDST,VIN,XC26EUGR\r\nNEW,GB,,D\r\n");
  EXPECT_EQ(RunCli({"maint", "unattended", "B"}).code, cli::kOk);
  // After a clean run the table holds only the file's single row, so a successful unattended
  // import replaces the three seeded rows.
  EXPECT_EQ(Plates(), 1);
}

// An empty Country makes the run fail before any log file for mode A is created.
TEST_F(MaintCommand, MissingCountryEndsTheUnattendedRunBeforeTouchingData) {
  WriteSettings("");
  fs::create_directories(win_ / "drop");
  test::WriteFile(win_ / "drop" / "BTCENLI.CSV", "XC26LCNO,XC26EDST,VIN,XC26EUGR\r\nNEW,GB,,D\r\n");
  const Output o = RunCli({"maint", "unattended", "A"});
  EXPECT_EQ(o.code, cli::kFailed);
  EXPECT_NE(o.err.find("Failed to obtain country."), std::string::npos) << o.err;
  EXPECT_EQ(Plates(), 3);
  EXPECT_FALSE(fs::exists(local_ / "LOG" / "BTCE_A.log"));
}

TEST_F(MaintCommand, CentralModeRefusesTheLocalData) {
  WriteSettings("GB", "[SETUP]\nDB=remote\n");
  // Checks only that the JSON text contains the quoted word central somewhere.
  EXPECT_EQ(RunCli({"maint", "info", "--json"}).out.find("\"central\"") != std::string::npos, true);
  EXPECT_EQ(RunCli({"maint", "pack", "NLI"}).code, cli::kFailed);
}

// Each call must be rejected as a usage error: an unknown table name, a mode letter other than A
// or B, a field assignment numbered 99, and an unknown setup key.
TEST_F(MaintCommand, WrongUsage) {
  EXPECT_EQ(RunCli({"maint", "export", "XYZ", "F"}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"maint", "unattended", "C"}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"maint", "export", "NLI", "F", "99=1"}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"maint", "setup", "BTCEXXX=/f"}).code, cli::kUsage);
}

}  // namespace
}  // namespace tarvo
