// TDataDMS on a scratch local folder: numbering, the defaults per type, the checks of a save, the
// definition export file byte for byte and back, and imports that are refused whole.
#include "linkfmt/tdatadms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/names.h"
#include "db/table.h"
#include "support/scratch.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so the CR LF endings an export writes reach the byte-for-byte
// comparisons unchanged.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes in binary, so the "\r\n" of a test file lands on disk as given on every platform.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// The three name records, tab-separated and ending in CR LF, that every export starts with; the
// refused imports put them before each bad body so that only the body differs.
constexpr char kHeaderNames[] =
    "01\tXC26ERNM\tXC26ERTY\tXC26EYKB\tXC26EFMT\tXC26EDMC\tXC26ERLN\tXC26LFYN\tXC26ESND\tXC26EBSQ\r\n";
constexpr char kFileNames[] = "02\tXC26EFKB\tXC26EFNO\tXC26EFPT\tXC26CLNM\r\n";
constexpr char kItemNames[] =
    "03\tXC26EFKB\tXC26EFNO\tXC26ESNO\tXC26EDTK\tXC26EDTZ\tXC26ESPS\tXC26ECCN\tXC26ELIN\tXC26EOSP\tXC26EOEP\tXC26ECHI"
    "\tXC26EWTT\r\n";

// Each test gets its own scratch folder and a TDataDMS on it; dir_ is declared before dms_, so the
// folder exists by the time dms_ is opened on its path.
class DmsFormats : public ::testing::Test {
protected:
  // Rows of all three tables together: a refused change must leave every one as it was.
  std::int64_t AllRows() const {
    // A second, read-only connection on the same folder counts what is stored, apart from any
    // state dms_ holds.
    db::Database d("LocalDB", db::Access::ReadOnly);
    EXPECT_TRUE(d.setPath(dir_.path()));
    return d.table(db::tbl::BTCEDRT).count() + d.table(db::tbl::BTCEDRF).count() + d.table(db::tbl::BTCEDFM).count();
  }
  // A File Interface format with a header, a body and a program, fixed length, with items.
  int FixedFormat(const std::string& name = "ORDERS") {
    // Type "0" with enabled set; the layout and record length it gets by default are then
    // overwritten to make it fixed length.
    const std::optional<int> no = dms_.AddFormat(name, "0", true);
    EXPECT_TRUE(no) << dms_.LastError();
    TDmsFormat f = *dms_.Format(*no);
    f.Layout = "1";
    f.RecordLength = 40;
    // Three file rows, one each for H, B and P; the numbering test expects these three and the
    // export test the B row's path.
    EXPECT_TRUE(dms_.SaveSetup(f, {{"H", 1, "head.txt", ""}, {"B", 1, "/tmp/body.txt", ""}, {"P", 1, "dms /i", ""}}))
        << dms_.LastError();
    // Five items across the three kinds; the B items fill columns 1 to 12, 13 to 16 and 17 to 19
    // without overlap.
    EXPECT_TRUE(dms_.SaveItems(*no, {{.Kind = "H", .Code = "50", .Data = "yyyy/mm/dd", .From = 1, .To = 10},
                                     {.Kind = "B", .Code = "20", .Start = 1, .Count = 5, .From = 1, .To = 12},
                                     {.Kind = "B", .Code = "23", .From = 13, .To = 16, .Alignment = "1"},
                                     {.Kind = "B", .Code = "90", .Data = "X;Y", .From = 17, .To = 19},
                                     {.Kind = "P", .Code = "51", .From = 1, .To = 60}}))
        << dms_.LastError();
    return *no;
  }

  test::ScratchDir dir_{"dms"};
  TDataDMS dms_{dir_.path()};
};

