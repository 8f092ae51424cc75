// The import of catalogue CDs: which CD is taken for an identifier, the version questions, the
// full copy and the folder-by-folder sync, the register, the program update of the first CD and
// the supersession CD. Every case checks what is on disk and in the local register afterwards,
// and that a refused or failed import leaves the dealer's folders as they were.
#include "viewer/datasetup/tdatacdimport.h"

#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "platform/profile.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tarvo {
namespace {

// Creates the parent folders first, so a test can write into a folder that does not exist yet. The
// binary mode keeps "\r\n" endings byte for byte, as the version file needs them.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string, because
// nothing comes out of its buffer.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the version file of a CD folder. The side line is left out when `side` is empty, so
// WriteVersion(d, "", "A", "03") starts with "XC26GHKB=A", while side "L" puts "XC26RLKB=L\r\n" in
// front. XC26ECDV is always 1, and the month defaults to "200406".
void WriteVersion(const fs::path& folder, const std::string& side, const std::string& kind, const std::string& version,
                  const std::string& month = "200406") {
  WriteFile(folder / "BTCEVER.DAT", (side.empty() ? "" : "XC26RLKB=" + side + "\r\n") + "XC26GHKB=" + kind +
                                        "\r\nXC26ECDV=1\r\nXC26CVER=" + version + "\r\nMKMONTH=" + month + "\r\n");
}

// ---- which CD, which question ----------------------------------------------------------------------

struct SideCase {
  // The RLType setting written into ExecEnv for the case; an empty string is written as it stands.
  const char* rlType;
  const char* id;
  const char* cdSide;  // "" : the file has no side
  // Whether CdIn must accept the CD folder for `id`.
  bool matches;
};
class CdSide : public testing::TestWithParam<SideCase> {};

// Each case writes a one-CD folder with the case's side and kind "A", sets RLType, and checks only
// whether CdIn returns a CD for the identifier. CS is "S" in every case.
TEST_P(CdSide, TheSideOfTheIdentifierChoosesTheCd) {
  const SideCase& c = GetParam();
  test::ScratchDir dir("cdside");
  WriteVersion(dir / "cd", c.cdSide, "A", "03");
  test::SettingsFile ini;
  ini.Set("ExecEnv", "RLType", c.rlType).Set("ExecEnv", "CS", "S").Write(dir / "TRVEPC.INI");
  const TAppEnv env(AppProgram::Viewer, dir / "TRVEPC.INI");
  const TDataCdImport import(env);
  EXPECT_EQ(import.CdIn(dir / "cd", c.id).has_value(), c.matches);
}

// Reading the rows: under RLType "B", a file without a side acts as "R", so "RA1" matches and
// "LA1" does not. With an empty RLType the plain "A1" matches even an "L" CD. "LA2" misses because
// the file's XC26ECDV is 1.
INSTANTIATE_TEST_SUITE_P(Cases, CdSide,
                         testing::Values(SideCase{"B", "LA1", "", false},     // no side counts as R
                                         SideCase{"B", "RA1", "", true},      //
                                         SideCase{"B", "LA1", "L", true},     //
                                         SideCase{"B", "RA1", "L", false},    //
                                         SideCase{"", "A1", "L", true},       // sides not in use
                                         SideCase{"B", "LA2", "L", false}));  // another number

// The lower-case file name with bare "\n" endings is still found and read. The missing side line
// reads as "R".
TEST(CdVersionFile, FoundWithoutRegardToCaseAndCheckedBeforeUse) {
  test::ScratchDir dir("cdversion");
  WriteFile(dir / "a" / "btcever.dat", "XC26GHKB=A\nXC26ECDV=1\nXC26CVER=03\nMKMONTH=200406\n");
  const TCdVersionRead a = ReadCdVersion(dir / "a");
  EXPECT_TRUE(a.valid());
  EXPECT_EQ(a.version.side, "R");
  // Each pair breaks one rule of the version file: a one-digit version, a non-digit, a four-digit
  // month, month 13, and a letter in the month. Each must leave the read invalid.
  for (const auto& [version, month] : std::vector<std::pair<std::string, std::string>>{
           {"3", "200406"}, {"0x", "200406"}, {"03", "2004"}, {"03", "200413"}, {"03", "20040a"}}) {
    WriteVersion(dir / "b", "", "A", version, month);
    EXPECT_FALSE(ReadCdVersion(dir / "b").valid()) << version << " " << month;
  }
  // The sign follows the first argument: negative when it is the older version, zero when they are
  // the same.
  EXPECT_LT(CompareCdVersions("09", "10"), 0);  // as numbers
  EXPECT_GT(CompareCdVersions("10", "09"), 0);
  EXPECT_EQ(CompareCdVersions("03", "03"), 0);
}

struct QuestionCase {
  const char* cs;
  const char* installed;  // "" : not registered
  // The version written into the CD folder's version file.
  const char* cdVersion;
  // The scripted replies, in the order the prompts appear. `texts` lists every prompt that must
  // have been shown.
  std::vector<MsgResult> answers;
  std::vector<std::string> texts;
  // `found` says whether WaitForCd returns a CD. `overwrite` is what that result carries when it
  // does.
  bool found;
  bool overwrite;
};
class CdQuestion : public testing::TestWithParam<QuestionCase> {};

// Waits for A1, with the registered version given (or none), then compares both the questions
// asked and whether the result asks to overwrite.
TEST_P(CdQuestion, OlderOrSameVersionIsAskedOnAServerOnly) {
  const QuestionCase& c = GetParam();
  test::ScratchDir dir("cdquestion");
  WriteVersion(dir / "cd", "", "A", c.cdVersion);
  test::SettingsFile ini;
  ini.Set("ExecEnv", "CS", c.cs).Write(dir / "TRVEPC.INI");
  const TAppEnv env(AppProgram::Viewer, dir / "TRVEPC.INI");
  test::ScopedScript prompts(test::Unanswered::Decline);
  prompts->answers = {c.answers.begin(), c.answers.end()};
  // Only the scratch CD folder is searched; searchDrives false keeps real drives out of the test.
  TDataCdImport import(env, {.extraRoots = {dir / "cd"}, .searchDrives = false});
  // An empty `installed` becomes nullopt, which stands for a CD that is not registered yet.
  const auto found = import.WaitForCd("A1", *c.installed ? std::optional<std::string>(c.installed) : std::nullopt);
  EXPECT_EQ(prompts->Texts(), c.texts);
  ASSERT_EQ(found.has_value(), c.found);
  if (found) EXPECT_EQ(found->overwrite, c.overwrite);
}

const std::string kSame = "CD already imported.\nOverwrite?";
const std::string kOld = "Old CD inserted.\nOverwrite?";
const std::string kInsert = "Please insert A1 into CD drive.";
// Read with the rows: "9" installed and "10" on the CD asks nothing, because 10 is newer as a
// number although "10" sorts before "9" as text. Answering No to "already imported" leads to the
// insert prompt, and Cancel there ends with nothing found. A client ("C") is never asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, CdQuestion,
    testing::Values(QuestionCase{"S", "", "03", {}, {}, true, false},    // not imported yet
                    QuestionCase{"S", "02", "03", {}, {}, true, false},  // newer CD
                    QuestionCase{"S", "9", "10", {}, {}, true, false},   // numbers, not text
                    QuestionCase{"S", "03", "03", {MsgResult::Yes}, {kSame}, true, true},
                    QuestionCase{"S", "10", "09", {MsgResult::Yes}, {kOld}, true, true},
                    QuestionCase{"S", "03", "03", {MsgResult::No, MsgResult::Cancel}, {kSame, kInsert}, false, false},
                    QuestionCase{"C", "03", "03", {}, {}, true, false}));  // a client is not asked

