// The central module on the private PostgreSQL server of the test command (TARVO_TEST_PG_SERVICE
// names its connection service); the cases that need the server are skipped without it. Each case
// works in a schema of its own, dropped at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "db/pg.h"
#include "db/schema_central.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule2.h"
#include "localdata_test.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo::maint {
namespace {

// Empty when the variable is not set. SetUp skips on empty, and the name serves both as the DSN
// key and as the service option of the second sessions.
std::string TestService() {
  const char* s = std::getenv("TARVO_TEST_PG_SERVICE");
  return s ? s : "";
}

// Gives a new schema name on each call. The process id keeps parallel test processes apart, and
// the atomic counter keeps the fixtures of one process apart. For example, process 4711 gets
// tarvo_t4711_0 and then tarvo_t4711_1. The names hold only lower-case letters, digits and "_", so
// they pass the plain-name check.
std::string FreshSchema() {
  static std::atomic<int> n = 0;
  return "tarvo_t" + std::to_string(getpid()) + "_" + std::to_string(n++);
}

// "CATMAINT.INI" in central mode with the given "REMOTE" keys, the common and the central module.
class CentralInstallation {
public:
  // Writes the settings file with DB=REMOTE and the given REMOTE keys. It then builds the
  // environment, the common module and the central module in that order, because each one takes a
  // reference to the one built before it.
  explicit CentralInstallation(tarvo::test::SettingsFile::Keys remote) : dir_("central") {
    tarvo::test::SettingsFile{{"SETUP", {{"DB", "REMOTE"}}}, {"REMOTE", std::move(remote)}}.Write(dir_ /
                                                                                                  "CATMAINT.INI");
    env_ = std::make_unique<TAppEnv>(AppProgram::Maint, dir_ / "TRVEPC.INI");
    common_ = std::make_unique<TDataModule1>(*env_, MaintSettings::Load(dir_ / "CATMAINT.INI"));
    central_ = std::make_unique<TDataModule2>(*common_);
  }
  TDataModule2& Central() { return *central_; }
  TDataModule1& Common() { return *common_; }
  tarvo::test::PromptScript& Prompts() { return *prompts_; }
  const std::filesystem::path& Dir() const { return dir_.path(); }

private:
  // Members are destroyed in reverse order. The central module goes first, then the common module,
  // then the environment, so each module's reference stays valid while it is destroyed. The prompt
  // script outlives all three.
  tarvo::test::ScratchDir dir_;
  tarvo::test::ScopedScript prompts_;
  std::unique_ptr<TAppEnv> env_;
  std::unique_ptr<TDataModule1> common_;
  std::unique_ptr<TDataModule2> central_;
};

// ---- the connection keys, read in the order SCM, DSN, UID, PWD: the first missing one is the one box

struct KeysCase {
  // Becomes the test-case name through the lambda at the end of the instantiation.
  const char* name;
  tarvo::test::SettingsFile::Keys keys;
  // Also the expected LastError, so the box and the error text must agree word for word.
  std::string message;  // the one box shown
};

class CentralKeys : public ::testing::TestWithParam<KeysCase> {};

// Open must fail before connecting, leave the module closed, and show exactly one box.
TEST_P(CentralKeys, FirstMissingKeyIsTheOneMessage) {
  CentralInstallation inst(GetParam().keys);
  EXPECT_FALSE(inst.Central().Open());
  EXPECT_FALSE(inst.Central().IsOpen());
  EXPECT_EQ(inst.Prompts().Texts(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(inst.Central().LastError(), GetParam().message);
}

// The keys are read as SCM, DSN, UID, PWD. "PasswordOnly" lists them in the file in reverse and
// without SCM, so the reading order decides the message, not the file's order. "EmptySchema" shows
// that an empty value counts as missing.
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

// Not in the server fixture, so it runs without a test server. All keys are present, so the
// failure comes from connecting. The single message must start with the fixed text and name the
// unknown service.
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
  // Skipping before a schema is chosen leaves schema_ empty, so TearDown does nothing.
  void SetUp() override {
    if (TestService().empty()) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
    schema_ = FreshSchema();
  }
  void TearDown() override {
    if (schema_.empty()) return;
    db::pg::Connection c;
    std::string error;
    // A session of its own drops the schema. Cascade removes the tables CreateSchema made. A
    // failure ends up only in the local error text, so clean-up never fails the test.
    if (c.Open({{"service", TestService()}}, error)) c.Exec("drop schema if exists " + schema_ + " cascade", error);
  }
  // The central module on the test server; the data-set name as a service or a connection string.
  std::unique_ptr<CentralInstallation> Install(bool asConnectionString = false) {
    // As a connection string, a service called pgtest would give "service=pgtest
    // connect_timeout=5". The UID and PWD only need to be present to pass the key checks.
    const std::string dsn = asConnectionString ? "service=" + TestService() + " connect_timeout=5" : TestService();
    return std::make_unique<CentralInstallation>(
        tarvo::test::SettingsFile::Keys{{"SCM", Upper()}, {"DSN", dsn}, {"UID", "tarvo"}, {"PWD", "unused"}});
  }
  // The schema as the settings name it: in capitals, which fold to the same unquoted name.
  std::string Upper() const {
    // PostgreSQL folds unquoted identifiers to lower case. The capitals in the settings therefore
    // reach the same schema that FreshSchema named and TearDown drops.
    std::string u = schema_;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }
  // What CheckSchema should give on an empty schema: one line for each central table definition,
  // in definition order.
  std::vector<std::string> AllMissing() const {
    std::vector<std::string> lines;
    for (const auto& t : db::centralTableDefs()) lines.push_back("Table " + t.name + " does not exist.");
    return lines;
  }
  std::string schema_;
};

// Both forms of the data-set name must open without any message. The schema prefix keeps the
// settings' spelling and adds ".".
TEST_F(CentralServer, ConnectsByServiceOrConnectionStringWithoutAMessage) {
  for (bool connString : {false, true}) {
    auto inst = Install(connString);
    EXPECT_TRUE(inst->Central().Open(false)) << inst->Central().LastError();
    EXPECT_EQ(inst->Central().SchemaPrefix(), Upper() + ".");
    EXPECT_NE(inst->Central().ServerVersion().find("PostgreSQL"), std::string::npos);
    EXPECT_TRUE(inst->Prompts().Texts().empty());
  }
}

// The schema has no tables yet, so the language query that Open runs fails. The one message
// carries the database's own text, which names the table in its folded lower-case form.
TEST_F(CentralServer, WithoutTheTablesTheLanguageQueryFailsWithTheDatabaseText) {
  auto inst = Install();
  EXPECT_FALSE(inst->Central().Open());
  EXPECT_FALSE(inst->Central().IsOpen());
  ASSERT_EQ(inst->Prompts().Texts().size(), 1u);
  EXPECT_TRUE(inst->Prompts().Texts()[0].starts_with("Central database error: ")) << inst->Prompts().Texts()[0];
  EXPECT_NE(inst->Prompts().Texts()[0].find("btceala"), std::string::npos) << inst->Prompts().Texts()[0];
}

// Before creation every table is reported missing. CreateSchema reports the tables it made in
// definition order, and CheckSchema then finds no differences.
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
  // Inserts through the prefixed name with the value passed as parameter $1. The same key inserted
  // through the bare name must then fail, and the bare-name select must return the first row.
  // Together these show that both names reach one table.
  ASSERT_TRUE(c.Exec("insert into " + central.SchemaPrefix() + "BTCEPRC values ($1, 1200, 'A', null)", {"Ünicode-12"},
                     nullptr, error))
      << error;
  EXPECT_FALSE(c.Exec("insert into BTCEPRC values ($1, 5, null, null)", {"Ünicode-12"}, nullptr, error));
  db::pg::Rows rows;
  ASSERT_TRUE(c.Exec("select XC26PN12, XC26HNKK from BTCEPRC", {}, &rows, error)) << error;
  // The integer column comes back as text, "1200".
  EXPECT_EQ(rows, (db::pg::Rows{{"Ünicode-12", "1200"}}));
  // A text longer than its width is refused, not cut (width counts characters).
  EXPECT_FALSE(c.Exec("insert into BTCEPRC values ($1, 1, null, null)", {"1234567890123"}, nullptr, error));

  // Now the language query runs.
  ASSERT_TRUE(
      c.Exec("insert into BTCEALA values ('1', 'English', 'ISO-8859-1', 'Arial', '0', 9), "
             "('5', 'Japanese', 'SHIFT_JIS', 'MS Gothic', '128', 9)",
             error))
      << error;
  // Closing and opening again makes Open run the language query, which now finds two rows.
  central.Close();
  ASSERT_TRUE(central.Open()) << central.LastError();
  EXPECT_EQ(central.Languages().size(), 2u);
  EXPECT_EQ(central.CharsetOf("5"), "SHIFT_JIS");
  // A language code that is not in the table gives an empty character set.
  EXPECT_EQ(central.CharsetOf("7"), "");
  EXPECT_TRUE(inst->Prompts().Texts().empty());
}

// Each statement makes one kind of difference: a dropped table, a changed column type, an added
// column, a key on other columns, and a dropped column. The expected list pins the exact order in
// which CheckSchema reports them.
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
  // Create puts back only the dropped table. The other four differences remain, so CheckSchema
  // still reports four.
  EXPECT_EQ(created, std::vector<std::string>{"BTCEUSR"});
  EXPECT_EQ(central.CheckSchema()->size(), 4u);
}