// A new format gets the highest number plus one, starting at 1.
TEST_F(DmsFormats, CreatesTheTablesAndNumbersFromOne) {
  ASSERT_TRUE(dms_.IsOpen()) << dms_.LastError();
  for (const char* t : {db::tbl::BTCEDRT, db::tbl::BTCEDRF, db::tbl::BTCEDFM})
    EXPECT_TRUE(fs::exists(dir_ / (std::string(t) + ".DB"))) << t;
  // Keyboard type "1" is added disabled, since enabling it without a window is refused.
  EXPECT_EQ(dms_.AddFormat("FIRST", "1", false), 1);
  EXPECT_EQ(FixedFormat("SECOND"), 2);
  EXPECT_EQ(FixedFormat("THIRD"), 3);
  ASSERT_FALSE(dms_.Items(3).empty());

  // The highest deleted: its number comes again, without the files and items of the old one.
  ASSERT_TRUE(dms_.DeleteFormat(3)) << dms_.LastError();
  EXPECT_EQ(dms_.AddFormat("AGAIN", "0", true), 3);
  EXPECT_TRUE(dms_.Files(3).empty());
  EXPECT_TRUE(dms_.Items(3).empty());
  EXPECT_EQ(dms_.Files(2).size(), 3u);  // the other format keeps its rows
  EXPECT_EQ(dms_.Items(2).size(), 5u);

  // Deleting a number that was never given fails and names that number in the error.
  EXPECT_FALSE(dms_.DeleteFormat(9));
  EXPECT_EQ(dms_.LastError(), "There is no linkage number 9.");
}

TEST_F(DmsFormats, ListsOnlyTheActiveFamily) {
  // A second instance on the same folder in the other family: both write the same tables.
  TDataDMS menu(dir_.path(), TDataDMS::Family::MenuPricing);
  ASSERT_TRUE(dms_.AddFormat("PARTS", "2", true));
  ASSERT_TRUE(menu.AddFormat("MENU", "C", true));
  // Type "1" belongs to the parts-list family, so the menu-pricing instance refuses it.
  EXPECT_FALSE(menu.AddFormat("WRONG", "1", true)) << "a parts-list type in the menu-pricing family";
  EXPECT_EQ(menu.LastError(), "Please select Linkage Type");
  // A name of blanks only counts as no name.
  EXPECT_FALSE(dms_.AddFormat("  ", "1", true));
  EXPECT_EQ(dms_.LastError(), "Please input 'Linkage Name'");

  ASSERT_EQ(dms_.ListFormats().size(), 1u);
  EXPECT_EQ(dms_.ListFormats()[0].Name, "PARTS");
  ASSERT_EQ(menu.ListFormats().size(), 1u);
  // Numbers run across both families: PARTS took 1, so MENU got 2 although it is the first of its
  // family.
  EXPECT_EQ(menu.ListFormats()[0].No, 2);
  const std::vector<std::string> m = {"M"};
  // Arguments {"M"} choose menu pricing; no arguments fall back to the parts list.
  EXPECT_EQ(TDataDMS::FamilyOfArguments(m), TDataDMS::Family::MenuPricing);
  EXPECT_EQ(TDataDMS::FamilyOfArguments({}), TDataDMS::Family::PartsList);
}

// One type of one family, with the layout and delimiter a new format of it must get.
struct TypeDefaults {
  TDataDMS::Family family;
  const char* type;
  const char* layout;
  const char* delimiter;
};

class DmsDefaults : public DmsFormats, public ::testing::WithParamInterface<TypeDefaults> {};

TEST_P(DmsDefaults, NewFormatGetsTheDefaultsOfItsType) {
  const TypeDefaults& c = GetParam();
  TDataDMS dms(dir_.path(), c.family);
  const bool keyboard = std::string(c.type) == "1";  // enabled once its window is named
  // The keyboard type is created disabled, since enabling it without a window is refused.
  const std::optional<int> no = dms.AddFormat("NEW", c.type, !keyboard);
  ASSERT_TRUE(no) << dms.LastError();
  const TDmsFormat f = *dms.Format(*no);
  EXPECT_EQ(f.Type, c.type);
  EXPECT_EQ(f.Enabled, !keyboard);
  EXPECT_EQ(f.Layout, c.layout);
  EXPECT_EQ(f.Delimiter, c.delimiter);
  // These four defaults are the same for every type listed below.
  EXPECT_EQ(f.RecordLength, 80);
  EXPECT_TRUE(f.LineFeed);
  EXPECT_EQ(f.LinesPerSend, std::nullopt);
  EXPECT_EQ(f.Bsq, 0);
}

