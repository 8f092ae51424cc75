// tarvo settings set / settings lists, run in this process on a settings file in a scratch
// Windows directory.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sstream>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/runcli.h"
#include "support/env.h"
#include "support/files.h"
#include "support/names.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

using Output = test::CliOutput;
using test::RunCli;

// Points InstallPath at the lists written under win_/install. The file holds keys the settings
// dialog edits and keys it does not (BkupDir, PaperSize), so tests can see which ones a set
// rewrites.
class SettingsCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // Country and language values are checked against these lists; for example Country=XX fails
    // because only GB and JP are listed, and Language1=9 fails because only 1 and 2 are.
    test::WriteFile(win_ / "install" / "BTCEDST.DAT", "GB=United Kingdom\r\nJP=Japan\r\n");
    test::WriteFile(win_ / "install" / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041\r\n");
    ini_.Set("ExecEnv", "InstallPath", (win_ / "install").string());
    ini_.Set("ExecEnv", "BkupDir", "/backup");
    // The market code decides which linkage kinds are offered: under ABC the lists test sees only
    // DMS, and under TJB the kinds change.
    ini_.Set("Locale", "SIMUKE", "ABC");
    ini_.Set("Locale", "Country", "GB");
    ini_.Set("Locale", "Language1", "1");
    ini_.Set("Locale", "Language2", "2");
    ini_.Set("Tax", "SignificantFigure", "2");
    ini_.Set("Option", "PaperSize", "11");
    ini_.Write(win_.Ini());
  }
  std::string Key(std::string_view section, std::string_view key) const {
    return platform::GetProfileString(win_.Ini(), section, key, "<none>");
  }

  test::TempWinDir win_;
  test::SettingsFile ini_;
};

// One table row per run of "settings set": its arguments, the exit code expected and the start of
// standard error.
struct SetCase {
  const char* name;
  std::vector<std::string> args;  // after "settings set"
  int code;
  // An empty err matches any standard error, since every string starts with the empty string.
  std::string err;  // what standard error starts with
};

// Several rows carry more than one bad value, and only the start of standard error is compared, so
// these rows fix which check reports first. For example, UnknownCountry also has a bad Language1
// but must report Country. With Country=JP, the bad tax rate and significant figure are accepted.
const SetCase kSetCases[] = {
    {"Valid", {"Tax1Flag=1", "Tax1Rate=8.5"}, cli::kOk, ""},
    {"UnknownCountry", {"Country=XX", "Language1=9"}, cli::kFailed, "Please input Country.\n"},
    {"UnknownFirstLanguage", {"Language1=9", "Language2=9"}, cli::kFailed, "Please input First Language.\n"},
    {"NoSecondLanguage",
     {"Language2=", "Tax1Flag=1", "Tax1Rate=x"},
     cli::kFailed,
     "Please input Secondary Language.\n"},
    {"BadRate", {"Tax1Flag=1", "Tax1Rate=101", "SignificantFigure=x"}, cli::kFailed, "Please input Tax1.\n"},
    {"BadSecondRate", {"Tax2Flag=1", "Tax2Rate=1..2", "SignificantFigure=x"}, cli::kFailed, "Please input Tax2.\n"},
    {"BadFigure", {"SignificantFigure=12"}, cli::kFailed, "Please input Significant Figure.\n"},
    {"JapanJunk", {"Country=JP", "Tax1Flag=1", "Tax1Rate=x", "SignificantFigure=x"}, cli::kOk, ""},
    {"UnknownKey", {"Group=B"}, cli::kUsage, "tarvo settings set: 'Group' is not a key of the settings dialog"},
    {"NotKeyValue", {"Country"}, cli::kUsage, "tarvo settings set: 'Country' is not KEY=VALUE"},
    {"FlagValue", {"Tax1Flag=Y"}, cli::kUsage, "tarvo settings set: the value of Tax1Flag must be 1 or 0"},
    {"RoundingValue", {"Rounding=3"}, cli::kUsage, "tarvo settings set: the value of Rounding must be 0, 1 or 2"},
    {"HomeKindOverseas", {"Renkei=HIT"}, cli::kUsage, "tarvo settings set: the value of Renkei must be DMS or SGL"},
    {"NoOperand", {}, cli::kUsage, "tarvo settings set:"},
};