// ---- the files of the central tables

std::string ReadAll(const std::filesystem::path& file) {
  // The expected values are byte strings in the file's own encoding, such as the Sjis and Latin1
  // results and the "\xFF\xFE" mark, so the file's text is compared byte for byte.
  const platform::FileText t = platform::ReadFileText(file);
  return t.text;
}
// Binary mode writes "\r\n" unchanged on every platform. A failed open ends only this helper,
// through the fatal assertion.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
// Turn UTF-8 literals into the bytes that an export writes for the Shift-JIS and Latin-1
// languages.
std::string Sjis(const std::string& utf8) { return platform::FromUtf8(utf8, "SHIFT_JIS"); }
std::string Latin1(const std::string& utf8) { return platform::FromUtf8(utf8, "ISO-8859-1"); }

// The central tables with two languages (English in Latin-1, Japanese in Shift-JIS), opened.
class CentralFiles : public CentralServer {
protected:
  // A skip in the base SetUp returns only from that function. The check on schema_ keeps this
  // SetUp from installing without a server.
  void SetUp() override {
    CentralServer::SetUp();
    if (schema_.empty()) return;
    inst_ = Install();
    ASSERT_TRUE(inst_->Central().CreateSchema()) << inst_->Central().LastError();
    Sql("insert into BTCEALA values ('1', 'English', 'ISO-8859-1', 'Arial', '0', 9), "
        "('5', 'Japanese', 'SHIFT_JIS', 'MS Gothic', '128', 9)");
    // Open comes after the language rows, so the module loads both languages.
    ASSERT_TRUE(inst_->Central().Open()) << inst_->Central().LastError();
    // The export error files, such as ExportPCR_Err.log, are written under this folder in the
    // scratch directory.
    Common().LogFolder = inst_->Dir() / "LOG";
  }
  TDataModule1& Common() { return inst_->Common(); }
  TDataModule2& Central() { return inst_->Central(); }
  // Runs on the module's own connection. A failed statement ends only this helper through the
  // fatal assertion, and the test goes on.
  void Sql(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::string error;
    ASSERT_TRUE(inst_->Central().Connection().Exec(sql, params, nullptr, error)) << sql << ": " << error;
  }
  // The rows as another session reads them.
  db::pg::Rows Read(const std::string& sql) {
    // Each call opens a fresh session and sets search_path so that bare table names resolve. As a
    // separate session it sees only committed rows, which the bad-line and two-import tests depend
    // on.
    db::pg::Connection c;
    std::string error;
    db::pg::Rows rows;
    EXPECT_TRUE(c.Open({{"service", TestService()}}, error)) << error;
    EXPECT_TRUE(c.Exec("set search_path to " + schema_, error)) << error;
    EXPECT_TRUE(c.Exec(sql, {}, &rows, error)) << error;
    return rows;
  }
  std::filesystem::path File(const std::string& name) { return inst_->Dir() / name; }
  // Clears the conditions before setting the slots, so no slot is left over from an earlier job in
  // the same test. In these tests slot 1 holds a country such as "GB", slot 2 a language code, and
  // slot 3 a part-number prefix.
  void Job(const std::filesystem::path& file, std::vector<std::pair<int, std::string>> slots, bool replace = false) {
    Common().ClearConditions();
    for (auto& [n, v] : slots) Common().Condition(n) = v;
    Common().TargetFile = file;
    Common().ReplaceMode = replace;
    Common().AllData = false;
  }
  std::unique_ptr<CentralInstallation> inst_;
};

