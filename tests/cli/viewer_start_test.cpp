// The viewer's start as a dealer system or a second click would start it: command-line checks
// before any database is touched, and the one-viewer-per-installation guard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

class ViewerStart : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "local");
    test::SettingsFile{{"ExecEnv", {{"InstallPath", dir_.path().string()}, {"LocalPath", (dir_ / "local").string()}}}}
        .Write(dir_ / "TRVEPC.INI");
    test::WriteFile(dir_ / "BTCEALA.DAT", "1=English;1033\n");
  }
  QProcessEnvironment Env() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARVO_WINDIR", Q(dir_.path()));
    env.insert("TARVO_PROMPT_LOG", Q(dir_ / "prompts.log"));
    env.insert("TARVO_PROMPT_ANSWERS", "");
    env.insert("XDG_RUNTIME_DIR", Q(dir_ / "run"));
    QDir().mkpath(Q(dir_ / "run"));
    return env;
  }
  std::string Log() const {
    QFile f(Q(dir_ / "prompts.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  test::ScratchDir dir_{"viewerstart"};
};

// An invalid command line is reported and the viewer ends before binding its local database
// (which would create the local tables).
TEST_F(ViewerStart, InvalidCommandLineEndsWithoutOpeningTheDatabase) {
  const struct {
    QStringList args;
  } cases[] = {{{"x"}}, {{"5"}}, {{"12", "1", "A1", "KS2101", "BK3P"}}, {{"1", "ABC"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QFile::remove(Q(dir_ / "prompts.log"));
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(TARVO_PROGRAM_partview, c.args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(Log(), "info\tTarvo Electronic Parts Catalog\tInvalid startup parameter\tOK\n");
    EXPECT_TRUE(QDir(Q(dir_ / "local")).isEmpty(QDir::Files)) << "local tables were created";
  }
}

// A second start finds the running viewer, asks it to come to the front and ends at once, even
// with an invalid command line.
TEST_F(ViewerStart, SecondStartEndsAndLeavesTheFirstRunning) {
  QProcess first;
  first.setProcessEnvironment(Env());
  first.start(TARVO_PROGRAM_partview, {});
  ASSERT_TRUE(first.waitForStarted(10000));

  QProcessEnvironment secondEnv = Env();
  secondEnv.insert("TARVO_EXIT_AFTER_START", "1");  // would print "started:" if it opened a window
  bool endedAtOnce = false;
  for (int attempt = 0; attempt < 40 && !endedAtOnce; ++attempt) {
    QThread::msleep(250);
    QProcess second;
    second.setProcessEnvironment(secondEnv);
    second.start(TARVO_PROGRAM_partview, {"x"});
    ASSERT_TRUE(second.waitForFinished(30000));
    const std::string out = second.readAllStandardOutput().toStdString();
    // While the first is still starting, the second may become the first itself; then retry.
    if (second.exitCode() == 0 && out.empty() && Log().find("Invalid startup parameter") == std::string::npos)
      endedAtOnce = true;
  }
  EXPECT_TRUE(endedAtOnce);
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(10000);

  // A guard left behind by a process that died does not block the next start.
  QProcessEnvironment env = Env();
  env.insert("TARVO_EXIT_AFTER_START", "1");
  QProcess next;
  next.setProcessEnvironment(env);
  next.start(TARVO_PROGRAM_partview, {});
  ASSERT_TRUE(next.waitForFinished(30000));
  EXPECT_EQ(next.readAllStandardOutput().toStdString(), "started: Tarvo Electronic Parts Catalog\n");
}

}  // namespace
}  // namespace tarvo
