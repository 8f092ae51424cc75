// The updater's jobs on a scratch installation and a first CD written by the test: the mode the
// arguments ask for, the merges, the structure check with rows carried by field name, the VIN
// field list, client installations, and the programs staged and installed.
#include "update/update_fixture.h"

#include "common/instancelock.h"
#include "db/names.h"
#include "update/tdataupdate.h"

#include <gtest/gtest.h>

#include <QLockFile>

#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::UpdateInstallation;
using test::UpdateSetup;

// ---- the mode -----------------------------------------------------------------------------------

TEST(UpdateMode, ArgumentsDecideTheJob) {
  // The scratch folder does double duty: as an argument it stands for a CD root, and it holds a
  // runnable script and a plain file, so the cases can tell a program apart from a file that does
  // not run.
  test::ScratchDir dir("mode");
  const fs::path program = dir / "partview", data = dir / "data.txt";
  test::WriteFile(program, "#!/bin/sh\n");
  // Only the script gets run bits; data.txt keeps the permissions it was written with, and the
  // last case expects it to be taken as a CD argument rather than a program to restart.
  fs::permissions(program, fs::perms::owner_all);
  test::WriteFile(data, "x");
  // Each case gives the arguments, the mode DecideUpdateMode must pick and whether IsFirstInstall
  // must report a first install. Only "-1" as the second argument counts as first install; an
  // empty second argument does not. Windows-style program paths in either case are expected to
  // mean Restart even though no such file exists here, while a missing folder still means Cd.
  const struct {
    std::vector<std::string> args;
    UpdateMode mode;
    bool first;
  } cases[] = {
      {{}, UpdateMode::NoArguments, false},
      {{program.string()}, UpdateMode::Restart, false},
      {{dir.path().string()}, UpdateMode::Cd, false},
      {{dir.path().string(), "-1"}, UpdateMode::Cd, true},
      {{dir.path().string(), ""}, UpdateMode::Cd, false},
      {{"c:\\prog\\bin\\partview.exe"}, UpdateMode::Restart, false},
      {{"C:\\PROG\\BIN\\PARTVIEW.EXE"}, UpdateMode::Restart, false},
      {{(dir / "no-such-cd").string()}, UpdateMode::Cd, false},
      {{data.string()}, UpdateMode::Cd, false},  // a file that does not run is no program
  };
  for (const auto& c : cases) {
    // Names the case in a failure message by its first argument, or "(none)" for the empty list.
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(DecideUpdateMode(c.args), c.mode) << shown;
    EXPECT_EQ(IsFirstInstall(c.args), c.first) << shown;
  }
}

// ---- merges -------------------------------------------------------------------------------------

std::vector<std::string> Sorted(std::vector<std::string> v) {
  // Takes the vector by value and sorts the copy, so row lists whose stored order the test does
  // not fix can be compared as sets.
  std::sort(v.begin(), v.end());
  return v;
}

// The field order here is the order Rows prints, so "1|KS2101|A|00002|local" reads as XC26ALAA,
// XC26GPCG, XC26EUGR, XC26MKCD, XC26MKNM.
db::FieldValues Memo(const std::string& group, const std::string& code, const std::string& text) {
  return {{db::fld::XC26ALAA, "1"},
          {db::fld::XC26GPCG, "KS2101"},
          {db::fld::XC26EUGR, group},
          {db::fld::XC26MKCD, code},
          {db::fld::XC26MKNM, text}};
}

// The bool parameter says whether the CD also carries distributor ("D") rows, so that both
// outcomes for the local D row are checked.
class UpdateMemoMerge : public testing::TestWithParam<bool> {};

