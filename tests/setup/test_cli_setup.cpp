// tarvo setup init / first / save, run in this process on a scratch installation.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <string>

#include "db/table.h"
#include "platform/profile.h"
#include "support/env.h"
#include "support/files.h"
#include "support/runcli.h"
#include "support/scratch.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::RunCli;

class SetupCommands : public ::testing::Test {
protected:
  std::string Key(const char* section, const char* key) {
    return platform::GetProfileString(win_.Ini(), section, key, "");
  }
  // The version file's lines end in CRLF. The first character of id and the rest are split into
  // two fields, so 'A1' gives A and 1.
  void WriteCd(const std::string& id) {
    test::WriteFile(cds_ / id / "BTCEVER.DAT", "XC26RLKB=R\r\nXC26GHKB=" + id.substr(0, 1) + "\r\nXC26ECDV=" +
                                                   id.substr(1) + "\r\nXC26CVER=01\r\nMKMONTH=200401\r\n");
  }
  test::TempWinDir win_;
  test::ScratchDir dir_{"setupcli"};
  // Members initialise in declaration order, and cds_ needs dir_ while drives_ needs cds_.
  // TARVO_CD_DRIVES lists both CD folders joined by ':'.
  fs::path cds_ = dir_ / "cds";
  test::ScopedEnv drives_{"TARVO_CD_DRIVES", (cds_ / "A1").string() + ":" + (cds_ / "A2").string()};
};

// init, first and save share one settings file, so each step builds on the keys the step before
// wrote. init records InstallPath and copies from A1, and first in server mode sets a data path
// per CD. save refuses to run until a country is given.
TEST_F(SetupCommands, InitFirstAndSaveMakeAnInstallation) {
  WriteCd("A1");
  WriteCd("A2");
  test::WriteFile(cds_ / "A1" / "HDDATA" / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041\r\n");
  test::WriteFile(cds_ / "A1" / "HDDATA" / "BTCEDST.DAT", "GB=United Kingdom\r\n");

  auto r = RunCli({"setup", "init", "--install", (dir_ / "EPC").string(), "--market", "EUR"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Key("ExecEnv", "InstallPath"), (dir_ / "EPC").string());
  EXPECT_TRUE(fs::exists(dir_ / "EPC" / "BTCEALA.DAT"));
  EXPECT_TRUE(db::findTableFile(dir_ / "EPC" / "Local", "BTCEVER"));

  r = RunCli({"setup", "first", "--server", "--folder", (dir_ / "data").string(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject first = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(first["cs"].toString(), "S");
  EXPECT_EQ(first["dataPaths"].toArray().size(), 2);
  EXPECT_EQ(Key("ExecEnv", "DataPath2"), "A2," + (dir_ / "data" / "A2").string());

  // The country is not set yet: the check says so, nothing is saved.
  r = RunCli({"setup", "save", "Language1=1", "Language2=2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Please input Country."), std::string::npos) << r.err;

  // --dry-run prints the result as JSON but must not create the data folder.
  r = RunCli({"setup", "save", "--dry-run", "Country=GB", "Language1=1", "Language2=2", "--row", "2:", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["dataPaths"].toArray().size(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "data"));

  r = RunCli({"setup", "save", "Country=GB", "Language1=1", "Language2=2", "--paper-size", "Letter", "--row",
              "3:B1=" + (dir_ / "b1").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Key("Locale", "Country"), "GB");
  EXPECT_EQ(Key("Option", "PaperSize"), "1");
  EXPECT_EQ(Key("ExecEnv", "DataPath3"), "B1," + (dir_ / "b1").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "data" / "A1"));
  EXPECT_TRUE(fs::is_directory(dir_ / "b1"));
}

TEST_F(SetupCommands, UsageErrors) {
  // Argument errors give exit code 2. An empty --folder passes parsing but fails the check with
  // code 1 and the folder message.
  EXPECT_EQ(RunCli({"setup", "init"}).code, 2);
  EXPECT_EQ(RunCli({"setup", "first", "--folder", "x"}).code, 2);
  EXPECT_EQ(RunCli({"setup", "first", "--server", "--client", "--folder", "x"}).code, 2);
  EXPECT_EQ(RunCli({"setup", "save", "--kind", "X"}).code, 2);
  EXPECT_EQ(RunCli({"setup", "save", "--row", "11:A1=/x"}).code, 2);
  EXPECT_EQ(RunCli({"setup", "save", "--paper-size", "A0"}).code, 2);
  const auto r = RunCli({"setup", "first", "--server", "--folder", ""});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Select folder where EPC data files reside"), std::string::npos);
}

}  // namespace
}  // namespace tarvo
