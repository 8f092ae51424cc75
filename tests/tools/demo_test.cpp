// The demo installer: it writes a demo into a new, empty or demo folder and never deletes or
// overwrites what it did not write.
#include "demo/demoinstall.h"

#include "db/names.h"
#include "db/table.h"
#include "platform/profile.h"
#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;
using tarvo::demo::CreateDemo;
using tarvo::demo::DemoOptions;
using tarvo::test::ReadFile;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

namespace {

DemoOptions Options(const fs::path& dir, bool force) {
  DemoOptions o;
  o.dir = dir;
  o.force = force;
  o.fullSizePictures = false;  // the installer's behaviour does not depend on it; quicker
  return o;
}

// The message of the refusal, or "" when the demo was written.
std::string Refusal(const DemoOptions& o) {
  try {
    CreateDemo(o);
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(DemoInstaller, RefusesFoldersItDidNotWrite) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // below the folder
    bool force;
    const char* message;
  };
  const Case cases[] = {
      {"OtherFiles", {{"notes.txt", "mine"}}, false, "is not empty and holds no demo installation"},
      {"CatalogueFolders", {{"EPC/Data/A1/KS2101/BTCENVI.DB", "catalogue"}}, true, "which the demo would overwrite"},
      {"LocalTables",
       {{"EPC/Local/BTCECST.DB", "customers"}, {"EPC/Local/BTCENLI.DB", "plates"}},
       true,
       "which the demo would overwrite"},
      {"RealSettings",
       {{"windows/TRVEPC.INI", "[ExecEnv]\nInstallPath=/opt/epc\n"}},
       true,
       "which the demo would overwrite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const auto& [name, content] : c.files) WriteFile(dir / name, content);
    EXPECT_NE(Refusal(Options(dir.path(), c.force)).find(c.message), std::string::npos);
    for (const auto& [name, content] : c.files) EXPECT_EQ(ReadFile(dir / name), content) << name;
    EXPECT_FALSE(fs::exists(dir / ".tarvo-demo"));
    EXPECT_FALSE(fs::exists(dir / "cd"));
  }
}

TEST(DemoInstaller, WritesANewDemoAndOnlyItsOwnAnew) {
  ScratchDir dir;
  // The programs installed first (as scripts/run-viewer.sh does) and a file of the user's.
  WriteFile(dir / "EPC" / "BIN" / "partview", "program");
  WriteFile(dir / "notes.txt", "mine");
  EXPECT_NE(Refusal(Options(dir.path(), false)), "");
  ASSERT_EQ(Refusal(Options(dir.path(), true)), "");
  const fs::path ini = dir / "windows" / "TRVEPC.INI";
  EXPECT_EQ(tarvo::platform::GetProfileString(ini, "ExecEnv", "LocalPath", ""), (dir / "EPC" / "Local").string());
  EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_NE(Refusal(Options(dir.path(), false)).find("already holds a demo installation"), std::string::npos);
  ASSERT_EQ(Refusal(Options(dir.path(), true)), "");  // its own demo, written anew
  EXPECT_EQ(ReadFile(dir / "EPC" / "BIN" / "partview"), "program");
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "mine");
}

// The home-market demo shows every feature in both languages: the price date of the printed
// illustration text (the supersession data's version file in the local folder), and a name and a
// message for every supersession kind of its history, in English and in Japanese.
TEST(DemoInstaller, HomeMarketDemoShowsEveryFeatureInBothLanguages) {
  namespace db = tarvo::db;
  ScratchDir dir;
  DemoOptions o = Options(dir.path(), false);
  o.market = "TJB";
  ASSERT_EQ(Refusal(o), "");
  const fs::path localPath = dir / "EPC" / "Local";
  EXPECT_NE(ReadFile(localPath / "BTCEVER.DAT").find("MKMONTH="), std::string::npos);

  db::Database local("LocalDB", db::Access::ReadOnly);
  ASSERT_TRUE(local.setPath(localPath));
  std::set<std::string> kinds;
  for (const db::Record& r : local.table(db::tbl::BTCEHIS).read()) kinds.insert(r.text(db::fld::PRTCMBID));
  for (const char* kind : {"A", "AN", "L", "I", "J", "C"}) EXPECT_TRUE(kinds.count(kind)) << kind;
  for (const std::string& kind : kinds)
    for (const char* language : {"1", "2"}) {
      const auto names = local.table(db::tbl::BTCEU04).findKey(db::idx::PK, {language, kind});
      ASSERT_TRUE(names) << kind << " in language " << language;
      EXPECT_NE(names->text(db::fld::XC26EUGN), "") << kind << " in language " << language;
      EXPECT_NE(names->text(db::fld::XC26EUGM), "") << kind << " in language " << language;
    }
}

TEST(DemoInstaller, NothingCanAddLinesToTheSettings) {
  ScratchDir dir;
  const fs::path injected = dir / "demo\nExternal=1\n[Injected]";
  EXPECT_NE(Refusal(Options(injected, false)).find("line break"), std::string::npos);
  EXPECT_FALSE(fs::exists(injected));
  DemoOptions o = Options(dir / "demo", false);
  o.market = "E\nX";
  EXPECT_NE(Refusal(o).find("market code"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "demo"));
}

TEST(DemoInstaller, SeedIsAWholeNumber) {
  const fs::path tool = TARVO_DEMO_TOOL;
  ScratchDir dir;
  for (const char* seed : {"-1", "1x", "", "99999999999999999999"}) {
    const std::string cmd =
        "'" + tool.string() + "' --dir '" + (dir / "d").string() + "' --seed '" + seed + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << seed;
  }
  EXPECT_FALSE(fs::exists(dir / "d"));
}

}  // namespace