// The first CD has the one-digit version "3", so it is refused with a message and the first Ok
// answers that message. The second Ok answers the insert prompt.
TEST(CdWait, AMalformedCdIsRefusedAndTheNextTryFindsTheRightOne) {
  test::ScratchDir dir("cdwait");
  WriteVersion(dir / "cd", "", "A", "3");
  test::SettingsFile ini;
  ini.Set("ExecEnv", "CS", "S").Write(dir / "TRVEPC.INI");
  const TAppEnv env(AppProgram::Viewer, dir / "TRVEPC.INI");
  test::ScopedScript prompts(test::Unanswered::Decline);
  prompts->answers = {MsgResult::Ok, MsgResult::Ok};
  // Runs before each scripted answer. Rewriting the version only at the insert prompt means the
  // next look at the folder finds version "04".
  prompts->beforeAnswer = [&](const test::Shown& s) {
    if (s.text == kInsert) WriteVersion(dir / "cd", "", "A", "04");  // the right CD is inserted
  };
  TDataCdImport import(env, {.extraRoots = {dir / "cd"}, .searchDrives = false});
  const auto found = import.WaitForCd("A1", std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->version.version, "04");
  // Exactly two prompts: the invalid-version message, then the request to insert A1.
  ASSERT_EQ(prompts->shown.size(), 2u);
  EXPECT_NE(prompts->shown[0].text.find("has no valid version"), std::string::npos);
  EXPECT_EQ(prompts->shown[1].text, kInsert);
}