TEST_P(UpdateMemoMerge, MakerRowsGoDealerRowsStayDistributorRowsGoOnlyWhenTheCdBringsItsOwn) {
  const bool cdHasDistributorRows = GetParam();
  UpdateInstallation inst;
  // One local row per group: M (maker), L, A (dealer) and D (distributor).
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEMEC,
                             {Memo("M", "00001", "maker"), Memo("L", "00002", "local"), Memo("A", "00003", "dealer"),
                              Memo("D", "00004", "distributor")});
  std::vector<db::FieldValues> cd = {Memo("M", "00011", "new maker")};
  if (cdHasDistributorRows) cd.push_back(Memo("D", "00012", "new distributor"));
  UpdateInstallation::Append(inst.Data(), db::tbl::BTCEMEC, cd);

  auto env = inst.Env();
  // Env is built after the rows are written because it loads the INI file as it is at that moment.
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  ASSERT_TRUE(r.ok) << r.message;

  // The expected rows show the merge's rules: the local maker row 00001 is gone and the CD's maker
  // row is in, the dealer row stays, and the local "L" row comes back with its group changed to
  // "A".
  std::vector<std::string> want = {"1|KS2101|A|00002|local", "1|KS2101|A|00003|dealer", "1|KS2101|M|00011|new maker"};
  if (cdHasDistributorRows)
    want.push_back("1|KS2101|D|00012|new distributor");
  else
    want.push_back("1|KS2101|D|00004|distributor");
  EXPECT_EQ(Sorted(UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEMEC)), Sorted(want));
}

INSTANTIATE_TEST_SUITE_P(CdWithAndWithoutDistributorRows, UpdateMemoMerge, testing::Bool());

TEST(UpdateSideMerge, RowsOfTheCdsSideAreReplacedAndTheOtherSideStaysAsItWas) {
  // rlType "B" means both sides are in use; the fixture's BTCEVER.DAT names side "L" as the CD's
  // side.
  UpdateInstallation inst({.rlType = "B"});
  auto kct = [](const std::string& side, const std::string& category, const std::string& catalogue) {
    return db::FieldValues{{db::fld::XC26AKAR, category},
                           {db::fld::XC26GPCG, catalogue},
                           {db::fld::XC26RLKB, side},
                           {db::fld::XC26GHKB, "A"},
                           {db::fld::XC26ECDV, "1"}};
  };
  // Two left and two right rows locally; the CD brings only left rows, so OLD001 and OLD003 must
  // be replaced by NEW001 and NEW004 and both right rows must stay.
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEKCT,
                             {kct("L", "CAT00001", "OLD001"), kct("R", "CAT00001", "RIGHT1"),
                              kct("R", "CAT00002", "RIGHT2"), kct("L", "CAT00003", "OLD003")});
  UpdateInstallation::Append(inst.Data(), db::tbl::BTCEKCT,
                             {kct("L", "CAT00001", "NEW001"), kct("L", "CAT00004", "NEW004")});
  // Captured in stored order so the right-side rows can later be checked for unchanged order as
  // well as content.
  const auto rightBefore = UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEKCT);

  auto env = inst.Env();
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  ASSERT_TRUE(r.ok) << r.message;

  const auto after = UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEKCT);
  std::vector<std::string> right, left, rightWas;
  // The side is the third field, so "|R|" matches only a right-side row such as
  // "CAT00001|RIGHT1|R|A|1"; every other row is counted as left.
  for (const std::string& row : after) (row.find("|R|") != std::string::npos ? right : left).push_back(row);
  for (const std::string& row : rightBefore)
    if (row.find("|R|") != std::string::npos) rightWas.push_back(row);
  EXPECT_EQ(right, rightWas);
  EXPECT_EQ(Sorted(left), Sorted({"CAT00001|NEW001|L|A|1", "CAT00004|NEW004|L|A|1"}));
}

TEST(UpdateSideMerge, ACdWithoutItsIdentificationFailsTheStepWithBothSidesInUse) {
  UpdateInstallation inst({.rlType = "B"});
  // Without the CD's identification the side to replace cannot be known, and with both sides in
  // use the step must fail and name the missing file.
  fs::remove(inst.Cd() / "BTCEVER.DAT");
  auto env = inst.Env();
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("BTCEVER.DAT"), std::string::npos) << r.message;
}

TEST(UpdateGroupMerge, ACdRowReplacesTheLocalRowWithItsKey) {
  UpdateInstallation inst;
  auto plate = [](const std::string& plate, const std::string& vin, const std::string& group) {
    return db::FieldValues{
        {db::fld::XC26LCNO, plate}, {db::fld::XC26EDST, "GB"}, {db::fld::VIN, vin}, {db::fld::XC26EUGR, group}};
  };
  // Two dealer rows and one maker row locally; the CD brings one maker row whose key matches
  // AB123.
  UpdateInstallation::Append(
      inst.Local(), db::tbl::BTCENLI,
      {plate("AB123", "VINLOCAL", "A"), plate("CD456", "VINOTHER", "A"), plate("EF789", "VINMAKER", "M")});
  UpdateInstallation::Append(inst.Data(), db::tbl::BTCENLI, {plate("AB123", "VINCD", "M")});
  auto env = inst.Env();
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  ASSERT_TRUE(r.ok) << r.message;
  // AB123 now carries the CD's VIN and group, CD456 stays, and the local maker row EF789 is gone
  // because no CD row kept it.
  EXPECT_EQ(Sorted(UpdateInstallation::Rows(inst.Local(), db::tbl::BTCENLI)),
            Sorted({"AB123|GB|VINCD|M", "CD456|GB|VINOTHER|A"}));
}

