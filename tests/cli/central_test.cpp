// tarvo central ..., run in this process with CATMAINT.INI in a scratch Windows directory; the
// cases that reach the database use the private PostgreSQL server of the test command
// (TARVO_TEST_PG_SERVICE) and are skipped without it.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <string>

#include "db/pg.h"
#include "support/env.h"
#include "support/files.h"
#include "support/runcli.h"

namespace tarvo {
namespace {

using Output = test::CliOutput;
using test::RunCli;

// On output that is not JSON, fromJson gives a null document, so the lookups below read empty
// values and the expectations fail instead of the test crashing.
QJsonDocument Json(const Output& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)); }

// Returns an empty string when the variable is unset; the database cases test for empty and skip.
std::string TestService() {
  const char* s = std::getenv("TARVO_TEST_PG_SERVICE");
  return s ? s : "";
}

// Each test gets its own scratch Windows directory from TempWinDir, and WriteCatmaint replaces
// CATMAINT.INI there before the runs that read it.
class CentralCommand : public ::testing::Test {
protected:
  void WriteCatmaint(const std::string& text) { test::WriteFile(win_ / "CATMAINT.INI", text); }
  test::TempWinDir win_;
};

// No CATMAINT.INI is written here, so listing the nine layouts reads no connection settings; the
// first table, BTCEPCR, is prefixed and has a four-column key.
TEST_F(CentralCommand, LayoutsNeedNoDatabase) {
  const Output o = RunCli({"central", "schema", "--json"});
  ASSERT_EQ(o.code, cli::kOk) << o.err;
  const QJsonArray tables = Json(o).array();
  ASSERT_EQ(tables.size(), 9);
  EXPECT_EQ(tables[0].toObject()["name"].toString(), "BTCEPCR");
  EXPECT_TRUE(tables[0].toObject()["prefixed"].toBool());
  EXPECT_EQ(tables[0].toObject()["key"].toArray().size(), 4);
}