using F = TDataDMS::Family;
// Types "0" and "A" start with no layout and a comma; types "1", "2", "3" and "D" start with
// layout "0" and a tab.
INSTANTIATE_TEST_SUITE_P(
    Types, DmsDefaults,
    ::testing::Values(TypeDefaults{F::PartsList, "0", "", ","}, TypeDefaults{F::PartsList, "1", "0", "\t"},
                      TypeDefaults{F::PartsList, "2", "0", "\t"}, TypeDefaults{F::PartsList, "3", "0", "\t"},
                      TypeDefaults{F::MenuPricing, "A", "", ","}, TypeDefaults{F::MenuPricing, "D", "0", "\t"}));

// FixedFormat left layout "1"; switching the type to keyboard replaces it and the delimiter with
// the keyboard defaults instead of keeping them.
TEST_F(DmsFormats, FileInterfaceTurnedKeyboardGetsTheKeyboardLayout) {
  const int no = FixedFormat();
  ASSERT_TRUE(dms_.UpdateFormat(no, "KEYS", "1", false)) << dms_.LastError();
  const TDmsFormat f = *dms_.Format(no);
  EXPECT_EQ(f.Name, "KEYS");
  EXPECT_FALSE(f.Enabled);
  EXPECT_EQ(f.Layout, "0");
  EXPECT_EQ(f.Delimiter, "\t");
  EXPECT_TRUE(f.LineFeed);
}

TEST_F(DmsFormats, KeyboardFormatIsEnabledOnlyWithItsWindow) {
  // Enabled at creation with no window stored yet is refused; disabled it is accepted and, being
  // the first, gets number 1.
  EXPECT_FALSE(dms_.AddFormat("KEYS", "1", true));
  EXPECT_EQ(dms_.LastError(), "Please input 'Window Name'");
  const std::optional<int> no = dms_.AddFormat("KEYS", "1", false);
  ASSERT_EQ(no, 1) << dms_.LastError();
  EXPECT_FALSE(dms_.UpdateFormat(*no, "KEYS", "1", true));
  EXPECT_EQ(dms_.LastError(), "Please input 'Window Name'");

  const TDmsFormat f = *dms_.Format(*no);
  // In key order, as Files() gives them.
  const std::vector<TDmsFile> window = {{"B", 1, "Parts order - DMS", "Edit"}, {"H", 1, "", ""}, {"T", 1, "", ""}};
  // The B row names the window; once it is saved, the format may be enabled.
  ASSERT_TRUE(dms_.SaveSetup(f, window)) << dms_.LastError();
  ASSERT_TRUE(dms_.UpdateFormat(*no, "KEYS", "1", true)) << dms_.LastError();
  // A B row whose window name is a single blank is refused, and the rows saved before stay in
  // place.
  EXPECT_FALSE(dms_.SaveSetup(f, {{"H", 1, "", ""}, {"T", 1, "", ""}, {"B", 1, " ", "Edit"}}));
  EXPECT_EQ(dms_.LastError(), "Please input 'Window Name'");
  EXPECT_EQ(dms_.Files(*no), window);
  EXPECT_TRUE(dms_.AddFormat("CLIP", "2", true)) << "a clipboard format needs no window";
}

// A refused save names the field and keeps what was stored.
struct BadSave {
  const char* what;
  TDmsItem item;
  const char* message;
};

class DmsItemChecks : public DmsFormats, public ::testing::WithParamInterface<BadSave> {};

