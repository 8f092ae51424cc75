// CD opening, start-up checks of the CD register, usage rights.
#include "fixture.h"

#include "common/appenv.h"
#include "support/env.h"
#include "viewer/startup/connections.h"

#include <cstdlib>

namespace tarvo {
namespace {

using namespace tarvo::testing;

// One row of the OpenCD table. It holds the identifier asked for, the text put in BTCEVER.DAT in
// the drive folder, an optional register record and the answers given to the message boxes in
// turn. It also holds the expected outcome and the message texts in the order shown.
struct CdCase {
  const char* what;
  const char* rlType;
  const char* id;            // identifier asked for
  const char* fileText;      // BTCEVER.DAT; nullptr = no file
  const char* registered;    // version in the register for (side, A, 1); "" = no record
  const char* registerSide;  // side of the register record
  const char* simuke;
  // Consumed one per shown message: "no file, retry then cancel" answers Ok and then Cancel, so
  // the insert prompt appears twice before OpenCD gives up.
  std::vector<MsgResult> answers;
  // Checked three ways: OpenCD's return value, whether RootDB is open, and whether RootDB's folder
  // is the drive folder or empty.
  bool opened;
  std::vector<std::string> messages;
};

// No XC26RLKB key; the first row shows OpenCD then takes the CD as side R, so the register record
// ("R", "A", "1", "03") matches it.
const char* const kFileR = "XC26GHKB=A\nXC26ECDV=1\nXC26CVER=03\nMKMONTH=200406\n";
// The same fields with side L; under RLType "B" only the identifier LA1 accepts it and A1 never
// does.
const char* const kFileL = "XC26RLKB=L\nXC26GHKB=A\nXC26ECDV=1\nXC26CVER=03\nMKMONTH=200406\n";

// A row with registered "" appends no register record. A9 has no DataPaths entry, so its only
// message is "Cannot find A9 path". An empty identifier fails without any message at all.
const CdCase kCdCases[] = {
    {"match, side missing counts as R", "O", "A1", kFileR, "03", "R", "TJB", {}, true, {}},
    {"both sides: RA1 matches a file without side", "B", "RA1", kFileR, "03", "R", "TJB", {}, true, {}},
    {"both sides: A1 never matches side L", "B", "A1", kFileL, "03", "L", "TJB", {}, false, {"Please insert A1 CD"}},
    {"both sides: LA1 matches side L", "B", "LA1", kFileL, "03", "L", "TJB", {}, true, {}},
    {"wrong version, cancel",
     "O",
     "A1",
     kFileR,
     "02",
     "R",
     "TJB",
     {MsgResult::Cancel},
     false,
     {"Incorrect CD version"}},
    {"no file, retry then cancel",
     "O",
     "A1",
     nullptr,
     "03",
     "R",
     "TJB",
     {MsgResult::Ok, MsgResult::Cancel},
     false,
     {"Please insert A1 CD", "Please insert A1 CD"}},
    {"other CD in the drive",
     "O",
     "A1",
     "XC26GHKB=A\nXC26ECDV=2\nXC26CVER=03\n",
     "03",
     "R",
     "TJB",
     {},
     false,
     {"Please insert A1 CD"}},
    {"home market: register without side still found", "O", "A1", kFileR, "03", "", "TJB", {}, true, {}},
    {"other market: register without side stands for either side", "O", "A1", kFileR, "03", "", "EU", {}, true, {}},
    {"other market: register of the other side does not match",
     "O",
     "A1",
     kFileR,
     "03",
     "L",
     "EU",
     {},
     false,
     {"Incorrect CD version"}},
    {"unknown identifier", "O", "A9", kFileR, "03", "R", "TJB", {}, false, {"Cannot find A9 path"}},
    {"empty identifier: silent", "O", "", kFileR, "03", "R", "TJB", {}, false, {}},
};

// The TAppEnv is moved into the TDataTop, which holds it from then on; callers reach it through
// top->Env() to set DataPaths before PrepareDatabase.
std::unique_ptr<TDataTop> MakeTop(const fs::path& root, const std::string& simuke, const std::string& rlType) {
  auto env = std::make_unique<TAppEnv>(AppProgram::Viewer, root / "TRVEPC.INI");
  env->LocalPath = (root / "local").string();
  env->SIMUKE = simuke;
  env->RLType = rlType;
  // The local folder exists before PrepareDatabase here; a missing one is the subject of
  // MissingLocalFolderStillWarnsAndGoesOn.
  fs::create_directories(root / "local");
  auto top = std::make_unique<TDataTop>(std::move(env));
  return top;
}

TEST(OpenCD, TableOfCases) {
  for (const CdCase& c : kCdCases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per row, so no BTCEVER.DAT or register table from an earlier row is seen.
    const fs::path root = FreshDir("opencd");
    const fs::path cd = root / "cd";
    fs::create_directories(cd);
    if (c.fileText) WriteFile(cd / "BTCEVER.DAT", c.fileText);
    auto top = MakeTop(root, c.simuke, c.rlType);
    // All three identifiers lead to the same folder, so a failure comes from matching side, kind
    // and version, not from the path look-up.
    top->Env().DataPaths = {{"A1", cd.string()}, {"RA1", cd.string()}, {"LA1", cd.string()}};
    auto script = InstallScript();
    // PrepareDatabase opens LocalDB, so it must run before the register record is appended. Its
    // own start-up messages are then cleared, leaving only OpenCD's messages to compare.
    top->PrepareDatabase();
    if (std::string(c.registered).size())
      top->Connections().LocalDB().table("BTCEVER").append(
          {{"XC26RLKB", c.registerSide}, {"XC26GHKB", "A"}, {"XC26ECDV", "1"}, {"XC26CVER", c.registered}});
    script->shown.clear();
    script->answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(top->Connections().OpenCD(c.id), c.opened);
    EXPECT_EQ(script->Texts(), c.messages);
    EXPECT_EQ(top->Connections().RootDB().isOpen(), c.opened);
    // Buttons and kinds by text: "Cannot find" offers Ok alone and every other text offers Ok and
    // Cancel. "Incorrect CD version" is an error, "Please insert" a warning, and anything else is
    // info.
    for (const Shown& s : script->shown) {
      EXPECT_EQ(s.buttons, s.text.starts_with("Cannot find") ? MsgButtons::Ok : MsgButtons::OkCancel);
      const MsgKind kind = s.text == "Incorrect CD version"      ? MsgKind::Error
                           : s.text.starts_with("Please insert") ? MsgKind::Warning
                                                                 : MsgKind::Info;
      EXPECT_EQ(s.kind, kind) << s.text;
    }
    // A failed open leaves RootDB with an empty folder rather than the drive folder.
    EXPECT_EQ(top->Connections().RootDB().folder(), c.opened ? cd : fs::path());
  }
}

// The first version file names number 2, so the insert prompt appears once. beforeAnswer runs
// before the Ok is returned and swaps in the right file under a lowercase name. The retry succeeds
// only if that name is found.
TEST(OpenCD, RetrySucceedsOnceTheRightCdIsInserted) {
  const fs::path root = FreshDir("opencd_retry");
  const fs::path cd = root / "cd";
  fs::create_directories(cd);
  WriteFile(cd / "BTCEVER.DAT", "XC26GHKB=A\nXC26ECDV=2\nXC26CVER=03\n");
  auto top = MakeTop(root, "TJB", "O");
  top->Env().DataPaths = {{"A1", cd.string()}};
  auto script = InstallScript();
  top->PrepareDatabase();
  top->Connections().LocalDB().table("BTCEVER").append(
      {{"XC26RLKB", "R"}, {"XC26GHKB", "A"}, {"XC26ECDV", "1"}, {"XC26CVER", "03"}});
  script->shown.clear();
  script->answers = {MsgResult::Ok};
  script->beforeAnswer = [&](const Shown&) {
    WriteFile(cd / "btcever.dat", kFileR);
    fs::remove(cd / "BTCEVER.DAT");
  };
  EXPECT_TRUE(top->Connections().OpenCD("A1"));
  // A single prompt: after Ok the folder is read again and matches.
  EXPECT_EQ(script->Texts(), std::vector<std::string>{"Please insert A1 CD"});
  EXPECT_EQ(top->Connections().CdId(), "A1");
}

// A catalogue number from the tables names a folder of the current CD and never one beside it.
TEST(BindCatalogue, OnlyAFolderOfTheCd) {
  const fs::path root = FreshDir("bindcatalogue");
  const fs::path cd = root / "cd";
  // KS2101 and AB_123 are the only catalogue folders; "AB 123" must reach AB_123 and "ks2101" must
  // reach KS2101.
  fs::create_directories(cd / "KS2101");
  fs::create_directories(cd / "AB_123");
  // "out" is a real folder beside the CD, so "../out" would resolve to something; the bind must
  // still refuse it.
  fs::create_directories(root / "out");
  WriteFile(cd / "BTCEVER.DAT", kFileR);
  auto top = MakeTop(root, "TJB", "O");
  top->Env().DataPaths = {{"A1", cd.string()}};
  auto script = InstallScript();
  top->PrepareDatabase();
  top->Connections().LocalDB().table("BTCEVER").append(
      {{"XC26RLKB", "R"}, {"XC26GHKB", "A"}, {"XC26ECDV", "1"}, {"XC26CVER", "03"}});
  ASSERT_TRUE(top->Connections().OpenCD("A1"));
  struct Case {
    const char* catalogNo;
    std::optional<fs::path> folder;  // nullopt: nothing bound
  };
  const Case cases[] = {
      {"KS2101", cd / "KS2101"}, {"ks2101", cd / "KS2101"}, {"AB 123", cd / "AB_123"}, {"../out", std::nullopt},
      {"..", std::nullopt},      {"/tmp", std::nullopt},    {"KS/../", std::nullopt},
  };
  for (const Case& c : cases) {
    // Binding KS2101 first in every round shows that a refused bind clears CatalogDB's folder to
    // an empty path instead of leaving the earlier one bound.
    ASSERT_TRUE(top->Connections().BindCatalogue("KS2101"));
    EXPECT_EQ(top->Connections().BindCatalogue(c.catalogNo), c.folder.has_value()) << c.catalogNo;
    EXPECT_EQ(top->Connections().CatalogDB().folder(), c.folder.value_or(fs::path())) << c.catalogNo;
  }
}

// Each row fills a register with (side, kind, number) records. Kind A with number 1 on either side
// silences the import prompt. A register holding only other records asks for A1, and an empty one
// asks for any CD.
TEST(PrepareDatabase, RegisterMessages) {
  struct Case {
    const char* what;
    std::vector<std::array<const char*, 3>> register_;  // side, kind, number
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"empty register", {}, {"CD not imported. Please import CD."}},
      {"no A1", {{"R", "A", "2"}, {"R", "H", "1"}}, {"Please import A1 CD."}},
      {"A1 present", {{"R", "A", "1"}}, {}},
      {"A1 with left side", {{"L", "A", "1"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = FreshDir("prepare");
    auto top = MakeTop(root, "TJB", "O");
    db::createTableFile(root / "local", db::tableDef("BTCEVER", db::Market::Home));
    {
      // This Database lives only inside the braces, so its hold on the register table ends before
      // PrepareDatabase opens the same folder.
      db::Database local("LocalDB");
      local.setPath(root / "local");
      for (const auto& r : c.register_)
        local.table("BTCEVER").append({{"XC26RLKB", r[0]}, {"XC26GHKB", r[1]}, {"XC26ECDV", r[2]}, {"XC26CVER", "01"}});
    }
    auto script = InstallScript();
    // An install folder that does not exist: ProgramFolder stays empty and StartupNotes records
    // something, yet PrepareDatabase still goes on.
    top->Env().InstallPath = (root / "no such folder").string();
    const fs::path cwd = fs::current_path();
    top->PrepareDatabase();
    EXPECT_EQ(fs::current_path(), cwd);  // the current folder is never changed
    EXPECT_TRUE(top->ProgramFolder().empty());
    EXPECT_FALSE(top->StartupNotes().empty());
    EXPECT_EQ(script->Texts(), c.messages);
    EXPECT_TRUE(top->Connections().LocalDB().isOpen());
    // Only BTCEVER was created by the test, so BTCEPRV existing afterwards shows PrepareDatabase
    // makes tables that are missing.
    EXPECT_TRUE(top->Connections().LocalDB().tableExists("BTCEPRV"));
  }
}

// With no local folder and SIMUKE "EU", the import prompt is still shown, no licence plates are
// reported and CatIndex is "PK".
TEST(PrepareDatabase, MissingLocalFolderStillWarnsAndGoesOn) {
  const fs::path root = FreshDir("prepare_nolocal");
  auto env = std::make_unique<TAppEnv>(AppProgram::Viewer, root / "TRVEPC.INI");
  env->LocalPath = (root / "missing").string();
  env->SIMUKE = "EU";
  TDataTop top(std::move(env));
  auto script = InstallScript();
  top.PrepareDatabase();
  EXPECT_EQ(script->Texts(), std::vector<std::string>{"CD not imported. Please import CD."});
  EXPECT_FALSE(top.Connections().HasLicensePlates());
  EXPECT_EQ(top.Connections().CatIndex(), "PK");
}

TEST(UsageRights, MemoRightsByMarketAndFile) {
  struct Case {
    const char* simuke;
    const char* file;  // nullptr = no file
    bool full;
  };
  const std::string line20 = "12345678901234567890";
  // Under "TJB", full rights need no file; under "EU" they need usufruct.epf whose first line has
  // "0" as its 21st character. For "12345\n6789…", the first line "12345" is too short, so rights
  // are not full.
  const Case cases[] = {
      {"TJB", nullptr, true},
      {"EU", nullptr, false},
      {"EU", "12345678901234567890", false},            // 20 characters
      {"EU", "123456789012345678900", true},            // 21st is "0"
      {"EU", "123456789012345678901XYZ", false},        // 21st is "1"
      {"EU", "123456789012345678900\r\nsecond", true},  // CR LF
      {"EU", "12345\n678901234567890000", false},       // only the first line counts
  };
  for (const Case& c : cases) {
    const fs::path root = FreshDir("rights");
    auto top = MakeTop(root, c.simuke, "O");
    if (c.file) WriteFile(root / "local" / "usufruct.epf", c.file);
    EXPECT_EQ(top->HasFullMemoRights(), c.full) << c.simuke << " " << (c.file ? c.file : "(none)");
  }
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

// Connect fails at once on an empty alias. Then a service file is named through PGSERVICEFILE,
// holding an entry that points at no running server. The error starts with the unreachable text,
// and Query without a connection returns false.
TEST(ExtDB, UnreachableServiceGivesAClearError) {
  TExtDB ext;
  EXPECT_FALSE(ext.Connect());
  EXPECT_NE(ext.LastError().find("\"BDEAlias\" is empty"), std::string::npos);
  const fs::path services = testing::FreshDir("pgservice") / "pg_service.conf";
  testing::WriteFile(services, "[tarvo_none]\nhost=127.0.0.1\nport=1\ndbname=x\n");
  test::ScopedEnv serviceFile("PGSERVICEFILE", services.string());
  ext.SetAlias("tarvo_none");
  EXPECT_FALSE(ext.Connect());
  EXPECT_EQ(ext.LastError().rfind("External database \"tarvo_none\" is unreachable: ", 0), 0u) << ext.LastError();
  std::vector<std::vector<std::string>> rows;
  EXPECT_FALSE(ext.Query("select 1", {}, rows));
}

// With a server at hand (scripts/run-tests.sh starts a private one and names its service in
// TARVO_TEST_PG_SERVICE), the viewer binds ExtDB to the service named by "BDEAlias" when
// "External" is "1", and runs parameterised statements on it.
TEST(ExtDB, PrepareDatabaseBindsTheNamedService) {
  // Skipped unless a test server's service name is given in the environment.
  const char* service = std::getenv("TARVO_TEST_PG_SERVICE");
  if (!service || !*service) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
  const fs::path root = testing::FreshDir("extdb_live");
  auto env = std::make_unique<TAppEnv>(AppProgram::Viewer, root / "TRVEPC.INI");
  env->LocalPath = (root / "local").string();
  // "External" set to "1" makes PrepareDatabase give ExtDB the alias from BDEAlias; Connect is
  // called here by the test.
  env->External = "1";
  env->BDEAlias = service;
  TDataTop top(std::move(env));
  auto script = testing::InstallScript();
  top.PrepareDatabase();
  EXPECT_EQ(top.Connections().ExtDB().Alias(), service);
  ASSERT_TRUE(top.Connections().ExtDB().Connect()) << top.Connections().ExtDB().LastError();
  std::vector<std::vector<std::string>> rows;
  // $1 and $2 are bound from the vector in order, so the single row holds "BK3P" + "-" + "101110".
  ASSERT_TRUE(top.Connections().ExtDB().Query("SELECT $1::text || '-' || $2::text", {"BK3P", "101110"}, rows))
      << top.Connections().ExtDB().LastError();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::vector<std::string>{"BK3P-101110"});
  // A failing statement reports the server's message and leaves the connection usable.
  EXPECT_FALSE(top.Connections().ExtDB().Query("SELECT * FROM no_such_table", {}, rows));
  EXPECT_NE(top.Connections().ExtDB().LastError().find("no_such_table"), std::string::npos)
      << top.Connections().ExtDB().LastError();
  // A statement that succeeds right after a failed one shows the failure left the connection
  // usable.
  EXPECT_TRUE(top.Connections().ExtDB().Query("SELECT 1", {}, rows));
}

}  // namespace
}  // namespace tarvo
