// tarvo backup / tarvo reload, run in this process on a local folder and a backup folder in a
// scratch Windows directory.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <sstream>
#include <string>
#include <vector>

#include "db/names.h"
#include "db/table.h"
#include "support/runcli.h"
#include "support/env.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Output = test::CliOutput;
using test::RunCli;

// Output that is not a JSON object parses to an empty object, so lookups then yield empty strings.
QJsonObject Json(const Output& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object(); }

class BackupCommand : public ::testing::Test {
protected:
  // Before each test the ini points LocalPath at the scratch local folder. Both job tables are
  // created empty, and BTCEJB1 gets one job, "00000007".
  void SetUp() override {
    test::SettingsFile ini;
    ini.Set("ExecEnv", "LocalPath", local_.string());
    ini.Set("Locale", "SIMUKE", "TJB");
    ini.Write(win_.Ini());
    fs::create_directories(local_);
    for (const char* t : {db::tbl::BTCEJB1, db::tbl::BTCEJB2})
      db::createTableFile(local_, db::tableDef(t, db::Market::Home));
    db::Database d("LocalDB");
    ASSERT_TRUE(d.setPath(local_));
    d.table(db::tbl::BTCEJB1).append({{db::fld::XC26JBNO, "00000007"}});
  }
  // A fresh read-only database on each call counts what the command left on disk.
  std::int64_t Jobs() const {
    db::Database d("LocalDB", db::Access::ReadOnly);
    EXPECT_TRUE(d.setPath(local_));
    return d.table(db::tbl::BTCEJB1).count();
  }

  test::TempWinDir win_;
  fs::path local_ = win_ / "local";
  fs::path usb_ = win_ / "usb";
};

// The reload replaces the local jobs with the backup's, so the job added after the backup is gone:
// 2 jobs before the reload, 1 after.
TEST_F(BackupCommand, BacksUpAndReloadsTheJobs) {
  fs::create_directories(usb_);
  const Output backup = RunCli({"backup", "jobs", "--to", usb_.string()});
  EXPECT_EQ(backup.code, cli::kOk) << backup.err;
  EXPECT_EQ(backup.out, "Job data backed up\n");
  ASSERT_TRUE(fs::exists(usb_ / "BTCEJB1.DB"));

  {  // a job saved after the backup goes with the reload
    db::Database d("LocalDB");
    ASSERT_TRUE(d.setPath(local_));
    d.table(db::tbl::BTCEJB1).append({{db::fld::XC26JBNO, "00000008"}});
  }
  ASSERT_EQ(Jobs(), 2);
  const Output reload = RunCli({"reload", "jobs", "--from", usb_.string(), "--json"});
  EXPECT_EQ(reload.code, cli::kOk) << reload.err;
  EXPECT_EQ(Json(reload)["outcome"].toString(), "done");
  EXPECT_EQ(Json(reload)["message"].toString(), "Job data reloaded");
  EXPECT_EQ(Jobs(), 1);
}

TEST_F(BackupCommand, RefusalsAndWrongUsage) {
  fs::create_directories(usb_);
  // Reloading from an empty folder fails with outcome noBackupData and keeps the local job.
  const Output empty = RunCli({"reload", "jobs", "--from", usb_.string(), "--json"});
  EXPECT_EQ(empty.code, cli::kFailed);
  EXPECT_EQ(Json(empty)["outcome"].toString(), "noBackupData");
  EXPECT_EQ(Jobs(), 1);

  // the backup drive from the environment, when no folder is given
  const test::ScopedEnv drive("TARVO_BACKUP_DRIVE", (usb_ / "unplugged").string());
  const Output unplugged = RunCli({"backup", "memos"});
  EXPECT_EQ(unplugged.code, cli::kFailed);
  EXPECT_NE(unplugged.err.find("There is no disc in Drive " + (usb_ / "unplugged").string()), std::string::npos)
      << unplugged.err;

  // An unknown kind, --to given to reload, and a missing kind are each usage errors.
  EXPECT_EQ(RunCli({"backup", "parts"}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"reload", "jobs", "--to", usb_.string()}).code, cli::kUsage);
  EXPECT_EQ(RunCli({"backup"}).code, cli::kUsage);
}

}  // namespace
}  // namespace tarvo