TEST_P(DmsItemChecks, RefusedAndNothingChanged) {
  const int no = FixedFormat();
  const std::vector<TDmsItem> before = dms_.Items(no);
  // A valid item goes first, so the check shows the whole list is refused rather than saved up to
  // the bad item.
  EXPECT_FALSE(dms_.SaveItems(no, {{.Kind = "B", .Code = "22", .From = 1, .To = 4}, GetParam().item}))
      << GetParam().what;
  EXPECT_EQ(dms_.LastError(), GetParam().message);
  // The five items FixedFormat stored remain exactly as they were.
  EXPECT_EQ(dms_.Items(no), before);
}

INSTANTIATE_TEST_SUITE_P(
    Items, DmsItemChecks,
    ::testing::Values(
        BadSave{"from 0", {.Kind = "B", .Code = "20", .From = 0, .To = 4}, "from is an invalid value."},
        BadSave{"to before from", {.Kind = "B", .Code = "20", .From = 5, .To = 4}, "to is an invalid value."},
        BadSave{"fixed without from", {.Kind = "B", .Code = "20", .To = 4}, "Please input 'from'"},
        BadSave{"fixed without to", {.Kind = "B", .Code = "20", .From = 4}, "Please input 'to'"},
        BadSave{
            "start without length", {.Kind = "B", .Code = "20", .Start = 2, .From = 1, .To = 4}, "Please input 'Len'"},
        BadSave{"start 0",
                {.Kind = "B", .Code = "20", .Start = 0, .Count = 2, .From = 1, .To = 4},
                "Start is an invalid value."},
        BadSave{"unknown code", {.Kind = "B", .Code = "25", .From = 1, .To = 4}, "Please select Instruction"},
        BadSave{"HEX 00", {.Kind = "B", .Code = "91", .Data = "00", .From = 1, .To = 1}, "00 is an invalid value."},
        BadSave{"HEX 4g", {.Kind = "B", .Code = "91", .Data = "4g", .From = 1, .To = 1}, "4g is an invalid value."},
        BadSave{"HEX empty", {.Kind = "B", .Code = "91", .From = 1, .To = 1}, "Please input 'HEX'"},
        BadSave{"ASCII blank", {.Kind = "B", .Code = "90", .Data = " ", .From = 1, .To = 1}, "Please input 'ASCII'"},
        BadSave{"function key 13",
                {.Kind = "B", .Code = "60", .Data = "13", .From = 1, .To = 1},
                "13 is an invalid value."},
        BadSave{"Ctrl with a small letter",
                {.Kind = "B", .Code = "61", .Data = "a", .From = 1, .To = 1},
                "a is an invalid value."},
        BadSave{
            "date without its format", {.Kind = "H", .Code = "50", .From = 1, .To = 1}, "Please input 'Date/Time'"}));

// The accepted counterparts of refused cases: HEX "0d" where "00" fails, function key 12 where 13
// fails, Ctrl with "Z" where "a" fails, and a date given its format.
TEST_F(DmsFormats, TakesTheDataOfEachInstruction) {
  const int no = FixedFormat();
  ASSERT_TRUE(dms_.SaveItems(no, {{.Kind = "B", .Code = "91", .Data = "0d", .From = 1, .To = 1},
                                  {.Kind = "B", .Code = "60", .Data = "12", .From = 2, .To = 2},
                                  {.Kind = "B", .Code = "61", .Data = "Z", .From = 3, .To = 3},
                                  {.Kind = "B", .Code = "50", .Data = "dd/mm/yyyy hh:nn:ss", .From = 4, .To = 22}}))
      << dms_.LastError();
  EXPECT_EQ(dms_.Items(no).size(), 4u);
}

TEST_F(DmsFormats, LayoutChecks) {
  const int no = FixedFormat();
  TDmsFormat f = *dms_.Format(no);
  const std::vector<TDmsFile> files = dms_.Files(no);
  // A record length of 0 is refused before anything is written.
  f.RecordLength = 0;
  EXPECT_FALSE(dms_.SaveSetup(f, {}));
  EXPECT_EQ(dms_.LastError(), "Invalid numeric input Fixed Length");
  f.RecordLength = 40;
  f.LinesPerSend = 0;
  EXPECT_FALSE(dms_.SaveSetup(f, {}));
  EXPECT_EQ(dms_.LastError(), "Invalid numeric input Lines per Send");
  // Both refused saves passed an empty file list, yet the stored files are unchanged.
  EXPECT_EQ(dms_.Files(no), files);
}