// ---- imports of a CD set --------------------------------------------------------------------------

// An installation with a CD set: dir/cds/A1 (version 03) and H1 written by the CD builder,
// dir/local the local folder, dir/data/A1 the CD's folder, dir/install the program folder.
class CdImport : public testing::Test {
protected:
  // The CD set is built once for the whole suite. Tests that change a CD work on a copy from
  // CopyOfA1, so every test sees the same built A1 and H1. The path is held through a pointer that
  // lives from SetUpTestSuite to TearDownTestSuite.
  static void SetUpTestSuite() {
    cds_ = new fs::path(test::FreshDir("cdimport-cds"));
    cdbuilder::BuildCds({.scale = cdbuilder::Scale::Tiny, .seed = 3}, *cds_);
  }
  static void TearDownTestSuite() { delete cds_; }

  // Each test starts with a fresh folder and a server installation ("CS" = "S"). DataPath1 maps A1
  // to dir/data/A1; the local, install and save folders sit beside it.
  void SetUp() override {
    dir_ = test::FreshDir("cdimport");
    fs::create_directories(dir_ / "local");
    ini_.Set("ExecEnv", "CS", "S")
        .Set("ExecEnv", "LocalPath", (dir_ / "local").string())
        .Set("ExecEnv", "InstallPath", (dir_ / "install").string())
        .Set("ExecEnv", "SavePath", (dir_ / "save").string())
        .Set("ExecEnv", "DataPath1", "A1," + (dir_ / "data" / "A1").string())
        .Set("Locale", "SIMUKE", "TJB");
    WriteIni();
  }
  // env_ is rebuilt from the file just written. A test that changes ini_ after SetUp must call
  // this again for the import to see the change.
  void WriteIni() {
    ini_.Write(dir_ / "TRVEPC.INI");
    env_ = std::make_unique<TAppEnv>(AppProgram::Viewer, dir_ / "TRVEPC.INI");
  }
  fs::path Cd(const std::string& id) const { return *cds_ / id; }
  fs::path Data() const { return dir_ / "data" / "A1"; }
  fs::path Local() const { return dir_ / "local"; }

  // A copy of the A1 CD that the test may change.
  fs::path CopyOfA1(const std::string& name) {
    // The copy keeps the builder's permissions. Owner write is added to every entry so the test
    // can edit the files and later remove them.
    const fs::path to = dir_ / name;
    fs::copy(Cd("A1"), to, fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(to))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    return to;
  }

  // One import of `ids`, searching only `roots`. A set `overwrite` answers the version question
  // ahead of time, while nullopt leaves it to the prompts. `progress` can stop the copy, and
  // `company` is passed on to ImportSelected.
  TCdImportResult Import(const std::vector<fs::path>& roots, const std::vector<std::string>& ids = {"A1"},
                         std::optional<bool> overwrite = std::nullopt,
                         std::function<bool(const std::string&)> progress = {}, const std::string& company = {}) {
    TDataCdImport import(
        *env_, {.progress = std::move(progress), .extraRoots = roots, .searchDrives = false, .overwrite = overwrite});
    return import.ImportSelected(ids, company);
  }

