// The whole way of a program update, with the real programs: `tarvo cd import` imports a first CD
// whose program folder holds the updater and a newer "partview" (a stand-in script) and whose job
// table template has one field more; the CD import runs the CD's updater, which rebuilds the local
// job table with every job and stages the programs; the updater's restart mode then installs them
// and starts the new "partview".
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

QProcessEnvironment Environment(const fs::path& windows) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TARVO_WINDIR", QString::fromStdString(windows.string()));
  env.insert("TARVO_CD_DRIVES", QString::fromStdString((windows / "no-drive").string()));
  return env;
}

int RunProgram(const fs::path& windows, const char* program, const QStringList& args, std::string* out = nullptr) {
  QProcess p;
  p.setProcessEnvironment(Environment(windows));
  p.start(QString::fromUtf8(program), args);
  if (!p.waitForFinished(120000)) {
    p.kill();
    return -1;
  }
  if (out) *out = p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void Executable(const fs::path& file, const std::string& text) {
  test::WriteFile(file, text);
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(UpdateEndToEnd, AFirstCdWithANewerBuildRestructuresTheJobsAndRestartsTheNewViewer) {
  test::ScratchDir dir("update-e2e");
  const fs::path local = dir / "local", install = dir / "install", bin = install / "BIN", cd = dir / "cds" / "A1";
  fs::create_directories(local);
  test::SettingsFile ini{{"ExecEnv",
                          {{"CS", "S"},
                           {"LocalPath", local.string()},
                           {"InstallPath", install.string()},
                           {"DataPath1", "A1," + (dir / "data" / "A1").string()}}},
                         {"Locale", {{"Language1", "1"}, {"SIMUKE", "TJB"}}}};
  ini.Write(dir / "TRVEPC.INI");
  const db::Market market = db::Market::Home;

  // The installed viewer (a stand-in) and three saved jobs in the local tables.
  Executable(bin / "partview", "#!/bin/sh\nexit 0\n");
  db::bootstrapLocalDatabase(local, market);
  {
    db::Database d("L");
    ASSERT_TRUE(d.setPath(local));
    db::Transaction tx(d, {db::tbl::BTCEJB1});
    for (const char* no : {"00000001", "00000002", "00000003"})
      tx.table(db::tbl::BTCEJB1).append({{db::fld::XC26JBNO, no}, {db::fld::XC26KJ20, std::string("JOB ") + no}});
    tx.commit();
  }

  // The first CD: the updater, a newer viewer and its resource module, a job table with a new field.
  cdbuilder::BuildCds({.scale = cdbuilder::Scale::Tiny, .seed = 9}, dir / "cds");
  fs::copy_file(TARVO_PROGRAM_binupdate, cd / "TRVEPC" / "binupdate", fs::copy_options::overwrite_existing);
  Executable(cd / "TRVEPC" / "partview", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/partview.started\"\n");
  test::WriteFile(cd / "TRVEPC" / "partview.JPN", "module");
  db::TableDef jobs = db::tableDef(db::tbl::BTCEJB1, market);
  jobs.fields.insert(jobs.fields.begin() + 4, {"XC26NOTE", db::FieldType::Alpha, 40});
  db::deleteTableFile(cd / "HDDATA", db::tbl::BTCEJB1);
  db::createTableFile(cd / "HDDATA", jobs);

  // The CD import runs the CD's updater in CD mode and says a restart is needed.
  std::string out;
  ASSERT_EQ(RunProgram(dir.path(), TARVO_PROGRAM_tarvo,
                       {"cd", "import", "A1", "--root", QString::fromStdString(cd.string()), "--json"}, &out),
            0)
      << out;
  EXPECT_NE(out.find("\"restartNeeded\": true"), std::string::npos) << out;
  {
    db::Database d("L", db::Access::ReadOnly);
    ASSERT_TRUE(d.setPath(local));
    EXPECT_TRUE(d.structure(db::tbl::BTCEJB1).field("XC26NOTE"));
    std::vector<std::string> remarks;
    for (const db::Record& r : d.table(db::tbl::BTCEJB1).read()) remarks.push_back(r.text(db::fld::XC26KJ20));
    EXPECT_EQ(remarks, (std::vector<std::string>{"JOB 00000001", "JOB 00000002", "JOB 00000003"}));
  }
  EXPECT_EQ(test::ReadFile(install / "Work" / "partview.JPN"), "module");
  EXPECT_EQ(test::ReadFile(bin / "partview"), "#!/bin/sh\nexit 0\n");  // not yet

  // The viewer starts the updater in restart mode with its own path and ends.
  ASSERT_EQ(RunProgram(dir.path(), (bin / "binupdate").c_str(), {QString::fromStdString((bin / "partview").string())}),
            0);
  EXPECT_NE(test::ReadFile(bin / "partview").find("partview.started"), std::string::npos);
  EXPECT_EQ(test::ReadFile(bin / "partview.JPN"), "module");
  EXPECT_FALSE(fs::exists(install / "Work"));
  // The new viewer was started.
  for (int i = 0; i < 100 && !fs::exists(bin / "partview.started"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(bin / "partview.started"));
}

}  // namespace
}  // namespace tarvo