// ---- structure check ----------------------------------------------------------------------------

struct FileStamp {
  // Together the inode and modification time show whether a table file was replaced (new inode) or
  // written in place (new time).
  ino_t inode = 0;
  struct timespec mtime {};
  bool operator==(const FileStamp& o) const {
    return inode == o.inode && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};
FileStamp Stamp(const fs::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  // The stat result is not checked; the comparison is only meaningful for files that exist.
  return {st.st_ino, st.st_mtim};
}

// XC26ECDV sits at index 2 of this list, which the by-name test relies on when it overwrites
// row[2].
db::FieldValues Version(const std::string& kind, const std::string& version) {
  return {{db::fld::XC26RLKB, "L"},
          {db::fld::XC26GHKB, kind},
          {db::fld::XC26ECDV, "1"},
          {db::fld::XC26CVER, version},
          {db::fld::XC26CDDT, "200405"}};
}

TEST(UpdateStructure, AnUnchangedTableKeepsItsFileAndRows) {
  UpdateInstallation inst;
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEVER, {Version("A", "03"), Version("B", "02")});
  const FileStamp before = Stamp(inst.Local() / "BTCEVER.DB");
  auto env = inst.Env();
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  ASSERT_TRUE(r.ok) << r.message;
  // Same inode and mtime: a table whose layout matches the CD's template is neither rebuilt nor
  // rewritten.
  EXPECT_TRUE(Stamp(inst.Local() / "BTCEVER.DB") == before);
  EXPECT_EQ(UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEVER).size(), 2u);
}

// A local layout that differs from the CD's template: the rows come through by field name.
struct LayoutCase {
  const char* name;
  // When false, the local table keeps its standard layout and the extra field is added to the CD's
  // template instead.
  bool localSide;  // the change is in the local table (else in the CD's template)
  int position;    // where the extra field goes
  db::FieldDef extra;
};

class UpdateStructureByName : public testing::TestWithParam<LayoutCase> {};

