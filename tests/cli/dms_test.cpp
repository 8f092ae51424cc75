// tarvo dms, run in this process on the local folder of a scratch Windows directory.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/env.h"
#include "support/runcli.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Output = test::CliOutput;
using test::RunCli;

// On output that is not JSON this gives a null document, and the expectations fail on empty
// values.
QJsonDocument Json(const Output& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)); }

class DmsCommand : public ::testing::Test {
protected:
  // Before each test, writes LocalPath and SIMUKE to the settings file and creates the empty local
  // folder; the format tables are only made by the first command.
  void SetUp() override {
    test::SettingsFile ini;
    ini.Set("ExecEnv", "LocalPath", local_.string());
    ini.Set("Locale", "SIMUKE", "TJB");
    ini.Write(win_.Ini());
    fs::create_directories(local_);
  }

  test::TempWinDir win_;
  // Initialised from win_, which works only because win_ is declared above this member.
  fs::path local_ = win_ / "local";
};

TEST_F(DmsCommand, AddListExportImportShowDelete) {
  // The format tables are made on first use.
  const Output add = RunCli({"dms", "add", "ORDERS", "--type", "0"});
  EXPECT_EQ(add.code, cli::kOk) << add.err;
  EXPECT_EQ(add.out, "Added linkage 1: ORDERS\n");
  const Output keys = RunCli({"dms", "add", "KEYS", "--type", "1", "--disabled", "--json"});
  ASSERT_EQ(keys.code, cli::kOk) << keys.err;
  EXPECT_EQ(Json(keys).object()["no"].toInt(), 2);
  EXPECT_EQ(Json(keys).object()["delimiter"].toString(), "\t");
  EXPECT_FALSE(Json(keys).object()["enabled"].toBool());
  // MENU (type C) takes number 3, so the import below gets 4 even though list leaves the
  // menu-pricing format out. Type 0 gets a comma delimiter and type 1 a tab.
  ASSERT_EQ(RunCli({"dms", "add", "MENU", "--type", "C"}).code, cli::kOk);

  const Output list = RunCli({"dms", "list", "--json"});
  ASSERT_EQ(list.code, cli::kOk) << list.err;
  const QJsonArray formats = Json(list).array();
  ASSERT_EQ(formats.size(), 2) << list.out;  // the menu-pricing format is not listed
  EXPECT_EQ(formats[0].toObject()["name"].toString(), "ORDERS");
  EXPECT_EQ(formats[0].toObject()["delimiter"].toString(), ",");
  EXPECT_EQ(formats[1].toObject()["typeName"].toString(), "Keyboard Interface");
  const Output menu = RunCli({"dms", "list", "--menu"});
  EXPECT_NE(menu.out.find("MENU"), std::string::npos) << menu.out;
  EXPECT_EQ(menu.out.find("ORDERS"), std::string::npos) << menu.out;

  const fs::path file = win_ / "orders.txt";
  // Exporting linkage 1 and importing the file adds a new linkage under the same name, number 4.
  // Showing it gives no files and no items, since ORDERS had none.
  const Output exported = RunCli({"dms", "export", "1", file.string()});
  ASSERT_EQ(exported.code, cli::kOk) << exported.err;
  const Output imported = RunCli({"dms", "import", file.string(), "--json"});
  ASSERT_EQ(imported.code, cli::kOk) << imported.err;
  EXPECT_EQ(Json(imported).object()["no"].toInt(), 4);
  EXPECT_EQ(Json(imported).object()["name"].toString(), "ORDERS");

  const Output show = RunCli({"dms", "show", "4", "--json"});
  ASSERT_EQ(show.code, cli::kOk) << show.err;
  EXPECT_TRUE(Json(show).object()["files"].toArray().isEmpty());
  EXPECT_TRUE(Json(show).object()["items"].toArray().isEmpty());

  // Update: what is not given stays; a keyboard format without its window cannot be enabled.
  const Output renamed = RunCli({"dms", "update", "1", "--name", "CSV", "--json"});
  ASSERT_EQ(renamed.code, cli::kOk) << renamed.err;
  EXPECT_EQ(Json(renamed).object()["name"].toString(), "CSV");
  EXPECT_EQ(Json(renamed).object()["type"].toString(), "0");
  EXPECT_TRUE(Json(renamed).object()["enabled"].toBool());
  // Moving format 1 to type 1 fails for lack of a window name. Type 2 with --disabled succeeds and
  // switches the delimiter to tab.
  const Output keyboard = RunCli({"dms", "update", "1", "--type", "1"});
  EXPECT_EQ(keyboard.code, cli::kFailed);
  EXPECT_EQ(keyboard.err, "tarvo dms update: Please input 'Window Name'\n");
  const Output clip = RunCli({"dms", "update", "1", "--type", "2", "--disabled", "--json"});
  ASSERT_EQ(clip.code, cli::kOk) << clip.err;
  EXPECT_EQ(Json(clip).object()["delimiter"].toString(), "\t") << "the layout of the new type";
  EXPECT_FALSE(Json(clip).object()["enabled"].toBool());

  EXPECT_EQ(RunCli({"dms", "delete", "4"}).code, cli::kOk);
  // The second delete of number 4 fails and names the number.
  const Output again = RunCli({"dms", "delete", "4"});
  EXPECT_EQ(again.code, cli::kFailed);
  EXPECT_EQ(again.err, "tarvo dms delete: There is no linkage number 4.\n");
}