  // The rows of the local BTCEVER table. The result is empty while the local folder has no such
  // table, as after a client or refused import.
  std::vector<db::Record> Register() const {
    db::Database local("L", db::Access::ReadOnly);
    if (!local.setPath(Local()) || !local.tableExists(db::tbl::BTCEVER)) return {};
    return local.table(db::tbl::BTCEVER).read();
  }
  // Maps each local BTCEMKD row, keyed as XC26HDSF + "/" + XC26HDSK (for example "1/KS2101"), to
  // its XC26UPTM value as text. The map is empty when there is no table.
  std::map<std::string, std::string> FolderTimes() const {
    std::map<std::string, std::string> out;
    db::Database local("L", db::Access::ReadOnly);
    if (!local.setPath(Local()) || !local.tableExists(db::tbl::BTCEMKD)) return out;
    for (const db::Record& r : local.table(db::tbl::BTCEMKD).read())
      out[r.text(db::fld::XC26HDSF) + "/" + r.text(db::fld::XC26HDSK)] = r.value(db::fld::XC26UPTM).toString();
    return out;
  }

  static fs::path* cds_;
  fs::path dir_;
  test::SettingsFile ini_;
  std::unique_ptr<TAppEnv> env_;
  test::ScopedScript prompts_{test::Unanswered::Decline};
};
fs::path* CdImport::cds_ = nullptr;

// The tiny CD set's BTCEMKD holds three folder rows, so three folder times are registered.
TEST_F(CdImport, AFirstImportCopiesTheCdWithoutItsProgramAndTemplateFoldersAndRegistersIt) {
  const TCdImportResult r = Import({Cd("A1")});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Import successfully completed"});
  EXPECT_TRUE(fs::is_regular_file(Data() / "BTCEVER.DAT"));
  EXPECT_TRUE(fs::is_regular_file(Data() / "BTCEMKD.DB"));
  EXPECT_TRUE(fs::is_directory(Data() / "KS2101"));
  EXPECT_TRUE(fs::is_directory(Data() / "image" / "K01"));
  // The HDDATA and TRVEPC folders stay on the CD, and no ".tarvo-import" entry is left in the data
  // folder after success.
  EXPECT_FALSE(fs::exists(Data() / "HDDATA"));
  EXPECT_FALSE(fs::exists(Data() / "TRVEPC"));
  EXPECT_FALSE(fs::exists(Data() / ".tarvo-import"));
  ASSERT_EQ(Register().size(), 1u);
  EXPECT_EQ(Register()[0].text(db::fld::XC26CVER), "03");
  EXPECT_EQ(Register()[0].text(db::fld::XC26CDDT), "200406");
  EXPECT_EQ(FolderTimes().size(), 3u);
}

// The second run passes overwrite true, so no question is shown. The one register row and the
// three folder times are replaced, not added again.
TEST_F(CdImport, TwoImportsOfOneCdLeaveOneRegisterRow) {
  ASSERT_TRUE(Import({Cd("A1")}).ok);
  ASSERT_TRUE(Import({Cd("A1")}, {"A1"}, true).ok);  // "CD already imported" answered for overwrite
  EXPECT_EQ(Register().size(), 1u);
  EXPECT_EQ(FolderTimes().size(), 3u);
}

// A client reports success but copies no folder and writes no register row.
TEST_F(CdImport, AClientInstallationCopiesAndRegistersNothing) {
  ini_.Set("ExecEnv", "CS", "C");
  WriteIni();
  ASSERT_TRUE(Import({Cd("A1")}).ok);
  EXPECT_FALSE(fs::exists(Data()));
  EXPECT_TRUE(Register().empty());
}