TEST_P(UpdateStructureByName, EveryRowKeepsEachValueInItsField) {
  const LayoutCase& c = GetParam();
  UpdateInstallation inst;
  db::TableDef changed = db::tableDef(db::tbl::BTCEVER, inst.Market());
  // The extra field is inserted at a set position, so rows can only come through correctly when
  // copied by field name, not by position.
  changed.fields.insert(changed.fields.begin() + c.position, c.extra);
  UpdateInstallation::Replace(c.localSide ? inst.Local() : inst.Data(), changed);
  std::vector<db::FieldValues> rows;
  for (int i = 0; i < 50; ++i) {
    // Kinds cycle through A..Z and versions run 10..59, so rows 0 and 26 both have kind "A".
    db::FieldValues row = Version(std::string(1, static_cast<char>('A' + i % 26)), std::to_string(10 + i));
    // i / 26 gives XC26ECDV "0" for rows 0..25 and "1" for rows 26..49, keeping each row's key
    // distinct from the one 26 places away.
    row[2].second = std::to_string(i / 26);  // XC26ECDV: the key stays unique
    // Only a local table that has the extra field can hold a value for it.
    if (c.localSide) row.emplace_back(c.extra.name, "X");
    rows.push_back(row);
  }
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEVER, rows);
  const auto before = UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEVER);

  auto env = inst.Env();
  // A dry run says what would happen and changes nothing.
  const TUpdateResult dry = TDataUpdate(*env).RunCd(inst.Cd(), true, true);
  ASSERT_TRUE(dry.ok) << dry.message;
  EXPECT_EQ(UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEVER), before);

  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  ASSERT_TRUE(r.ok) << r.message;
  // The report lists each table with its action; BTCEVER must show "rebuilt", all 50 rows carried
  // and at least one layout difference.
  const auto it =
      std::find_if(r.tables.begin(), r.tables.end(), [](const TUpdateTable& t) { return t.table == db::tbl::BTCEVER; });
  ASSERT_NE(it, r.tables.end());
  EXPECT_EQ(it->action, "rebuilt");
  EXPECT_EQ(it->carried, 50);
  EXPECT_FALSE(it->differences.empty());

  db::Database local("L", db::Access::ReadOnly);
  ASSERT_TRUE(local.setPath(inst.Local()));
  // After the rebuild the local layout equals the CD's template in every case: a local extra field
  // is dropped and a CD field is added.
  EXPECT_TRUE(db::compareStructures(db::readStructure(*db::findTableFile(inst.Data(), db::tbl::BTCEVER)),
                                    local.structure(db::tbl::BTCEVER))
                  .empty());
  // Each row as its fields by name (the table is read in key order).
  std::vector<std::string> want, got;
  // The extra field is left out of both sides, since a dropped local field cannot be read back and
  // an added CD field has no expected value.
  for (const db::FieldValues& row : rows) {
    std::string line;
    for (const auto& [field, value] : row)
      if (field != c.extra.name) line += field + "=" + value.text() + " ";
    want.push_back(line);
  }
  for (const db::Record& r : local.table(db::tbl::BTCEVER).read()) {
    std::string line;
    // Field names come from rows[0]; the extra field is skipped there, so each record is read by
    // the same names as the expected rows.
    for (const auto& [field, value] : rows[0])
      if (field != c.extra.name) line += field + "=" + r.text(field) + " ";
    got.push_back(line);
    // A field that only the CD's template has must be empty on every carried row.
    if (!c.localSide) EXPECT_TRUE(r.isNull(c.extra.name)) << line;
  }
  EXPECT_EQ(Sorted(got), Sorted(want));
  // No put journal may remain in the local folder once the rebuild has finished.
  EXPECT_FALSE(fs::exists(inst.Local() / "TARVOPUT.JNL"));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, UpdateStructureByName,
    testing::Values(LayoutCase{"LocalExtraFieldFirst", true, 0, {"XC26XTRA", db::FieldType::Alpha, 4}},
                    LayoutCase{"LocalExtraFieldInTheMiddle", true, 2, {"XC26XTRA", db::FieldType::Alpha, 4}},
                    LayoutCase{"CdFieldInsertedInTheMiddle", false, 2, {"XC26NEWF", db::FieldType::Alpha, 3}},
                    LayoutCase{"CdFieldAtTheEnd", false, 5, {"XC26NEWF", db::FieldType::Short, 0}}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// The local XC26KJ20 is widened to 60 and holds a 50-character value, so carrying it into the CD's
// template is expected to fail.
TEST(UpdateStructure, AValueTooLongForANarrowedFieldFailsNamingTableAndFieldAndKeepsTheTable) {
  UpdateInstallation inst;
  db::TableDef wider = db::tableDef(db::tbl::BTCEJB1, inst.Market());
  for (db::FieldDef& f : wider.fields)
    if (f.name == db::fld::XC26KJ20) f.width = 60;
  UpdateInstallation::Replace(inst.Local(), wider);
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEJB1,
                             {{{db::fld::XC26JBNO, "00000001"}, {db::fld::XC26KJ20, std::string(50, 'r')}}});
  const FileStamp before = Stamp(inst.Local() / "BTCEJB1.DB");
  auto env = inst.Env();
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("BTCEJB1"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("XC26KJ20"), std::string::npos) << r.message;
  // The failed rebuild must leave the original file untouched, keep its one row and leave no
  // ".tmp" file behind.
  EXPECT_TRUE(Stamp(inst.Local() / "BTCEJB1.DB") == before);
  EXPECT_EQ(UpdateInstallation::Rows(inst.Local(), db::tbl::BTCEJB1).size(), 1u);
  for (const auto& e : fs::directory_iterator(inst.Local()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// ---- settings and client installations ----------------------------------------------------------

TEST(UpdateVinField, WrittenOnlyWhenTheCdsListDiffers) {
  const struct {
    const char* name;
    std::string local;
    // nullopt removes the CD's SETUP.INI, which the second case row expects to clear the local
    // list.
    std::optional<std::string> cd;  // nullopt: no SETUP.INI
    bool written;
    std::string after;
  } cases[] = {
      {"same", "GB,FR", "GB,FR", false, "GB,FR"},
      {"different", "GB", "GB,DE", true, "GB,DE"},
      {"cleared by a CD without SETUP.INI", "GB", std::nullopt, true, ""},
      {"empty on both", "", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A client installation ("C") with the local VIN_FIELD value set in the INI before the run.
    UpdateInstallation inst({.cs = "C", .settings = {{"Option", {{"VIN_FIELD", c.local}}}}});
    if (c.cd)
      test::WriteFile(inst.Cd() / "TRVEPC" / "SETUP.INI", "[Option]\r\nVIN_FIELD=" + *c.cd + "\r\n");
    else
      fs::remove(inst.Cd() / "TRVEPC" / "SETUP.INI");
    // The INI text is kept so that a run which writes nothing can be checked byte for byte.
    const std::string iniBefore = test::ReadFile(inst.Ini());
    auto env = inst.Env();
    const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.vinFieldWritten, c.written);
    // A fresh Env rereads the INI, so this checks what the file holds now, not a cached value.
    EXPECT_EQ(inst.Env()->VIN_FIELD, c.after);
    if (!c.written) EXPECT_EQ(test::ReadFile(inst.Ini()), iniBefore);
  }
}

TEST(UpdateClient, AClientInstallationChangesNoTable) {
  // A client installation must leave every local file byte for byte as before, even with newer CD
  // memo rows and a changed BTCEVER layout, but still stages the programs.
  UpdateInstallation inst({.cs = "C"});
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEMEC, {Memo("M", "00001", "maker")});
  UpdateInstallation::Append(inst.Data(), db::tbl::BTCEMEC, {Memo("M", "00011", "new maker")});
  db::TableDef changed = db::tableDef(db::tbl::BTCEVER, inst.Market());
  changed.fields.push_back({"XC26NEWF", db::FieldType::Alpha, 3});
  UpdateInstallation::Replace(inst.Data(), changed);
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(inst.Local()))
    before[e.path().filename().string()] = test::ReadFile(e.path());
  test::WriteFile(inst.Cd() / "TRVEPC" / "partview", "new viewer");

  auto env = inst.Env();
  // false as the second argument, unlike the server tests, which pass true.
  const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), false);
  ASSERT_TRUE(r.ok) << r.message;
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(inst.Local()))
    after[e.path().filename().string()] = test::ReadFile(e.path());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(r.tables.empty());
  EXPECT_EQ(r.staged, std::vector<std::string>{"partview"});
}

