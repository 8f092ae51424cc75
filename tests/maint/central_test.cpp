// The central module on the private PostgreSQL server of the test command (TARVO_TEST_PG_SERVICE
// names its connection service); the cases that need the server are skipped without it. Each case
// works in a schema of its own, dropped at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "db/pg.h"
#include "db/schema_central.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule2.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo::maint {
namespace {

std::string TestService() {
  const char* s = std::getenv("TARVO_TEST_PG_SERVICE");
  return s ? s : "";
}

std::string FreshSchema() {
  static std::atomic<int> n = 0;
  return "tarvo_t" + std::to_string(getpid()) + "_" + std::to_string(n++);
}

// "CATMAINT.INI" in central mode with the given "REMOTE" keys, the common and the central module.
class CentralInstallation {
public:
  explicit CentralInstallation(test::SettingsFile::Keys remote) : dir_("central") {
    test::SettingsFile{{"SETUP", {{"DB", "REMOTE"}}}, {"REMOTE", std::move(remote)}}.Write(dir_ / "CATMAINT.INI");
    env_ = std::make_unique<TAppEnv>(AppProgram::Maint, dir_ / "TRVEPC.INI");
    common_ = std::make_unique<TDataModule1>(*env_, MaintSettings::Load(dir_ / "CATMAINT.INI"));
    central_ = std::make_unique<TDataModule2>(*common_);
  }
  TDataModule2& Central() { return *central_; }
  test::PromptScript& Prompts() { return *prompts_; }

private:
  test::ScratchDir dir_;
  test::ScopedScript prompts_;
  std::unique_ptr<TAppEnv> env_;
  std::unique_ptr<TDataModule1> common_;
  std::unique_ptr<TDataModule2> central_;
};

// ---- the connection keys, read in the order SCM, DSN, UID, PWD: the first missing one is the one box

struct KeysCase {
  const char* name;
  test::SettingsFile::Keys keys;
  std::string message;  // the one box shown
};

class CentralKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(CentralKeys, FirstMissingKeyIsTheOneMessage) {
  CentralInstallation inst(GetParam().keys);
  EXPECT_FALSE(inst.Central().Open());
  EXPECT_FALSE(inst.Central().IsOpen());
  EXPECT_EQ(inst.Prompts().Texts(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(inst.Central().LastError(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CentralKeys,
    ::testing::Values(
        KeysCase{"None", {}, "Failed to obtain schema name."},
        KeysCase{"PasswordOnly", {{"PWD", "x"}, {"UID", "u"}, {"DSN", "d"}}, "Failed to obtain schema name."},
        KeysCase{
            "EmptySchema", {{"SCM", ""}, {"DSN", "d"}, {"UID", "u"}, {"PWD", "x"}}, "Failed to obtain schema name."},
        KeysCase{"SchemaOnly", {{"SCM", "tarvo"}}, "Failed to obtain data set name."},
        KeysCase{"NoUser", {{"SCM", "tarvo"}, {"DSN", "d"}, {"PWD", "x"}}, "Failed to obtain User ID."},
        KeysCase{"NoPassword", {{"SCM", "tarvo"}, {"DSN", "d"}, {"UID", "u"}}, "Failed to obtain Password."},
        // the schema name goes into statements: anything but a plain name is refused before connecting
        KeysCase{"SchemaNotPlain",
                 {{"SCM", "tarvo; drop table x"}, {"DSN", "d"}, {"UID", "u"}, {"PWD", "x"}},
                 "The schema name \"tarvo; drop table x\" is not a plain name (letters, digits and \"_\")."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CentralConnection, UnknownServiceSaysWhyWithOneMessage) {
  CentralInstallation inst({{"SCM", "tarvo"}, {"DSN", "tarvo_no_such_service"}, {"UID", "u"}, {"PWD", "x"}});
  EXPECT_FALSE(inst.Central().Open());
  ASSERT_EQ(inst.Prompts().Texts().size(), 1u);
  EXPECT_TRUE(inst.Prompts().Texts()[0].starts_with("Failed to connect to the central database: "))
      << inst.Prompts().Texts()[0];
  EXPECT_NE(inst.Prompts().Texts()[0].find("tarvo_no_such_service"), std::string::npos);
}

// ---- on the server

class CentralServer : public ::testing::Test {
protected:
  void SetUp() override {
    if (TestService().empty()) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
    schema_ = FreshSchema();
  }
  void TearDown() override {
    if (schema_.empty()) return;
    db::pg::Connection c;
    std::string error;
    if (c.Open({{"service", TestService()}}, error)) c.Exec("drop schema if exists " + schema_ + " cascade", error);
  }
  // The central module on the test server; the data-set name as a service or a connection string.
  std::unique_ptr<CentralInstallation> Install(bool asConnectionString = false) {
    const std::string dsn = asConnectionString ? "service=" + TestService() + " connect_timeout=5" : TestService();
    return std::make_unique<CentralInstallation>(
        test::SettingsFile::Keys{{"SCM", Upper()}, {"DSN", dsn}, {"UID", "tarvo"}, {"PWD", "unused"}});
  }
  // The schema as the settings name it: in capitals, which fold to the same unquoted name.
  std::string Upper() const {
    std::string u = schema_;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }
  std::vector<std::string> AllMissing() const {
    std::vector<std::string> lines;
    for (const auto& t : db::centralTableDefs()) lines.push_back("Table " + t.name + " does not exist.");
    return lines;
  }
  std::string schema_;
};

TEST_F(CentralServer, ConnectsByServiceOrConnectionStringWithoutAMessage) {
  for (bool connString : {false, true}) {
    auto inst = Install(connString);
    EXPECT_TRUE(inst->Central().Open(false)) << inst->Central().LastError();
    EXPECT_EQ(inst->Central().SchemaPrefix(), Upper() + ".");
    EXPECT_NE(inst->Central().ServerVersion().find("PostgreSQL"), std::string::npos);
    EXPECT_TRUE(inst->Prompts().Texts().empty());
  }
}

TEST_F(CentralServer, WithoutTheTablesTheLanguageQueryFailsWithTheDatabaseText) {
  auto inst = Install();
  EXPECT_FALSE(inst->Central().Open());
  EXPECT_FALSE(inst->Central().IsOpen());
  ASSERT_EQ(inst->Prompts().Texts().size(), 1u);
  EXPECT_TRUE(inst->Prompts().Texts()[0].starts_with("Central database error: ")) << inst->Prompts().Texts()[0];
  EXPECT_NE(inst->Prompts().Texts()[0].find("btceala"), std::string::npos) << inst->Prompts().Texts()[0];
}

TEST_F(CentralServer, CreateThenCheckAgreesAndPrefixedAndBareNamesResolveAlike) {
  auto inst = Install();
  auto& central = inst->Central();
  EXPECT_EQ(central.CheckSchema(), AllMissing());

  std::vector<std::string> created;
  ASSERT_TRUE(central.CreateSchema(&created)) << central.LastError();
  std::vector<std::string> all;
  for (const auto& t : db::centralTableDefs()) all.push_back(t.name);
  EXPECT_EQ(created, all);
  EXPECT_EQ(central.CheckSchema(), std::vector<std::string>{});
  ASSERT_TRUE(central.CreateSchema(&created));
  EXPECT_TRUE(created.empty());  // a second run leaves the tables as they are

  // The key holds; prefixed and bare names reach the same table.
  std::string error;
  auto& c = central.Connection();
  ASSERT_TRUE(c.Exec("insert into " + central.SchemaPrefix() + "BTCEPRC values ($1, 1200, 'A', null)", {"Ünicode-12"},
                     nullptr, error))
      << error;
  EXPECT_FALSE(c.Exec("insert into BTCEPRC values ($1, 5, null, null)", {"Ünicode-12"}, nullptr, error));
  db::pg::Rows rows;
  ASSERT_TRUE(c.Exec("select XC26PN12, XC26HNKK from BTCEPRC", {}, &rows, error)) << error;
  EXPECT_EQ(rows, (db::pg::Rows{{"Ünicode-12", "1200"}}));
  // A text longer than its width is refused, not cut (width counts characters).
  EXPECT_FALSE(c.Exec("insert into BTCEPRC values ($1, 1, null, null)", {"1234567890123"}, nullptr, error));

  // Now the language query runs.
  ASSERT_TRUE(
      c.Exec("insert into BTCEALA values ('1', 'English', 'ISO-8859-1', 'Arial', '0', 9), "
             "('5', 'Japanese', 'SHIFT_JIS', 'MS Gothic', '128', 9)",
             error))
      << error;
  central.Close();
  ASSERT_TRUE(central.Open()) << central.LastError();
  EXPECT_EQ(central.Languages().size(), 2u);
  EXPECT_EQ(central.CharsetOf("5"), "SHIFT_JIS");
  EXPECT_EQ(central.CharsetOf("7"), "");
  EXPECT_TRUE(inst->Prompts().Texts().empty());
}

TEST_F(CentralServer, CheckReportsAMissingTableAnotherTypeAnExtraColumnAndAnotherKey) {
  auto inst = Install();
  auto& central = inst->Central();
  ASSERT_TRUE(central.CreateSchema());
  std::string error;
  auto& c = central.Connection();
  for (const char* sql :
       {"drop table BTCEUSR", "alter table BTCEPRC alter column XC26HNKK type numeric(12,2)",
        "alter table BTCEALA add column XC26NOTE varchar(10)", "alter table BTCEDST drop constraint BTCEDST_PK",
        "alter table BTCEDST add primary key (XC26SIMK, XC26EDST)", "alter table BTCEMEC drop column XC26MKNM"})
    ASSERT_TRUE(c.Exec(sql, error)) << sql << ": " << error;
  EXPECT_EQ(central.CheckSchema(),
            (std::vector<std::string>{"Table BTCEMEC has no column XC26MKNM.",
                                      "Column XC26HNKK of table BTCEPRC is numeric(12,2) instead of integer.",
                                      "Table BTCEUSR does not exist.",
                                      "Column XC26NOTE of table BTCEALA is not part of its layout.",
                                      "The key of table BTCEDST is (XC26SIMK, XC26EDST) instead of (XC26EDST)."}));
  // Create adds what is missing and leaves the rest to the administrator.
  std::vector<std::string> created;
  ASSERT_TRUE(central.CreateSchema(&created));
  EXPECT_EQ(created, std::vector<std::string>{"BTCEUSR"});
  EXPECT_EQ(central.CheckSchema()->size(), 4u);
}

}  // namespace
}  // namespace tarvo::maint