// The first import gives the version-03 baseline that the copied, changed CD is compared with.
TEST_F(CdImport, ANewerCdIsSynchronisedFolderByFolder) {
  ASSERT_TRUE(Import({Cd("A1")}).ok);
  // Version 04: the catalogue KS2101 changed, the image folder K01 did not, KSX is gone and a
  // catalogue KS2102 is new.
  const fs::path v2 = CopyOfA1("A1v4");
  WriteVersion(v2, "", "A", "04", "200410");
  WriteFile(v2 / "KS2101" / "NEW.TXT", "new");
  fs::remove_all(v2 / "image" / "KSX");
  // The new catalogue is written in lower case on the CD, yet it must arrive as KS2102.
  WriteFile(v2 / "ks2102" / "BTCENVI.TXT", "added");  // found without regard to case
  {
    db::Database cd("CD");
    ASSERT_TRUE(cd.setPath(v2));
    db::Table mkd = cd.table(db::tbl::BTCEMKD);
    // The table decides each folder's change: KS2101 gets a newer time (update), the KSX row goes
    // (remove), the appended KS2102 row is new (add), and K01 keeps its time (keep).
    mkd.updateWhere({"XC26HDSK = ?", {"KS2101"}}, {{db::fld::XC26UPTM, db::Value("2004-10-01 00:00:00.000")}});
    mkd.removeWhere({"XC26HDSK = ?", {"KSX"}});
    mkd.append({{db::fld::XC26RLKB, "R"},
                {db::fld::XC26GHKB, "A"},
                {db::fld::XC26ECDV, "1"},
                {db::fld::XC26HDSF, "1"},
                {db::fld::XC26HDSK, "KS2102"},
                {db::fld::XC26UPTM, db::Value("2004-10-01 00:00:00.000")}});
  }
  // A file that exists only in the dealer's copy of K01. Its survival shows that a kept folder is
  // not touched.
  WriteFile(Data() / "image" / "K01" / "KEEP.TXT", "kept");

  // Plan is asked for separately to see the decision per folder before the import carries it out.
  TDataCdImport planner(*env_, {.extraRoots = {v2}, .searchDrives = false});
  const TCdPlan plan = planner.Plan("A1", *planner.CdIn(v2, "A1"));
  EXPECT_EQ(plan.mode, CdCopyMode::Incremental);
  std::map<std::string, std::string> changes;
  for (const TCdFolderChange& f : plan.folders) changes[f.name] = FolderChangeName(f.change);
  EXPECT_EQ(changes, (std::map<std::string, std::string>{
                         {"K01", "keep"}, {"KS2101", "update"}, {"KS2102", "add"}, {"KSX", "remove"}}));

  const TCdImportResult r = Import({v2});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(ReadFile(Data() / "KS2101" / "NEW.TXT"), "new");
  EXPECT_EQ(ReadFile(Data() / "KS2102" / "BTCENVI.TXT"), "added");
  EXPECT_EQ(ReadFile(Data() / "image" / "K01" / "KEEP.TXT"), "kept");  // not touched
  EXPECT_FALSE(fs::exists(Data() / "image" / "KSX"));
  EXPECT_NE(ReadFile(Data() / "BTCEVER.DAT").find("XC26CVER=04"), std::string::npos);
  ASSERT_EQ(Register().size(), 1u);
  EXPECT_EQ(Register()[0].text(db::fld::XC26CVER), "04");
  const auto times = FolderTimes();
  // KSX's row is dropped from the local table. The changed and added folders take the CD's October
  // time, and K01 keeps June.
  EXPECT_EQ(times.count("2/KSX"), 0u);
  EXPECT_EQ(times.at("1/KS2102").substr(0, 10), "2004-10-01");
  EXPECT_EQ(times.at("1/KS2101").substr(0, 10), "2004-10-01");
  EXPECT_EQ(times.at("2/K01").substr(0, 10), "2004-06-01");
}