TEST(UpdateBulletins, ABulletinFolderThatIsNotSetFailsTheStep) {
  // A flag set with an empty folder or a Windows drive path both fail the step, and the bulletin
  // must not land in the working directory.
  for (const std::string dir : {"", "C:\\BULLETIN"}) {
    SCOPED_TRACE(dir);
    UpdateInstallation inst({.settings = {{"ExecEnv", {{"BulletinFlg", "Y"}, {"BulletinDir", dir}}}}});
    test::WriteFile(inst.Data() / "bulletin" / "SB0001.PDF", "%PDF");
    auto env = inst.Env();
    const TUpdateResult r = TDataUpdate(*env).RunCd(inst.Cd(), true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(fs::current_path() / "SB0001.PDF"));
  }
  // Without the bulletin settings the CD's bulletin folder is copied into the local folder.
  UpdateInstallation inst;
  test::WriteFile(inst.Data() / "bulletin" / "SB0001.PDF", "%PDF");
  auto env = inst.Env();
  ASSERT_TRUE(TDataUpdate(*env).RunCd(inst.Cd(), true).ok);
  EXPECT_EQ(test::ReadFile(inst.Local() / "bulletin" / "SB0001.PDF"), "%PDF");
}

// ---- programs -----------------------------------------------------------------------------------

bool Runs(const fs::path& file) { return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none; }