struct Failure {
  std::vector<std::string> args;
  int code;
  // Compared as a prefix of stderr, so only the opening of the message is fixed.
  const char* err;  // the start of what is said
};

class DmsCommandFailures : public DmsCommand, public ::testing::WithParamInterface<Failure> {};

TEST_P(DmsCommandFailures, SayWhy) {
  // Two records in one file; the import accepts exactly one.
  std::ofstream(win_ / "bad.txt") << "11\tX\t0\t1\t\t2C\t80\t1\t\t0\r\n11\tY\t0\t1\t\t2C\t80\t1\t\t0\r\n";
  std::vector<std::string> args = GetParam().args;
  // "BAD" is replaced by the real path, which is only known once the fixture's scratch directory
  // exists.
  for (std::string& a : args)
    if (a == "BAD") a = (win_ / "bad.txt").string();
  const Output o = RunCli(args);
  EXPECT_EQ(o.code, GetParam().code) << o.err;
  EXPECT_EQ(o.err.rfind(GetParam().err, 0), 0u) << o.err;
  // Each case gets a fresh fixture, so an empty list shows the failing command added nothing.
  EXPECT_EQ(RunCli({"dms", "list", "--json"}).out, "[\n]\n") << "nothing was added";
}

// Blank name and unknown type are failures. A missing --type and the number 0 are usage errors, as
// is shown by their kUsage codes. Exporting from an empty register fails, and so does importing
// the two-record file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DmsCommandFailures,
    ::testing::Values(
        Failure{{"dms", "add", " ", "--type", "0"}, cli::kFailed, "tarvo dms add: Please input 'Linkage Name'"},
        Failure{{"dms", "add", "X", "--type", "7"}, cli::kFailed, "tarvo dms add: Please select Linkage Type"},
        Failure{{"dms", "add", "X"}, cli::kUsage, "tarvo dms add: --type is required"},
        Failure{{"dms", "show", "0"}, cli::kUsage, "tarvo dms show: \"0\" is not a linkage number"},
        Failure{{"dms", "export", "1", "out.txt"}, cli::kFailed, "tarvo dms export: There is no linkage number 1."},
        Failure{{"dms", "import", "BAD"}, cli::kFailed, "tarvo dms import: The file must hold exactly one"}));

}  // namespace
}  // namespace tarvo