// Two versions of a CD set as the CD builder writes them: the first with its program update, the
// next with one catalogue changed. Of the folders with a time stamp the newer CD copies that
// catalogue only: every other one keeps its files' times.
TEST_F(CdImport, TheNextVersionOfABuiltCdSetCopiesOnlyItsChangedCatalogue) {
  // Both builds use the same seed, so they differ only by revision 1 (one changed catalogue) and
  // by the program update on the first.
  const cdbuilder::Manifest first =
      cdbuilder::BuildCds({.scale = cdbuilder::Scale::Tiny, .seed = 3, .programUpdate = true}, dir_ / "v0");
  const cdbuilder::Manifest next =
      cdbuilder::BuildCds({.scale = cdbuilder::Scale::Tiny, .seed = 3, .revision = 1}, dir_ / "v1");
  ASSERT_EQ(next.cds[0].changedCatalogues.size(), 1u);
  const std::string changed = next.cds[0].changedCatalogues[0];

  // programArgument "-1" reaches the updater after the CD root, which is why binupdate.ran holds
  // "root|-1".
  TDataCdImport firstImport(*env_,
                            {.extraRoots = {dir_ / "v0" / "A1"}, .searchDrives = false, .programArgument = "-1"});
  const TCdImportResult r0 = firstImport.ImportSelected({"A1"});
  ASSERT_TRUE(r0.ok) << r0.message;
  EXPECT_TRUE(r0.restartNeeded);
  EXPECT_EQ(ReadFile(dir_ / "install" / "BIN" / "binupdate.ran"), (dir_ / "v0" / "A1").string() + "|-1\n");

  // The write time of each data file after the first import. More than ten files make the
  // kept-time check below meaningful.
  std::map<fs::path, fs::file_time_type> before;
  for (const auto& e : fs::recursive_directory_iterator(Data()))
    if (e.is_regular_file()) before[fs::relative(e.path(), Data())] = e.last_write_time();
  ASSERT_GT(before.size(), 10u);

  TDataCdImport planner(*env_, {.extraRoots = {dir_ / "v1" / "A1"}, .searchDrives = false});
  const TCdPlan plan = planner.Plan("A1", *planner.CdIn(dir_ / "v1" / "A1", "A1"));
  EXPECT_EQ(plan.mode, CdCopyMode::Incremental);
  std::vector<std::string> updated;
  for (const TCdFolderChange& f : plan.folders)
    if (f.change != TCdFolderChange::Change::Keep) updated.push_back(f.name);
  EXPECT_EQ(updated, std::vector<std::string>{changed});

  const TCdImportResult r1 = Import({dir_ / "v1" / "A1"});
  ASSERT_TRUE(r1.ok) << r1.message;
  EXPECT_FALSE(r1.restartNeeded);  // the newer CD carries no program update
  EXPECT_EQ(Register()[0].text(db::fld::XC26CVER), next.cds[0].version);
  int kept = 0, copied = 0;
  for (const auto& [file, time] : before) {
    SCOPED_TRACE(file.string());
    // The first path component places a file: in the changed catalogue, at the CD root (no
    // parent), or under "bulletin".
    const bool inChanged = file.begin()->string() == changed;
    // The CD's root files and its bulletin tree come with every version.
    const bool everyTime = !file.has_parent_path() || file.begin()->string() == "bulletin";
    if (inChanged || everyTime) {
      ++copied;
      continue;
    }
    // A file that must not be copied keeps its exact write time.
    EXPECT_EQ(fs::last_write_time(Data() / file), time);
    ++kept;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(copied, 1);
  // The changed catalogue's table is now byte for byte the one on the newer CD.
  EXPECT_EQ(ReadFile(Data() / changed / "BTCEKIJ.DB"), ReadFile(dir_ / "v1" / "A1" / changed / "BTCEKIJ.DB"));
  EXPECT_EQ(FolderTimes().at("1/" + next.cds[0].catalogues[0]).substr(0, 10), "2004-07-01");
}

// The callback is called with an empty string and with other texts. Empty calls always go on; the
// others are counted, and the fifth returns false (++files reaches 5), which stops the copy.
TEST_F(CdImport, AnInterruptedImportLeavesTheRegisterAndIsCopiedWholeNextTime) {
  int files = 0;
  const TCdImportResult r =
      Import({Cd("A1")}, {"A1"}, std::nullopt, [&](const std::string& s) { return s.empty() || ++files < 5; });
  EXPECT_FALSE(r.ok);
  // After the stop there is neither a version file in the data folder nor a register row, so the
  // next import finds no earlier copy and copies the CD whole.
  EXPECT_FALSE(fs::exists(Data() / "BTCEVER.DAT"));
  EXPECT_TRUE(Register().empty());
  const TCdImportResult again = Import({Cd("A1")});
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_TRUE(fs::is_regular_file(Data() / "BTCEVER.DAT"));
  EXPECT_EQ(Register().size(), 1u);
}

// A target folder that is not the CD's own is never emptied.
struct TargetCase {
  const char* label;
  std::function<std::string(const fs::path& dir)> folder;  // the folder of A1
  // A part of the refusal text, looked for with find, not matched whole.
  std::string refusal;                                     // part of the message
};
class CdTarget : public CdImport, public testing::WithParamInterface<TargetCase> {};

// Fills the local, save, A2 and a foreign folder with files, points A1 at the case's folder, and
// checks that the import fails, says why, registers nothing and leaves each of those files in
// place.
TEST_P(CdTarget, IsRefusedAndLeftIntact) {
  const TargetCase& c = GetParam();
  const fs::path folder = c.folder(dir_);
  WriteFile(Local() / "MINE.DB", "dealer data");
  WriteFile(dir_ / "save" / "JOB.TXT", "job");
  WriteFile(dir_ / "data" / "A2" / "BTCEVER.DAT", "XC26GHKB=A\n");
  WriteFile(dir_ / "other" / "NOTES.TXT", "notes");
  ini_.Set("ExecEnv", "DataPath1", "A1," + folder.string())
      .Set("ExecEnv", "DataPath2", "A2," + (dir_ / "data" / "A2").string());
  WriteIni();
  const TCdImportResult r = Import({Cd("A1")});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
  EXPECT_EQ(ReadFile(Local() / "MINE.DB"), "dealer data");
  EXPECT_EQ(ReadFile(dir_ / "save" / "JOB.TXT"), "job");
  EXPECT_TRUE(fs::exists(dir_ / "data" / "A2" / "BTCEVER.DAT"));
  EXPECT_EQ(ReadFile(dir_ / "other" / "NOTES.TXT"), "notes");
  EXPECT_TRUE(Register().empty());
}

// The folders refused: LocalPath itself, a folder inside it, SavePath, a parent of A2's folder,
// the installation folder that contains LocalPath, and a folder with files but no BTCEVER.DAT. The
// last lambda names each case by its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, CdTarget,
    testing::Values(TargetCase{"LocalPath", [](const fs::path& d) { return (d / "local").string(); }, "is LocalPath"},
                    TargetCase{"InsideLocal", [](const fs::path& d) { return (d / "local" / "A1").string(); },
                               "lies inside LocalPath"},
                    TargetCase{"SavePath", [](const fs::path& d) { return (d / "save").string(); }, "SavePath"},
                    TargetCase{"Parent", [](const fs::path& d) { return (d / "data").string(); },
                               "contains the folder of A2"},
                    TargetCase{"Installation", [](const fs::path& d) { return d.string(); }, "contains LocalPath"},
                    TargetCase{"ForeignFiles", [](const fs::path& d) { return (d / "other").string(); },
                               "holds files but no BTCEVER.DAT"}),
    [](const testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.label); });