TEST(UpdatePrograms, StagedFromTheCdThenInstalledWithTheirRunBits) {
  UpdateInstallation inst({.cs = "C"});
  const fs::path cdPrograms = inst.Cd() / "TRVEPC";
  // binupdate and other are written too; the expected staged list leaves both out.
  for (const char* f : {"partview", "catmaint", "binupdate", "other"}) {
    test::WriteFile(cdPrograms / f, std::string("#!/bin/sh\n# ") + f + "\n");
    fs::permissions(cdPrograms / f, fs::perms::owner_all | fs::perms::group_read);
  }
  test::WriteFile(cdPrograms / "partview.JPN", "module");
  test::WriteFile(cdPrograms / "Vantra.dat", "vantra");
  test::WriteFile(inst.Bin() / "partview", "old viewer");

  auto env = inst.Env();
  TDataUpdate update(*env);
  const TUpdateResult r = update.RunCd(inst.Cd(), false);
  ASSERT_TRUE(r.ok) << r.message;
  // Staging copies only the known program and module files; BTCEALA.DAT goes to the install
  // folder.
  EXPECT_EQ(Sorted(r.staged), Sorted({"partview", "partview.JPN", "catmaint", "Vantra.dat"}));
  EXPECT_EQ(test::ReadFile(inst.Install() / "BTCEALA.DAT"), "1=English;1033;ENG\r\n");
  EXPECT_EQ(test::ReadFile(inst.Bin() / "partview"), "old viewer");  // only restart mode installs

  // A file that cannot be installed keeps the staged files for the next run.
  fs::create_directories(inst.Bin() / "catmaint" / "in-the-way");
  TRestartResult failed = update.RunRestart(inst.Bin() / "partview", false, std::chrono::milliseconds(0));
  EXPECT_FALSE(failed.ok);
  EXPECT_TRUE(fs::exists(inst.Work() / "catmaint"));
  // After the failure the staged files and the staged mark stay in Work, so the next restart can
  // try again.
  EXPECT_TRUE(fs::exists(inst.Work() / TDataUpdate::kStagedMark));

  fs::remove_all(inst.Bin() / "catmaint");
  const TRestartResult done = update.RunRestart(inst.Bin() / "partview", false, std::chrono::milliseconds(0));
  ASSERT_TRUE(done.ok) << done.message;
  // The new viewer replaces the old one and keeps its run bit; Work is removed only once every
  // staged file is installed.
  EXPECT_EQ(test::ReadFile(inst.Bin() / "partview"), "#!/bin/sh\n# partview\n");
  EXPECT_TRUE(Runs(inst.Bin() / "partview"));
  EXPECT_TRUE(Runs(inst.Bin() / "catmaint"));
  EXPECT_EQ(test::ReadFile(inst.Bin() / "partview.JPN"), "module");
  EXPECT_FALSE(fs::exists(inst.Bin() / "binupdate"));
  EXPECT_FALSE(fs::exists(inst.Bin() / "other"));
  EXPECT_FALSE(fs::exists(inst.Work()));
}

TEST(UpdatePrograms, RestartModeInstallsNothingThatWasNotStagedWhole) {
  UpdateInstallation inst({.cs = "C"});
  // Without TDataUpdate::kStagedMark the Work folder counts as an unfinished staging, so restart
  // mode must report success and install nothing.
  test::WriteFile(inst.Work() / "partview", "half staged");  // no mark: a CD-mode run that did not finish
  test::WriteFile(inst.Bin() / "partview", "old viewer");
  auto env = inst.Env();
  const TRestartResult r = TDataUpdate(*env).RunRestart(inst.Bin() / "partview", false, std::chrono::milliseconds(0));
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.installed.empty());
  EXPECT_EQ(test::ReadFile(inst.Bin() / "partview"), "old viewer");
}

TEST(UpdatePrograms, RestartModeWaitsForTheCallerToEnd) {
  UpdateInstallation inst({.cs = "C"});
  auto env = inst.Env();
  // Holding the viewer's instance lock stands for a viewer that is still running.
  QLockFile running(InstanceLockPath(QStringLiteral("PARTVIEW")));
  ASSERT_TRUE(running.tryLock(0));
  // With the lock held, restart mode waits its 300 ms and reports that the caller did not end.
  const TRestartResult r = TDataUpdate(*env).RunRestart(inst.Bin() / "partview", false, std::chrono::milliseconds(300));
  EXPECT_TRUE(r.waited);
  EXPECT_FALSE(r.callerEnded);
  running.unlock();
  // Once the lock is free, restart mode does not wait and reports the caller as ended.
  const TRestartResult after =
      TDataUpdate(*env).RunRestart(inst.Bin() / "partview", false, std::chrono::milliseconds(300));
  EXPECT_FALSE(after.waited);
  EXPECT_TRUE(after.callerEnded);
}

}  // namespace
}  // namespace tarvo
