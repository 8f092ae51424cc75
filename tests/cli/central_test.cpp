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

QJsonDocument Json(const Output& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)); }

std::string TestService() {
  const char* s = std::getenv("TARVO_TEST_PG_SERVICE");
  return s ? s : "";
}

class CentralCommand : public ::testing::Test {
protected:
  void WriteCatmaint(const std::string& text) { test::WriteFile(win_ / "CATMAINT.INI", text); }
  test::TempWinDir win_;
};

TEST_F(CentralCommand, LayoutsNeedNoDatabase) {
  const Output o = RunCli({"central", "schema", "--json"});
  ASSERT_EQ(o.code, cli::kOk) << o.err;
  const QJsonArray tables = Json(o).array();
  ASSERT_EQ(tables.size(), 9);
  EXPECT_EQ(tables[0].toObject()["name"].toString(), "BTCEPCR");
  EXPECT_TRUE(tables[0].toObject()["prefixed"].toBool());
  EXPECT_EQ(tables[0].toObject()["key"].toArray().size(), 4);
}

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
      const Output o =
          command == std::string("ping") ? RunCli({"central", "ping"}) : RunCli({"central", "schema", "--check"});
      EXPECT_EQ(o.code, cli::kFailed) << c.catmaint;
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
  }
}

TEST_F(CentralCommand, CreatesThenChecksOnTheServer) {
  if (TestService().empty()) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
  const std::string schema = "tarvo_cli" + std::to_string(getpid());
  WriteCatmaint("[SETUP]\nDB=REMOTE\n[REMOTE]\nSCM=" + schema + "\nDSN=" + TestService() + "\nUID=tarvo\nPWD=p\n");

  const Output ping = RunCli({"central", "ping", "--json"});
  ASSERT_EQ(ping.code, cli::kOk) << ping.err;
  EXPECT_TRUE(Json(ping)["server"].toString().startsWith("PostgreSQL"));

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

  db::pg::Connection c;
  std::string error;
  ASSERT_TRUE(c.Open({{"service", TestService()}}, error)) << error;
  EXPECT_TRUE(c.Exec("drop schema " + schema + " cascade", error)) << error;
}

}  // namespace
}  // namespace tarvo