// A local BTCEMKD row named "../keep" is not on the newer CD, so the sync tries to delete that
// folder, which lies outside Data().
TEST_F(CdImport, AFolderNameFromTheTablesThatLeadsOutIsRefused) {
  ASSERT_TRUE(Import({Cd("A1")}).ok);
  WriteFile(dir_ / "data" / "keep" / "FILE.TXT", "outside");
  const fs::path v2 = CopyOfA1("A1bad");
  WriteVersion(v2, "", "A", "04");
  {
    db::Database local("L");
    ASSERT_TRUE(local.setPath(Local()));
    local.table(db::tbl::BTCEMKD)
        .append({{db::fld::XC26RLKB, "R"},
                 {db::fld::XC26GHKB, "A"},
                 {db::fld::XC26ECDV, "1"},
                 {db::fld::XC26HDSF, "1"},
                 {db::fld::XC26HDSK, "../keep"},
                 {db::fld::XC26UPTM, db::Value("2004-06-01 00:00:00.000")}});
  }
  const TCdImportResult r = Import({v2});
  EXPECT_FALSE(r.ok);
  // The whole message, trailing space included. The outside file must remain and the register must
  // still say 03.
  EXPECT_EQ(r.message, "Cannot delete file in " + (Data() / "../keep").string() + " ");
  EXPECT_EQ(ReadFile(dir_ / "data" / "keep" / "FILE.TXT"), "outside");
  EXPECT_EQ(Register().at(0).text(db::fld::XC26CVER), "03");
}