// Combines the fixture's files with the table rows as test parameters.
class SettingsSet : public SettingsCommand, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SettingsSet, ChecksAsTheDialog) {
  // Snapshot of the file before the run; any non-OK exit must leave it byte for byte unchanged.
  const std::string before = test::ReadFile(win_.Ini());
  std::vector<std::string> args{"settings", "set"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Output o = RunCli(args);
  EXPECT_EQ(o.code, GetParam().code) << o.err;
  EXPECT_TRUE(o.err.starts_with(GetParam().err)) << o.err;
  if (o.code != cli::kOk) EXPECT_EQ(test::ReadFile(win_.Ini()), before) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSet, ::testing::ValuesIn(kSetCases), test::CaseName);

// Also passes --json, whose output is checked at the end.
TEST_F(SettingsCommand, SetWritesTheDialogsKeysOnly) {
  // Another program changed keys after the command's start would have read them: the command
  // reads at its start, so this stands for keys it does not edit.
  const Output o = RunCli({"settings", "set", "Tax1Flag=1", "Tax1Rate=8.5", "Renkei=DMS", "Rounding=1", "--json"});
  ASSERT_EQ(o.code, cli::kOk) << o.err;
  EXPECT_EQ(Key("Tax", "Tax1Flag"), "1");
  EXPECT_EQ(Key("Tax", "Tax1Rate"), "8.5");
  EXPECT_EQ(Key("Tax", "Rounding"), "1");
  EXPECT_EQ(Key("Option", "Renkei"), "DMS");
  // Hiseibi was not passed but is written with N, so the command writes dialog keys it was not
  // given as well.
  EXPECT_EQ(Key("Option", "Hiseibi"), "N");
  // Keys the dialog does not edit are not written.
  for (const char* key : {"SavePath", "LocalPath", "CS", "DataPath1", "RLType"})
    EXPECT_EQ(Key("ExecEnv", key), "<none>") << key;
  EXPECT_EQ(Key("ExternalData", "External"), "<none>");
  EXPECT_EQ(Key("ExecEnv", "BkupDir"), "/backup");
  EXPECT_EQ(Key("Option", "PaperSize"), "11");

  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object();
  // Twelve entries come back for four arguments, so the JSON reports more keys than the ones set.
  EXPECT_EQ(json.size(), 12);
  EXPECT_EQ(json.value("Tax1Rate"), QJsonValue("8.5"));
  EXPECT_EQ(json.value("Renkei"), QJsonValue("DMS"));
}

// With --check-only the values are validated and the exit is OK, but nothing is printed or
// written.
TEST_F(SettingsCommand, CheckOnlyWritesNothing) {
  const std::string before = test::ReadFile(win_.Ini());
  const Output o = RunCli({"settings", "set", "Tax1Flag=1", "Tax1Rate=8.5", "--check-only"});
  EXPECT_EQ(o.code, cli::kOk) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(test::ReadFile(win_.Ini()), before);
}

// Runs the lists under three states: market ABC, market TJB, and then without the language list
// file.
TEST_F(SettingsCommand, ListsPerMarket) {
  Output o = RunCli({"settings", "lists", "--json"});
  ASSERT_EQ(o.code, cli::kOk) << o.err;
  QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object();
  EXPECT_EQ(json.value("countries"), (QJsonArray{QJsonObject{{"code", "GB"}, {"name", "United Kingdom"}},
                                                 QJsonObject{{"code", "JP"}, {"name", "Japan"}}}));
  EXPECT_EQ(json.value("languages"), (QJsonArray{QJsonObject{{"number", "1"}, {"name", "English"}},
                                                 QJsonObject{{"number", "2"}, {"name", "Japanese"}}}));
  EXPECT_EQ(json.value("linkageKinds"), QJsonArray{"DMS"});
  EXPECT_EQ(json.value("linkageListShown"), QJsonValue(false));

  // Changes the market on disk between runs; the next run picks up TJB.
  platform::WriteProfileString(win_.Ini(), "Locale", "SIMUKE", "TJB");
  o = RunCli({"settings", "lists"});
  ASSERT_EQ(o.code, cli::kOk) << o.err;
  // The text form is matched with its exact column spacing, so a change to the layout breaks these
  // finds.
  EXPECT_NE(o.out.find("Linkage   EXT"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("Country   JP    Japan"), std::string::npos) << o.out;

  std::filesystem::remove(win_ / "install" / "BTCEALA.DAT");
  o = RunCli({"settings", "lists"});
  EXPECT_EQ(o.code, cli::kFailed);
  // A missing language list is a failure, not a usage error, and the error text begins with the
  // file message.
  EXPECT_TRUE(o.err.starts_with("Cannot open file")) << o.err;
}

// Under TJB, HIT and SGL are accepted and DMS is a usage error, which is the reverse of the ABC
// market in the table.
TEST_F(SettingsCommand, HomeMarketKinds) {
  platform::WriteProfileString(win_.Ini(), "Locale", "SIMUKE", "TJB");
  platform::WriteProfileString(win_.Ini(), "Option", "Renkei", "MBS");
  ASSERT_EQ(RunCli({"settings", "set", "Renkei=HIT"}).code, cli::kOk);
  EXPECT_EQ(Key("Option", "Renkei"), "HIT");
  EXPECT_EQ(RunCli({"settings", "set", "Renkei=DMS"}).code, cli::kUsage);
  ASSERT_EQ(RunCli({"settings", "set", "Renkei=SGL"}).code, cli::kOk);
  EXPECT_EQ(Key("Option", "Renkei"), "SGL");
}

// A bare "settings" prints the file's contents (BkupDir appears as a line), --help on set exits
// OK, and an unknown subcommand is a usage error.
TEST_F(SettingsCommand, PlainSettingsStillPrints) {
  const Output o = RunCli({"settings"});
  EXPECT_EQ(o.code, cli::kOk) << o.err;
  EXPECT_NE(o.out.find("\nBkupDir=/backup\n"), std::string::npos) << o.out;
  EXPECT_EQ(RunCli({"settings", "set", "--help"}).code, cli::kOk);
  EXPECT_EQ(RunCli({"settings", "bogus"}).code, cli::kUsage);
}

}  // namespace
}  // namespace tarvo
