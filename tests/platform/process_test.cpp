/*
 * Tests RunAndWait, which runs a program to its end and reports whether it started, whether it
 * crashed, its exit code and an error text. The checks cover arguments, the working folder and
 * programs that cannot start. RunAndWait must work both with and without a QCoreApplication, and
 * it keeps Qt events flowing while it waits. StartDetached is checked to return before its program
 * ends.
 */
#include "platform/process.h"

#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;
using namespace tarvo::platform;
using tarvo::test::ReadFile;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

namespace {

struct RunCase {
  const char* script;
  int exitCode;
};

TEST(RunAndWait, ExitCodes) {
  // 255 is the highest exit code a program can return; "false" exits with 1.
  const RunCase cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"true", 0}, {"false", 1}};
  for (const RunCase& c : cases) {
    ProcessResult r = RunAndWait("/bin/sh", {"-c", c.script});
    EXPECT_TRUE(r.started) << c.script;
    EXPECT_FALSE(r.crashed) << c.script;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
  }
}

TEST(RunAndWait, ArgumentsAndWorkingFolder) {
  ScratchDir dir;
  ProcessResult r =
      RunAndWait("/bin/sh", {"-c", "printf '%s|%s' \"$1\" \"$PWD\" > out.txt", "sh", "D:\\CD ROOT\\ -1"}, dir.path());
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(ReadFile(dir / "out.txt"), "D:\\CD ROOT\\ -1|" + fs::canonical(dir.path()).string());
}

TEST(RunAndWait, ClearErrorWhenItCannotStart) {
  ScratchDir dir;
  WriteFile(dir / "not-executable", "#!/bin/sh\nexit 0\n");
  // A missing file, a file without execute permission and a folder all fail to start, and each
  // error names the path.
  for (const fs::path& program : {dir / "BINUPDATE.EXE", dir / "not-executable", dir.path()}) {
    ProcessResult r = RunAndWait(program, {});
    EXPECT_FALSE(r.started) << program;
    EXPECT_NE(r.error.find(program.string()), std::string::npos) << r.error;
  }
}

TEST(RunAndWait, KilledProgramIsReportedAsCrashed) {
  // The shell kills itself with SIGKILL, so it never exits normally and counts as crashed, with an
  // error text.
  ProcessResult r = RunAndWait("/bin/sh", {"-c", "kill -KILL $$"});
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.crashed);
  EXPECT_FALSE(r.error.empty());
}

TEST(RunAndWait, WorksWithoutAnApplicationObject) {
  // The threadsafe style runs the death test in a freshly started copy of the test program, free
  // of any QCoreApplication that another test created. Exit code 99 signals that an application
  // was present anyway.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where no application exists
  EXPECT_EXIT(
      {
        if (QCoreApplication::instance()) std::_Exit(99);
        std::_Exit(RunAndWait("/bin/sh", {"-c", "sleep 0.1; exit 7"}).exitCode);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(RunAndWait, EventsRunWhileWaiting) {
  static int argc = 1;
  static char arg0[] = "tarvo_platform_tests";
  static char* argv[] = {arg0, nullptr};
  // The application is created once and never deleted. Its argc and argv are static because
  // QCoreApplication keeps referring to them for as long as it exists.
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  ProcessResult r = RunAndWait("/bin/sh", {"-c", "sleep 0.4; exit 5"});
  EXPECT_EQ(r.exitCode, 5);
  // 400 ms at 20 ms per tick allows about 20 ticks, so requiring 3 leaves room for a slow machine.
  EXPECT_GE(ticks, 3) << "the timer must fire while the program runs";

  // A program that cannot start does not enter the wait at all.
  EXPECT_FALSE(RunAndWait("/no/such/program", {}).started);
}

TEST(StartDetached, StartsAndReturnsAtOnce) {
  ScratchDir dir;
  std::string error;
  // The script writes flag.tmp and then renames it, so "flag" appears only once its full content
  // is in place.
  ASSERT_TRUE(StartDetached("/bin/sh", {"-c", "sleep 1; echo done > flag.tmp && mv flag.tmp flag"}, dir.path(), &error))
      << error;
  EXPECT_FALSE(fs::exists(dir / "flag")) << "returned before the program ended";
  // The test polls for up to 200 × 50 ms, which is 10 s.
  for (int i = 0; i < 200 && !fs::exists(dir / "flag"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadFile(dir / "flag"), "done\n");

  // An empty working folder is passed; the missing program fails and is named in the error.
  EXPECT_FALSE(StartDetached(dir / "missing.exe", {}, {}, &error));
  EXPECT_NE(error.find("missing.exe"), std::string::npos) << error;
}

}  // namespace