// Country GB, language 5, prefix "P". The FR row is left out. P1's language-5 line replaces its
// language-1 line and is written in Shift-JIS. P2 and P4 have only language-1 rows, so those are
// written in Latin-1. A null DISP becomes an empty value.
TEST_F(CentralFiles, ConversionsExportEachLineInItsLanguagesCharsetWithTheBaseLanguageFallback) {
  Sql("insert into BTCEPCR values ('GB', '1', 'P1', 'Q1', 'Y', '1', 'Brake pad', null), "
      "('GB', '5', 'P1', 'Q1', 'N', '1', $1, $2), ('GB', '1', 'P2', 'Q2', null, '2', $3, null), "
      "('FR', '5', 'P3', 'Q3', 'N', '1', 'other country', null), ('GB', '1', 'P4', 'Q4', 'N', '1', 'x_y', null)",
      {"ブレーキパッド", "ＢＲＡＫＥ　ＰＡＤ", "Ölfilter"});
  Job(File("PCR.CSV"), {{1, "GB"}, {2, "5"}, {3, "P"}});
  ASSERT_EQ(Central().Export(CentralTable::Conversions), 1) << Central().LastError();
  const std::string expected = "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26DS51\r\n" +
                               Sjis("GB,5,P1,Q1,N,1,ブレーキパッド,ＢＲＡＫＥ　ＰＡＤ") + "\r\n" +
                               Latin1("GB,1,P2,Q2,,2,Ölfilter,") + "\r\n" + "GB,1,P4,Q4,N,1,x_y,\r\n";
  EXPECT_EQ(ReadAll(File("PCR.CSV")), expected);
  // No line failed, so the UTF-16LE error file holds only its byte-order mark.
  EXPECT_EQ(ReadAll(File("LOG/ExportPCR_Err.log")), "\xFF\xFE");
  EXPECT_TRUE(inst_->Prompts().Texts().empty());

  // A part-number prefix is a prefix, not a pattern: "_" matches itself.
  Job(File("PCR2.CSV"), {{1, "GB"}, {2, "1"}, {3, "x"}, {4, "Q"}});
  Sql("update BTCEPCR set XC26PN12 = 'x_1' where XC26PN12 = 'P4'");
  Sql("insert into BTCEPCR values ('GB', '1', 'xa1', 'Q9', 'N', '1', 'no', null)");
  Common().Condition(3) = "x_";
  ASSERT_EQ(Central().Export(CentralTable::Conversions), 1);
  EXPECT_EQ(ReadAll(File("PCR2.CSV")),
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26DS51\r\nGB,1,x_1,Q4,N,1,x_y,\r\n");

  // The tool reads back its own export: each line in its own row's character set; the base-language
  // line is not of the import's language and is skipped.
  Sql("delete from BTCEPCR where XC26ALAA = '5'");
  // Replace-mode import for language 5 after the language-5 rows were deleted. Of the three data
  // lines, only the Shift-JIS one is added. It is read back in its own character set, so the
  // database holds the original text again.
  Job(File("PCR.CSV"), {{1, "GB"}, {2, "5"}}, true);
  ASSERT_EQ(Central().Import(CentralTable::Conversions), 1) << Central().LastError();
  EXPECT_EQ(Central().LastCounts().lines, 3);
  EXPECT_EQ(Central().LastCounts().added, 1);
  EXPECT_EQ(Central().LastCounts().skipped, 2);
  EXPECT_EQ(Read("select XC26DS50, XC26DS51 from BTCEPCR where XC26ALAA = '5'"),
            (db::pg::Rows{{"ブレーキパッド", "ＢＲＡＫＥ　ＰＡＤ"}}));
}

// Language 1 is Latin-1, which cannot hold the Japanese texts. Export returns -1 and keeps the
// good line in the CSV. It writes both failing lines to the error file in UTF-16LE after the mark,
// and shows one message with the count and the path.
TEST_F(CentralFiles, LinesTheirCharsetCannotHoldGoToTheErrorFileWithOneMessage) {
  Sql("insert into BTCEPCR values ('GB', '1', 'P1', 'Q1', 'Y', '1', 'ok', null), "
      "('GB', '1', 'P2', 'Q2', 'Y', '1', $1, null), ('GB', '1', 'P3', 'Q3', 'Y', '1', $2, null)",
      {"ブレーキ", "日本"});
  Job(File("PCR.CSV"), {{1, "GB"}, {2, "1"}});
  EXPECT_EQ(Central().Export(CentralTable::Conversions), -1);
  EXPECT_EQ(ReadAll(File("PCR.CSV")),
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26DS51\r\nGB,1,P1,Q1,Y,1,ok,\r\n");
  EXPECT_EQ(ReadAll(File("LOG/ExportPCR_Err.log")),
            "\xFF\xFE" + platform::FromUtf8("GB,1,P2,Q2,Y,1,ブレーキ,\r\nGB,1,P3,Q3,Y,1,日本,\r\n", "UTF-16LE"));
  EXPECT_EQ(
      inst_->Prompts().Texts(),
      std::vector<std::string>{"2 lines could not be converted to the character set of their language; they are in " +
                               (inst_->Dir() / "LOG/ExportPCR_Err.log").string() + "."});
}

// A bad line of a price import, answered "No" or "Yes": nothing is written while the question is
// open (another session reads the old rows), "No" leaves the table as it was.
struct BadLineCase {
  const char* name;
  std::string badLine;
  MsgResult answer;
  // The one message expected for the line, including its prompt to go on.
  std::string question;
  // Part number and price as another session reads them after the import, ordered by part number.
  db::pg::Rows after;
};

class CentralBadLine : public CentralFiles, public ::testing::WithParamInterface<BadLineCase> {};

// The file holds an update of P1, the bad line, and a new P3. Yes skips the bad line, updates P1
// and adds P3, and returns 1. No returns -1 and leaves the single original row.
TEST_P(CentralBadLine, IsAskedBeforeAnythingChanges) {
  Sql("insert into BTCEPRC values ('P1', 100, null, null)");
  WriteAll(File("PRC.CSV"),
           "XC26PN12,XC26HNKK,XC26ACSF,XC26ACHF\r\nP1,150,A,\r\n" + GetParam().badLine + "\r\nP3,300,,\r\n");
  Job(File("PRC.CSV"), {});
  inst_->Prompts().answers = {GetParam().answer};
  db::pg::Rows seen;
  // Called while the question is shown, before the answer is returned. The other session must
  // still see the original row, so nothing has been committed yet.
  inst_->Prompts().beforeAnswer = [&](const tarvo::test::Shown&) { seen = Read("select * from BTCEPRC"); };
  const int result = Central().Import(CentralTable::Prices);
  EXPECT_EQ(result, GetParam().answer == MsgResult::Yes ? 1 : -1);
  EXPECT_EQ(inst_->Prompts().Texts(), std::vector<std::string>{GetParam().question});
  // Null columns come back as empty strings.
  EXPECT_EQ(seen, (db::pg::Rows{{"P1", "100", "", ""}}));
  EXPECT_EQ(Read("select XC26PN12, XC26HNKK from BTCEPRC order by 1"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, CentralBadLine,
    ::testing::Values(
        BadLineCase{"FractionNo",
                    "P2,12.5,,",
                    MsgResult::No,
                    "3 The following error occurred when reading this line.\nXC26HNKK: \"12.5\" is not a whole "
                    "number.\nIgnore this line to continue?",
                    {{"P1", "100"}}},
        BadLineCase{"FractionYes",
                    "P2,12.5,,",
                    MsgResult::Yes,
                    "3 The following error occurred when reading this line.\nXC26HNKK: \"12.5\" is not a whole "
                    "number.\nIgnore this line to continue?",
                    {{"P1", "150"}, {"P3", "300"}}},
        BadLineCase{"TooLongNo",
                    "P23456789012345,1,,",
                    MsgResult::No,
                    "3 The following error occurred when reading this line.\nXC26PN12: \"P23456789012345\" is longer "
                    "than 12 characters.\nIgnore this line to continue?",
                    {{"P1", "100"}}},
        BadLineCase{"FewValuesYes",
                    "P2",
                    MsgResult::Yes,
                    "3 The following error occurred when reading this line.\nThe line has 1 values; 4 are "
                    "expected.\nIgnore this line to continue?",
                    {{"P1", "150"}, {"P3", "300"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Replace with no conditions asks first, giving the number of rows it would remove. No returns 0
// and removes nothing. Yes removes both old rows, leaving only the file's P3.
TEST_F(CentralFiles, AReplaceOfTheWholePriceTableAsksWithTheRowsItRemoves) {
  Sql("insert into BTCEPRC values ('P1', 100, null, null), ('P2', 200, null, null)");
  WriteAll(File("PRC.CSV"), "XC26PN12,XC26HNKK,XC26ACSF,XC26ACHF\r\nP3,300,,\r\n");
  Job(File("PRC.CSV"), {}, true);
  inst_->Prompts().answers = {MsgResult::No};
  EXPECT_EQ(Central().Import(CentralTable::Prices), 0);
  EXPECT_EQ(inst_->Prompts().Texts(),
            std::vector<std::string>{
                "The import replaces the whole table BTCEPRC: its 2 rows are removed first.\nContinue?"});
  EXPECT_EQ(Read("select XC26PN12 from BTCEPRC order by 1"), (db::pg::Rows{{"P1"}, {"P2"}}));
  inst_->Prompts().answers = {MsgResult::Yes};
  EXPECT_EQ(Central().Import(CentralTable::Prices), 1);
  EXPECT_EQ(Read("select XC26PN12 from BTCEPRC order by 1"), (db::pg::Rows{{"P3"}}));
}

// The second installation spells the schema in lower case and the first in capitals. Both must
// still be seen as importing the same table.
TEST_F(CentralFiles, ASecondImportOfTheTableIsRefusedAndReadersSeeTheOldRowsUntilTheCommit) {
  Sql("insert into BTCEPRC values ('P1', 100, null, null)");
  WriteAll(File("PRC.CSV"), "XC26PN12,XC26HNKK,XC26ACSF,XC26ACHF\r\nP1,150,,\r\nP2,200,,\r\n");
  Job(File("PRC.CSV"), {});
  // While the first import holds its transaction, a second maintainer (whose settings spell the
  // schema in lower case) imports the same table.
  auto other = std::make_unique<CentralInstallation>(
      tarvo::test::SettingsFile::Keys{{"SCM", schema_}, {"DSN", TestService()}, {"UID", "tarvo"}, {"PWD", "unused"}});
  ASSERT_TRUE(other->Central().Open());
  other->Common().TargetFile = File("PRC.CSV");
  int second = 99;
  db::pg::Rows seen;
  // The first import calls Pump while it runs. 99 means the second import has not run yet. The
  // callback waits until pg_locks shows an advisory lock, then runs the refused second import
  // once. A third session then records what a reader sees mid-import.
  Common().Pump = [&] {
    if (second != 99 || Read("select 1 from pg_locks where locktype = 'advisory'").empty()) return;
    second = other->Central().Import(CentralTable::Prices);
    seen = Read("select XC26PN12, XC26HNKK from BTCEPRC order by 1");
  };
  EXPECT_EQ(Central().Import(CentralTable::Prices), 1) << Central().LastError();
  // The second import gets -1 and one message, and it changes nothing.
  EXPECT_EQ(second, -1);
  EXPECT_EQ(other->Prompts().Texts(),
            std::vector<std::string>{
                "The table BTCEPRC is being imported by another user. Try again when that import has ended."});
  EXPECT_EQ(seen, (db::pg::Rows{{"P1", "100"}}));
  EXPECT_EQ(Read("select XC26PN12, XC26HNKK from BTCEPRC order by 1"), (db::pg::Rows{{"P1", "150"}, {"P2", "200"}}));
  // P2 is new and P1's price changed, so one row is added and one updated.
  EXPECT_EQ(Central().LastCounts().added, 1);
  EXPECT_EQ(Central().LastCounts().updated, 1);
}

// The import with 'S' in replace mode replaces B1 with B3 and keeps the PRT001 row B2. It does not
// add the file's PRT002 line; that line is counted as skipped.
TEST_F(CentralFiles, AReplaceOfServiceBulletinsLeavesThePartsBulletins) {
  Sql("insert into BTCEBRT values ('GB', '1', 'C1', 'SVCBLT', 'A1', 'B1', 'old service', null, 'f1'), "
      "('GB', '1', 'C1', 'PRT001', 'A1', 'B2', 'parts', null, 'f2')");
  WriteAll(File("BRT.CSV"),
           "XC26EDST,XC26ALAA,XC26GPCG,XC26PSNO,XC26APRT,PCGBLTNO,XC26BTNM,XC26BTN1,XC26BTFL\r\n"
           "GB,1,C1,SVCBLT,A2,B3,new service,,f3\r\nGB,1,C1,PRT002,A2,B4,other kind,,f4\r\n");
  Job(File("BRT.CSV"), {{1, "GB"}, {2, "1"}}, true);
  ASSERT_EQ(Central().Import(CentralTable::Bulletins, 'S'), 1) << Central().LastError();
  EXPECT_EQ(Read("select PCGBLTNO from BTCEBRT order by 1"), (db::pg::Rows{{"B2"}, {"B3"}}));
  EXPECT_EQ(Central().LastCounts().skipped, 1);
}

// The export joins each memo head with its text in language 5 where there is one. M1's Shift-JIS
// text is written with language 5. M2 has only a language-1 row, which is written with language 1
// and quoted because "memo two" holds a blank.
TEST_F(CentralFiles, AMemoOfAnotherGroupCodeIsSkippedWithItsReasonAndTheMemoFileReadsBack) {
  Sql("insert into BTCEMEM values ('E01', 'G1', 'C1', 'M1', 'PS1', 'D1', 'P1', 'Y', 2, 'N', '202612'), "
      "('E01', 'G1', 'C1', 'M2', 'PS1', 'D1', 'P2', 'Y', 1, 'N', '202612')");
  Sql("insert into BTCEMEC values ('E01', 'G1', 'C1', 'M1', '1', 'memo one'), ('E01', 'G1', 'C1', 'M1', '5', $1), "
      "('E01', 'G1', 'C1', 'M2', '1', 'memo two')",
      {"メモ"});
  Job(File("MEM.CSV"), {{1, "E01"}, {2, "5"}, {6, "G1"}, {7, "C1"}});
  ASSERT_EQ(Central().Export(CentralTable::Memos), 1) << Central().LastError();
  const std::string header =
      "XC26SIMK,XC26EUGR,XC26GPCG,XC26MKCD,XC26PSNO,XC20DCOD,XC26PN12,XC26QTYK,XC26QTY2,XC26EHIK,XC26DEYM,XC26ALAA,"
      "XC26MKNM\r\n";
  EXPECT_EQ(ReadAll(File("MEM.CSV")), header + Sjis("E01,G1,C1,M1,PS1,D1,P1,Y,2,N,202612,5,メモ") + "\r\n" +
                                          "E01,G1,C1,M2,PS1,D1,P2,Y,1,N,202612,1,\"memo two\"\r\n");
  // Back in, with one line of another group code.
  WriteAll(File("MEM.CSV"), ReadAll(File("MEM.CSV")) + Sjis("E01,G2,C1,M3,PS1,D1,P3,Y,1,N,202612,5,別") + "\r\n");
  Common().LogFileName = inst_->Dir() / "LOG" / "MEM.log";
  ASSERT_TRUE(Common().OpenLog());
  // Changing the language-5 text first gives the import something to update. The read below shows
  // it restored from the file.
  Sql("update BTCEMEC set XC26MKNM = 'changed' where XC26ALAA = '5'");
  ASSERT_EQ(Central().Import(CentralTable::Memos), 1) << Central().LastError();
  Common().CloseLog();
  EXPECT_EQ(Read("select XC26MKCD, XC26ALAA, XC26MKNM from BTCEMEC order by 1, 2"),
            (db::pg::Rows{{"M1", "1", "memo one"}, {"M1", "5", "メモ"}, {"M2", "1", "memo two"}}));
  const std::string log = ReadAll(Common().LogFileName);
  // Each skip is logged with its own reason text, so the log is searched for both texts.
  EXPECT_NE(log.find(" SKIP:Import skipped because no matching conditions exists. DATA(3)"), std::string::npos) << log;
  EXPECT_NE(log.find(" SKIP:Import skipped because no matching change classification exists. DATA(4)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Start: Starting import to table (BTCEMEM, BTCEMEC) in Update mode."), std::string::npos) << log;
  EXPECT_NE(log.find("Total No. of items: 3  Items Added: 0  Items Updated: 1  Items Skipped: 2"), std::string::npos)
      << log;
}

// ---- the dealers' file sets

TEST_F(CentralFiles, PublishWritesTheCountrysFileSetsThatADealersUnattendedImportTakes) {
  // The country table gives GB and FR. The data adds GB conversions in languages 1 and 5, one FR
  // row, and one price.
  Sql("insert into BTCEDST values ('GB', 'Great Britain', 'E01'), ('FR', 'France', 'E02')");
  Sql("insert into BTCEPCR values ('GB', '1', 'P1', 'Q1', 'Y', '1', 'Brake pad', null), "
      "('GB', '1', 'P2', 'Q2', null, '2', $1, null), ('FR', '1', 'P3', 'Q3', 'N', '1', 'other country', null), "
      "('GB', '5', 'P1', 'Q1', 'N', '1', $2, null)",
      {"Ölfilter", "ブレーキ"});
  Sql("insert into BTCEPRC values ('P1', 100, 'A', null)");
  const std::filesystem::path drop = inst_->Dir() / "drop";

  // The Japanese line does not fit the dealers' code page (CP1252, as in market EUR): nothing is written.
  EXPECT_EQ(Central().Publish("GB", drop, "CP1252"), -1);
  EXPECT_FALSE(std::filesystem::exists(drop / "BTCEPPC.CSV"));
  ASSERT_EQ(inst_->Prompts().Texts().size(), 1u);
  EXPECT_TRUE(inst_->Prompts().Texts()[0].starts_with("BTCEPCR (5 P1 Q1): the code page CP1252 cannot hold the line"))
      << inst_->Prompts().Texts()[0];
  // A country missing from BTCEDST is refused with its own message.
  EXPECT_EQ(Central().Publish("XX", drop, "CP1252"), -1);
  EXPECT_EQ(inst_->Prompts().Texts().back(), "The country XX is not in the destination table BTCEDST.");

  Sql("delete from BTCEPCR where XC26ALAA = '5'");
  ASSERT_EQ(Central().Publish("GB", drop, "CP1252"), 1) << Central().LastError();
  // With only language 1 left, the dealers' file adds a column XC26EUGR with "D" and has no
  // XC26DS51. Here "Brake pad" is quoted, and the P2 line is in Latin-1. The FR row is not
  // published.
  EXPECT_EQ(ReadAll(drop / "BTCEPCR_1.CSV"),
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26EUGR\r\n"
            "GB,1,P1,Q1,Y,1,\"Brake pad\",D\r\n" +
                Latin1("GB,1,P2,Q2,,2,Ölfilter,D") + "\r\n");
  EXPECT_EQ(ReadAll(drop / "BTCEPPC.CSV"), "XC26PN12,XC26HNKK,XC26DLPR,XC26DNPR\r\nP1,100,,\r\n");
  EXPECT_EQ(Central().LastFiles().size(), 7u);  // three per language, and the prices

  maint::test::LocalInstallation dealer;  // market EUR
  dealer.Common().CloseLog();
  dealer.Common().ImportFolder = drop.string();
  // The dealer's unattended import with "D" reads the published files and stores exactly the two
  // GB rows.
  EXPECT_EQ(dealer.Module().UnattendedImport("D"), 1);
  EXPECT_EQ(dealer.Rows("BTCEPCR"),
            (std::vector<std::string>{"GB|1|P1|Q1|Y|1|Brake pad|D", "GB|1|P2|Q2||2|Ölfilter|D"}));
}

}  // namespace
}  // namespace tarvo::maint