// Each case is a CATMAINT.INI that stops the command before any connection is made: local mode, a
// remote section without PWD, and one without SCM. The second case spells DB as "remote" and still
// gets the password message, so the mode is matched without regard to case. Both ping and schema
// --check must refuse with the same text.
TEST_F(CentralCommand, RefusesWithTheModulesMessage) {
  struct Case {
    const char* catmaint;
    const char* err;
  };
  for (const Case& c : {Case{"[SETUP]\nDB=LOCAL\n", "is used in central mode only"},
                        Case{"[SETUP]\nDB=remote\n[REMOTE]\nSCM=tarvo\nDSN=d\nUID=u\n", "Failed to obtain Password."},
                        Case{"[SETUP]\nDB=REMOTE\n[REMOTE]\nDSN=d\nUID=u\nPWD=p\n", "Failed to obtain schema name."}}) {
    WriteCatmaint(c.catmaint);
    for (const char* command : {"ping", "schema"}) {
      // The name is wrapped in std::string so that == compares text and not the two pointers.
      const Output o =
          command == std::string("ping") ? RunCli({"central", "ping"}) : RunCli({"central", "schema", "--check"});
      EXPECT_EQ(o.code, cli::kFailed) << c.catmaint;
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
  }
}

TEST_F(CentralCommand, CreatesThenChecksOnTheServer) {
  if (TestService().empty()) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
  // Appending the process id gives each concurrent test process its own schema on the shared
  // server.
  const std::string schema = "tarvo_cli" + std::to_string(getpid());
  WriteCatmaint("[SETUP]\nDB=REMOTE\n[REMOTE]\nSCM=" + schema + "\nDSN=" + TestService() + "\nUID=tarvo\nPWD=p\n");

  const Output ping = RunCli({"central", "ping", "--json"});
  ASSERT_EQ(ping.code, cli::kOk) << ping.err;
  EXPECT_TRUE(Json(ping)["server"].toString().startsWith("PostgreSQL"));

  // Before creation the check fails with one difference per table, nine in all, and the first
  // names BTCEPCR, the first table of the layout list.
  const Output before = RunCli({"central", "schema", "--check", "--json"});
  EXPECT_EQ(before.code, cli::kFailed);
  EXPECT_EQ(Json(before)["differences"].toArray().size(), 9);
  EXPECT_EQ(Json(before)["differences"][0].toString(), "Table BTCEPCR does not exist.");

  const Output created = RunCli({"central", "schema", "--create", "--json"});
  EXPECT_EQ(created.code, cli::kOk) << created.err;
  EXPECT_EQ(Json(created)["created"].toArray().size(), 9);
  EXPECT_TRUE(Json(created)["ok"].toBool());

  const Output after = RunCli({"central", "schema", "--check"});
  EXPECT_EQ(after.code, cli::kOk) << after.err;

  // A direct connection through the same service drops the schema with cascade, which removes its
  // tables as well.
  db::pg::Connection c;
  std::string error;
  ASSERT_TRUE(c.Open({{"service", TestService()}}, error)) << error;
  EXPECT_TRUE(c.Exec("drop schema " + schema + " cascade", error)) << error;
}

TEST_F(CentralCommand, ExportsImportsAndPublishesOnTheServer) {
  if (TestService().empty()) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
  const std::string schema = "tarvo_clf" + std::to_string(getpid());
  WriteCatmaint("[SETUP]\nDB=REMOTE\n[REMOTE]\nSCM=" + schema + "\nDSN=" + TestService() + "\nUID=tarvo\nPWD=p\n");
  ASSERT_EQ(RunCli({"central", "schema", "--create"}).code, cli::kOk);
  db::pg::Connection c;
  std::string error;
  ASSERT_TRUE(c.Open({{"service", TestService()}}, error)) << error;
  // The search_path statement must run first on this connection so that the unqualified inserts
  // after it land in the test schema.
  for (const std::string& sql :
       {"set search_path to " + schema,
        std::string("insert into BTCEALA values ('1', 'English', 'ISO-8859-1', 'Arial', '0', 9)"),
        std::string("insert into BTCEDST values ('GB', 'UK', 'E01')"),
        std::string("insert into BTCEPRC values ('P1', 100, null, null), ('Q1', 5, null, null)")})
    ASSERT_TRUE(c.Exec(sql, error)) << sql << ": " << error;
  const std::string dir = win_.path().string();

  // Only P1 is in the file and Q1 is left out, so the trailing "8=P" argument narrows the exported
  // rows; null columns are written as empty fields and lines end in CRLF.
  const Output exported = RunCli({"central", "export", "PRC", dir + "/PRC.CSV", "8=P", "--json"});
  ASSERT_EQ(exported.code, cli::kOk) << exported.err;
  EXPECT_EQ(test::ReadFile(dir + "/PRC.CSV"), "XC26PN12,XC26HNKK,XC26ACSF,XC26ACHF\r\nP1,100,,\r\n");

  // A bad line: without --yes nothing changes, with it the line is skipped.
  test::WriteFile(dir + "/IN.CSV", "XC26PN12,XC26HNKK,XC26ACSF,XC26ACHF\r\nP1,150,,\r\nP2,2.5,,\r\n");
  // IN.CSV holds P1 with 150 and P2 with 2.5; the 2.5 is rejected for the integer column XC26HNKK,
  // and the error names both the column and the value.
  const Output refused = RunCli({"central", "import", "PRC", dir + "/IN.CSV", "--update"});
  EXPECT_EQ(refused.code, cli::kFailed);
  EXPECT_NE(refused.err.find("XC26HNKK: \"2.5\" is not a whole number."), std::string::npos) << refused.err;
  // With --yes the bad line is skipped: P1 counts as updated and P2 as skipped.
  const Output taken = RunCli({"central", "import", "PRC", dir + "/IN.CSV", "--update", "--yes", "--json"});
  EXPECT_EQ(taken.code, cli::kOk) << taken.err;
  EXPECT_EQ(Json(taken)["updated"].toInt(), 1);
  EXPECT_EQ(Json(taken)["skipped"].toInt(), 1);
  db::pg::Rows rows;
  // The rows come back as text, ordered by the first column so the comparison is stable; Q1 keeps
  // 5 because the import file does not mention it.
  ASSERT_TRUE(c.Exec("select XC26PN12, XC26HNKK from " + schema + ".BTCEPRC order by 1", {}, &rows, error));
  EXPECT_EQ(rows, (db::pg::Rows{{"P1", "150"}, {"Q1", "5"}}));

  // An unknown table code is a usage error (kUsage), not a run failure (kFailed).
  EXPECT_EQ(RunCli({"central", "import", "XYZ", dir + "/IN.CSV"}).code, cli::kUsage);
  // Publishing GB writes four files into the drop folder; BTCEPPC.CSV carries both BTCEPRC rows,
  // with P1 at the 150 set by the import. Leaving out --to is a usage error.
  const Output published = RunCli({"central", "publish", "--country", "GB", "--to", dir + "/drop", "--json"});
  ASSERT_EQ(published.code, cli::kOk) << published.err;
  EXPECT_EQ(Json(published)["files"].toArray().size(), 4);
  EXPECT_EQ(test::ReadFile(dir + "/drop/BTCEPPC.CSV"), "XC26PN12,XC26HNKK,XC26DLPR,XC26DNPR\r\nP1,150,,\r\nQ1,5,,\r\n");
  EXPECT_EQ(RunCli({"central", "publish", "--country", "GB"}).code, cli::kUsage);

  EXPECT_TRUE(c.Exec("drop schema " + schema + " cascade", error)) << error;
}

}  // namespace
}  // namespace tarvo