// A fresh format has no files or items, so its export is the name records plus one 11 record: CSV
// shows type 0, enabled 1, no layout, 2C, 80, line feed 1, an empty field and 0; CLIP shows type
// 2, enabled 0, layout 0 and 09.
TEST_F(DmsFormats, ExportsAFreshFormatByteForByte) {
  ASSERT_TRUE(dms_.AddFormat("CSV", "0", true));
  ASSERT_TRUE(dms_.AddFormat("CLIP", "2", false));
  ASSERT_TRUE(dms_.ExportFormat(1, dir_ / "csv.txt")) << dms_.LastError();
  ASSERT_TRUE(dms_.ExportFormat(2, dir_ / "clip.txt")) << dms_.LastError();
  EXPECT_EQ(ReadBytes(dir_ / "csv.txt"),
            std::string(kHeaderNames) + "11\tCSV\t0\t1\t\t2C\t80\t1\t\t0\r\n" + kFileNames + kItemNames);
  EXPECT_EQ(ReadBytes(dir_ / "clip.txt"),
            std::string(kHeaderNames) + "11\tCLIP\t2\t0\t0\t09\t80\t1\t\t0\r\n" + kFileNames + kItemNames);
}

TEST_F(DmsFormats, ExportAndImportMakeACopyWithTheNextNumber) {
  const int no = FixedFormat();
  ASSERT_TRUE(dms_.ExportFormat(no, dir_ / "def.txt")) << dms_.LastError();
  const std::string bytes = ReadBytes(dir_ / "def.txt");
  // The file row travels as record 12: kind, sequence, path and its empty last field.
  EXPECT_NE(bytes.find("12\tB\t1\t/tmp/body.txt\t\r\n"), std::string::npos) << bytes;
  // The item row travels as record 13; this is the B item with code 20, start 1, count 5, from 1
  // and to 12.
  EXPECT_NE(bytes.find("13\tB\t1\t1\t20\t\t1\t5\t\t1\t12\t\t\r\n"), std::string::npos) << bytes;

  const std::optional<int> copy = dms_.ImportFormat(dir_ / "def.txt");
  // FixedFormat gave 1, so the imported copy takes 2, the next free number.
  ASSERT_EQ(copy, no + 1) << dms_.LastError();
  TDmsFormat a = *dms_.Format(no);
  TDmsFormat b = *dms_.Format(*copy);
  EXPECT_EQ(b.No, *copy);
  // Only the number may differ; aligning it lets the rest of the format compare whole.
  b.No = a.No;
  EXPECT_EQ(a, b);
  EXPECT_EQ(dms_.Files(*copy), dms_.Files(no));
  EXPECT_EQ(dms_.Items(*copy), dms_.Items(no));

  // A comma delimiter travels as "2C" and comes back as a comma.
  const std::optional<int> csv = dms_.AddFormat("CSV", "0", true);
  ASSERT_TRUE(dms_.ExportFormat(*csv, dir_ / "csv.txt"));
  const std::optional<int> csvCopy = dms_.ImportFormat(dir_ / "csv.txt");
  ASSERT_TRUE(csvCopy) << dms_.LastError();
  EXPECT_EQ(dms_.Format(*csvCopy)->Delimiter, ",");
}