// The first CD's program update: the updater of the CD is copied into the program folder and
// run from there with the CD root and the program's argument.
TEST_F(CdImport, TheFirstCdRunsItsUpdaterAndAFailingOneFailsTheCd) {
  // One round with an updater that succeeds (exit 0) and one that fails (exit 3). Each round
  // clears the data and install folders and uses its own copy of A1.
  for (const int exitCode : {0, 3}) {
    SCOPED_TRACE(exitCode);
    fs::remove_all(Data());
    fs::remove_all(dir_ / "install");
    const fs::path cd = CopyOfA1("A1upd" + std::to_string(exitCode));
    // The script writes "$1|$2" into "ran" beside itself. Finding it in install/BIN shows the
    // updater ran from the program folder with the CD root and "-1".
    WriteFile(cd / "TRVEPC" / "BINUPDATE", std::string("#!/bin/sh\necho \"$1|$2\" > \"$(dirname \"$0\")/ran\"\nexit ") +
                                               std::to_string(exitCode) + "\n");
    // The copy on the CD is made non-executable, so the updater can only have run from the copy
    // made in the program folder.
    fs::permissions(cd / "TRVEPC" / "BINUPDATE", fs::perms::owner_all);  // as a CD mounted noexec has it: not run there
    fs::permissions(cd / "TRVEPC" / "BINUPDATE", fs::perms::owner_exec, fs::perm_options::remove);
    TDataCdImport import(*env_,
                         {.extraRoots = {cd}, .searchDrives = false, .overwrite = true, .programArgument = "-1"});
    const TCdImportResult r = import.ImportSelected({"A1"});
    EXPECT_EQ(r.ok, exitCode == 0) << r.message;
    EXPECT_EQ(r.restartNeeded, exitCode == 0);
    EXPECT_EQ(ReadFile(dir_ / "install" / "BIN" / "ran"), cd.string() + "|-1\n");
    if (exitCode != 0) EXPECT_NE(r.message.find("exit code 3"), std::string::npos);
    if (exitCode == 0) {
      // A later CD that fails keeps the restart: the programs were updated.
      const TCdImportResult later = import.ImportSelected({"A1", "A2"});
      EXPECT_FALSE(later.ok);
      EXPECT_EQ(later.failedCd, "A2");
      EXPECT_TRUE(later.restartNeeded);
    }
  }
}

TEST_F(CdImport, TheSupersessionCdNeedsTheCompanyPasswordAndAllItsFiles) {
  // CheckAccess takes the supersession box state, the company and the password.
  const TDataCdImport check(*env_);
  // "AAAA" may be refused only where it is not the company's real password.
  EXPECT_FALSE(check.CheckAccess(true, "01", "AAAA") && SupersessionPassword("01") != "AAAA");
  EXPECT_TRUE(check.CheckAccess(true, "01", SupersessionPassword("01")));
  // With supersession off, no company or password is checked.
  EXPECT_TRUE(check.CheckAccess(false, "", ""));
  // An empty company is refused even with the password that matches it. The refusal is shown as
  // the last prompt.
  EXPECT_FALSE(check.CheckAccess(true, "", SupersessionPassword("")));
  EXPECT_EQ(prompts_->Texts().back(), "Please input correct TP and password.\nPlease check with TP if unknown.");

  // A company without its history folder on the CD: nothing is registered, no TP-Code stored.
  TCdImportResult r = Import({Cd("H1")}, {}, std::nullopt, {}, "77");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("Cannot copy"), std::string::npos);
  EXPECT_TRUE(Register().empty());
  EXPECT_FALSE(fs::exists(Local() / "BTCEPPC.DB"));
  EXPECT_EQ(platform::GetProfileString(dir_ / "TRVEPC.INI", "Option", "TP-Code", ""), "");

  // Company "02" copies the supersession tables into the local folder, stores "02" as TP-Code in
  // the settings file and registers H1 as kind "H", side "R".
  r = Import({Cd("H1")}, {}, std::nullopt, {}, "02");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(fs::is_regular_file(Local() / "BTCEPPC.DB"));
  EXPECT_TRUE(fs::is_regular_file(Local() / "BTCEHIS.DB"));
  EXPECT_TRUE(fs::is_regular_file(Local() / "BTCEVER.DAT"));
  EXPECT_EQ(platform::GetProfileString(dir_ / "TRVEPC.INI", "Option", "TP-Code", ""), "02");
  ASSERT_EQ(Register().size(), 1u);
  EXPECT_EQ(Register()[0].text(db::fld::XC26GHKB), "H");
  EXPECT_EQ(Register()[0].text(db::fld::XC26RLKB), "R");
}

}  // namespace
}  // namespace tarvo
