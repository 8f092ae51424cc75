// tarvo cd scan / plan / import / register, run in this process on a CD set written by the CD
// builder and a local folder in a scratch Windows directory.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>
#include <string>
#include <vector>

#include "mkcd/cdbuilder.h"
#include "support/env.h"
#include "support/runcli.h"
#include "support/scratch.h"
#include "support/settingsfile.h"
#include "viewer/datasetup/tdatacdimport.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Output = test::CliOutput;
using test::RunCli;

// The whole document is returned, since scan and register answer with arrays and the other
// commands with objects.
QJsonDocument Json(const Output& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)); }

class CdCommand : public ::testing::Test {
protected:
  // Each test builds a fresh tiny CD set with seed 5 and writes an ini whose DataPath1 maps CD A1
  // to the scratch data/A1 folder.
  void SetUp() override {
    cds_ = test::FreshDir("cd-command-cds");
    cdbuilder::BuildCds({.scale = cdbuilder::Scale::Tiny, .seed = 5}, cds_);
    test::SettingsFile ini;
    ini.Set("ExecEnv", "CS", "S")
        .Set("ExecEnv", "LocalPath", (win_ / "local").string())
        .Set("ExecEnv", "DataPath1", "A1," + (win_ / "data" / "A1").string())
        .Set("Locale", "SIMUKE", "TJB");
    ini.Write(win_.Ini());
    fs::create_directories(win_ / "local");
  }

  test::TempWinDir win_;
  fs::path cds_;
};

TEST_F(CdCommand, ScansPlansImportsAndListsTheRegister) {
  const std::string root = (cds_ / "A1").string();
  // With two roots the test checks the entry second from last. It must be A1, with a null
  // "registered" before any import.
  const Output scan = RunCli({"cd", "scan", "--root", root, "--root", (cds_ / "H1").string(), "--json"});
  ASSERT_EQ(scan.code, cli::kOk) << scan.err;
  const QJsonArray found = Json(scan).array();
  ASSERT_GE(found.size(), 2);
  EXPECT_EQ(found[found.size() - 2].toObject()["id"].toString(), "A1");
  EXPECT_TRUE(found[found.size() - 2].toObject()["registered"].isNull());

  const Output plan = RunCli({"cd", "plan", "A1", "--root", root, "--json"});
  ASSERT_EQ(plan.code, cli::kOk) << plan.err;
  // A CD never imported is planned as a full import.
  EXPECT_EQ(Json(plan).object()["mode"].toString(), "full");

  // --all imports every CD under the given root, which here is only A1.
  const Output import = RunCli({"cd", "import", "--all", "--root", root, "--json"});
  ASSERT_EQ(import.code, cli::kOk) << import.err;
  EXPECT_EQ(Json(import).object()["imported"].toArray(), QJsonArray{"A1"});

  // The same version again: refused without --overwrite, copied again with it.
  const Output again = RunCli({"cd", "import", "A1", "--root", root, "--json"});
  EXPECT_EQ(again.code, cli::kFailed);
  EXPECT_TRUE(Json(again).object()["cancelled"].toBool());
  EXPECT_EQ(Json(again).object()["message"].toString(), "Please insert A1 into CD drive.");
  EXPECT_EQ(RunCli({"cd", "import", "A1", "--root", root, "--overwrite"}).code, cli::kOk);

  // After the imports the register holds the single A1 entry, with the version "03" written by the
  // CD builder.
  const Output reg = RunCli({"cd", "register", "--json"});
  ASSERT_EQ(reg.code, cli::kOk) << reg.err;
  ASSERT_EQ(Json(reg).array().size(), 1);
  EXPECT_EQ(Json(reg).array()[0].toObject()["version"].toString(), "03");
  // The plan's target folder is the one DataPath1 names for A1.
  EXPECT_EQ(Json(plan).object()["folder"].toString().toStdString(), (win_ / "data" / "A1").string());
}

TEST_F(CdCommand, TheSupersessionCdWithItsPasswordFile) {
  const fs::path password = win_ / "password.txt";
  const std::vector<std::string> args = {"cd",   "import", "--root",          (cds_ / "H1").string(), "--supersession",
                                         "--tp", "01",     "--password-file", password.string(),      "--json"};
  // A wrong password fails the import before anything is copied, so no BTCEHIS.DB appears in the
  // local folder.
  std::ofstream(password) << "XXXX\n";
  const Output wrong = RunCli(args);
  EXPECT_EQ(wrong.code, cli::kFailed);
  EXPECT_NE(wrong.err.find("Please input correct TP and password."), std::string::npos);
  EXPECT_FALSE(fs::exists(win_ / "local" / "BTCEHIS.DB"));

  // The password computed for TP "01" is accepted, and a trailing "\r\n" in the file does not stop
  // it.
  std::ofstream(password) << SupersessionPassword("01") << "\r\n";
  const Output right = RunCli(args);
  ASSERT_EQ(right.code, cli::kOk) << right.err;
  EXPECT_EQ(Json(right).object()["imported"].toArray(), QJsonArray{"H1"});
  EXPECT_TRUE(fs::is_regular_file(win_ / "local" / "BTCEHIS.DB"));
}

TEST_F(CdCommand, WrongUsage) {
  // Usage errors: no CD or --all, both overwrite flags, and --supersession without a TP and
  // password file.
  EXPECT_EQ(RunCli({"cd", "import"}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"cd", "import", "A1", "--overwrite", "--no-overwrite"}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"cd", "import", "A1", "--supersession"}).code, cli::kUsage);
  // An unknown CD is a failure, not a usage error, and its message names the CD.
  const Output missing = RunCli({"cd", "plan", "A9", "--root", (cds_ / "A1").string()});
  EXPECT_EQ(missing.code, cli::kFailed);
  EXPECT_NE(missing.err.find("no CD A9"), std::string::npos);
}

}  // namespace
}  // namespace tarvo