TEST_F(DmsFormats, ValueWithATabOrLineBreakIsNotExported) {
  // Each pass makes a new format and reuses the same file name, so a file left behind by an
  // earlier pass would show here.
  for (const char* data : {"A\tB", "A\r\nB", "A\nB"}) {
    const int no = FixedFormat();
    ASSERT_TRUE(dms_.SaveItems(no, {{.Kind = "B", .Code = "90", .Data = data, .From = 1, .To = 3}}));
    const fs::path file = dir_ / "tab.txt";
    // The records are split by tabs and line breaks, so a value holding either is refused at
    // export and no file is left.
    EXPECT_FALSE(dms_.ExportFormat(no, file));
    EXPECT_NE(dms_.LastError().find("cannot be exported"), std::string::npos) << dms_.LastError();
    EXPECT_FALSE(fs::exists(file));
  }
}

// A refused definition file posts nothing at all.
struct BadFile {
  const char* what;
  std::string body;  // after the three name records
};

class DmsRefusedImports : public DmsFormats, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DmsRefusedImports, PostNothing) {
  // A stored format gives the row count something to hold, so a partly posted import would show as
  // a change.
  ASSERT_TRUE(dms_.AddFormat("KEEP", "2", true));
  const std::int64_t before = AllRows();
  WriteBytes(dir_ / "bad.txt", std::string(kHeaderNames) + kFileNames + kItemNames + GetParam().body);
  EXPECT_FALSE(dms_.ImportFormat(dir_ / "bad.txt")) << GetParam().what;
  EXPECT_FALSE(dms_.LastError().empty());
  EXPECT_EQ(AllRows(), before) << GetParam().what;
}

// A valid 11 record, for the cases that need one beside their faulty rows.
const std::string kGoodHead = "11\tIMP\t0\t1\t1\t2C\t80\t1\t\t0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DmsRefusedImports,
    ::testing::Values(BadFile{"no 11 record", "12\tB\t1\tbody.txt\t\r\n"},
                      BadFile{"two 11 records", kGoodHead + kGoodHead},
                      BadFile{"an item before the 11 record", "13\tB\t1\t1\t20\t\t\t\t\t1\t5\t0\t\r\n" + kGoodHead},
                      BadFile{"a malformed number in an item",
                              kGoodHead + "12\tB\t1\tbody.txt\t\r\n13\tB\t1\t1\t20\t\t\t\t\t1\tx5\t0\t\r\n"},
                      BadFile{"a delimiter that is not two hexadecimal digits", "11\tIMP\t0\t1\t0\t2G\t80\t1\t\t0\r\n"},
                      BadFile{"an unknown record", kGoodHead + "14\tB\r\n"},
                      BadFile{"an item from 0 (rows before it are not kept)",
                              kGoodHead + "12\tB\t1\tbody.txt\t\r\n13\tB\t1\t1\t20\t\t\t\t\t0\t5\t0\t\r\n"},
                      BadFile{
                          "the same item twice",
                          kGoodHead + "13\tB\t1\t1\t20\t\t\t\t\t1\t5\t0\t\r\n13\tB\t1\t1\t21\t\t\t\t\t6\t9\t0\t\r\n"}));

// CodeText writes the code as two upper-case hexadecimal digits: 7 gives "07", 160 gives "A0".
TEST_F(DmsFormats, InstructionTables) {
  EXPECT_EQ(TDataDMS::CodeText(F::PartsList, 7), "07");
  EXPECT_EQ(TDataDMS::CodeText(F::MenuPricing, 160), "A0");
  const TDmsInstruction* hex = TDataDMS::FindInstruction(F::MenuPricing, "5B");
  ASSERT_TRUE(hex);
  EXPECT_STREQ(hex->Caption, "HEX");
  EXPECT_FALSE(hex->Column);
  const TDmsInstruction* part = TDataDMS::FindInstruction(F::PartsList, "20");
  ASSERT_TRUE(part);
  EXPECT_TRUE(part->Column);
  // A code missing from the family's table gives a null pointer; "A0" is not in the parts-list
  // table.
  EXPECT_FALSE(TDataDMS::FindInstruction(F::PartsList, "A0"));
  // The parts-list table holds 22 instructions.
  EXPECT_EQ(TDataDMS::Instructions(F::PartsList).size(), 22u);
}

}  // namespace
}  // namespace tarvo
