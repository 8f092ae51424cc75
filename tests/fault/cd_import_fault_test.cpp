// Crash safety of the CD import: `tarvo cd import` is killed (SIGKILL) at random moments while it
// copies a CD whole into a new folder or brings a registered CD up to a newer version. After each
// kill the register holds one row of the old or the new version (none before the first import
// completed), a folder registered with the new version holds the new CD, and the next import
// runs to its end with the new CD in place and no copies left behind.
#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

pid_t StartImport(const fs::path& windows, const fs::path& cd) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("TARVO_WINDIR", windows.c_str(), 1);
    ::setenv("TARVO_CD_DRIVES", (windows / "no-drive").c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(TARVO_PROGRAM, TARVO_PROGRAM, "cd", "import", "A1", "--root", cd.c_str(), "--overwrite",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

int RunImport(const fs::path& windows, const fs::path& cd) {
  const pid_t child = StartImport(windows, cd);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Versions(const fs::path& local) {
  std::vector<std::string> out;
  tarvo::db::Database d("L", tarvo::db::Access::ReadOnly);
  if (!d.setPath(local) || !d.tableExists(tarvo::db::tbl::BTCEVER)) return out;
  for (const auto& r : d.table(tarvo::db::tbl::BTCEVER).read()) out.push_back(r.text(tarvo::db::fld::XC26CVER));
  return out;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CdImportFault, AKilledImportLeavesTheRegisterRightAndTheNextImportCompletes) {
  tarvo::test::ScratchDir dir("cdfault");
  const fs::path local = dir / "local", data = dir / "data" / "A1";
  fs::create_directories(local);
  tarvo::test::SettingsFile ini{
      {"ExecEnv", {{"CS", "S"}, {"LocalPath", local.string()}, {"DataPath1", "A1," + data.string()}}},
      {"Locale", {{"Language1", "1"}, {"SIMUKE", "TJB"}}}};
  ini.Write(dir / "TRVEPC.INI");

  // Version 03 as written, version 04 with a changed catalogue folder.
  tarvo::cdbuilder::BuildCds({.scale = tarvo::cdbuilder::Scale::Tiny, .seed = 9}, dir / "v3");
  const fs::path v3 = dir / "v3" / "A1", v4 = dir / "v4" / "A1";
  // Enough files that a kill finds the copy at work.
  for (int i = 0; i < 400; ++i)
    tarvo::test::WriteFile(v3 / "KS2101" / ("PAD" + std::to_string(i) + ".BIN"), std::string(16384, 'x'));
  fs::create_directories(v4.parent_path());
  fs::copy(v3, v4, fs::copy_options::recursive);
  {
    std::string version = Read(v4 / "BTCEVER.DAT");
    version.replace(version.find("XC26CVER=03"), 11, "XC26CVER=04");
    tarvo::test::WriteFile(v4 / "BTCEVER.DAT", version);
    tarvo::test::WriteFile(v4 / "KS2101" / "NEW.TXT", "new");
    tarvo::db::Database cd("CD");
    ASSERT_TRUE(cd.setPath(v4));
    cd.table(tarvo::db::tbl::BTCEMKD)
        .updateWhere({"XC26HDSK = ?", {"KS2101"}},
                     {{tarvo::db::fld::XC26UPTM, tarvo::db::Value("2004-10-01 00:00:00.000")}});
  }

  // Kills fall anywhere in an import as long as this machine takes for one now.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunImport(dir.path(), v3), 0);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> lifeMs(1, std::max(2, static_cast<int>(took.count())));
  int before = 0, after = 0;
  for (int kill = 0; kill < 20; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Even kills: the first import of the CD; odd kills: version 04 over a registered 03.
    const bool first = kill % 2 == 0;
    fs::remove_all(dir / "data");
    fs::remove_all(local);
    fs::create_directories(local);
    if (!first) ASSERT_EQ(RunImport(dir.path(), v3), 0);
    const std::string old = first ? "" : "03";

    const pid_t child = StartImport(dir.path(), first ? v3 : v4);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::vector<std::string> versions = Versions(local);
    const std::string now = versions.empty() ? "" : versions[0];
    ASSERT_LE(versions.size(), 1u);
    const std::string done = first ? "03" : "04";
    EXPECT_TRUE(now == old || now == done) << "register " << now;
    if (now == done) {
      EXPECT_NE(Read(data / "BTCEVER.DAT").find("XC26CVER=" + done), std::string::npos);
      if (!first) EXPECT_EQ(Read(data / "KS2101" / "NEW.TXT"), "new");
    }
    (now == old ? before : after)++;

    // The next import completes whatever the kill left.
    ASSERT_EQ(RunImport(dir.path(), first ? v3 : v4), 0);
    EXPECT_EQ(Versions(local), std::vector<std::string>{done});
    EXPECT_NE(Read(data / "BTCEVER.DAT").find("XC26CVER=" + done), std::string::npos);
    EXPECT_TRUE(fs::is_directory(data / "KS2101"));
    if (!first) EXPECT_EQ(Read(data / "KS2101" / "NEW.TXT"), "new");
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      EXPECT_FALSE(name.starts_with(".") && name != ".") << name << " left behind";
    }
  }
  std::cout << "20 kills within " << took.count() << " ms: " << before << " before the register changed, " << after
            << " after\n";
  EXPECT_GT(before, 0);
}

}  // namespace
