// The delimited lines of the master-data files and the file-set base names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maint/maintlines.h"
#include "support/names.h"

namespace tarvo::maint {
namespace {

// Each case is checked both ways: the values are written to the line, and the line is read back to
// the values.
struct LineCase {
  const char* name;
  std::vector<std::string> values;  // what the line holds
  std::string line;                 // as written
  char separator = ',';
};

// A value is quoted when it holds a blank, a quote, the separator or a tab, and inner quotes are
// doubled. Empty values among others stay bare. A lone empty value is quoted because an empty line
// reads back as no values at all. With ';' as the separator, commas need no quotes.
const LineCase kLines[] = {
    {"Plain", {"AB", "12", "C"}, "AB,12,C"},
    {"BlankQuoted", {"ABC 12", "X"}, "\"ABC 12\",X"},
    {"InnerQuoteDoubled", {"say \"hi\"", "1"}, "\"say \"\"hi\"\"\",1"},
    {"SeparatorQuoted", {"a,b", "c"}, "\"a,b\",c"},
    {"EmptyValues", {"A", "", "", "B"}, "A,,,B"},
    {"TrailingEmpty", {"A", "B", ""}, "A,B,"},
    {"OneEmptyValue", {""}, "\"\""},
    {"TabQuoted", {"a\tb"}, "\"a\tb\""},
    {"OtherSeparator", {"a,b", "c;d", "e"}, "a,b;\"c;d\";e", ';'},
    {"MultiByte", {"\xE9\x83\xA8\xE5\x93\x81", "x y"}, "\xE9\x83\xA8\xE5\x93\x81,\"x y\""},
};

class DelimitedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DelimitedLine, WrittenAndReadBack) {
  const LineCase& c = GetParam();
  EXPECT_EQ(JoinDelimited(c.values, c.separator), c.line);
  EXPECT_EQ(SplitDelimited(c.line, c.separator), c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedLine, ::testing::ValuesIn(kLines), test::CaseName);

struct ReadCase {
  const char* name;
  std::string line;
  std::vector<std::string> values;
};

// Cases that are only read. Blanks stay inside a value, but tabs around values are skipped. A tab
// ends an unquoted value and drops the rest up to the separator, so "AB\tCD" gives "AB". An
// unclosed quote runs to the end of the line, and text after a closing quote is dropped.
const ReadCase kReads[] = {
    {"BlanksBelongToValue", "ABC 12,X", {"ABC 12", "X"}},
    {"ControlsAroundValuesSkipped", "\tA\t,\t\"B\"\t", {"A", "B"}},
    {"ControlEndsUnquotedValue", "AB\tCD,E", {"AB", "E"}},
    {"LoneSeparator", ",", {"", ""}},
    {"EmptyLine", "", {}},
    {"UnclosedQuoteRunsToEnd", "\"AB,C", {"AB,C"}},
    {"TextAfterClosingQuoteDropped", "\"A\"B,C", {"A", "C"}},
};

class DelimitedRead : public ::testing::TestWithParam<ReadCase> {};

// Uses the default separator, a comma, as all these lines do.
TEST_P(DelimitedRead, Values) { EXPECT_EQ(SplitDelimited(GetParam().line), GetParam().values); }

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedRead, ::testing::ValuesIn(kReads), test::CaseName);

// The extension is dropped. With false, the part after the last "_" is cut too: "A_B_C.X.CSV"
// gives A_B. With true, the "_1" stays, and a name without "_" is kept as it is.
TEST(ImportBase, CutsExtensionAndLanguageSuffix) {
  EXPECT_EQ(MakeImportBase("/in/BTCEMEM_1.CSV", false), std::filesystem::path("/in/BTCEMEM"));
  EXPECT_EQ(MakeImportBase("/in/PRICE_1.CSV", true), std::filesystem::path("/in/PRICE_1"));
  EXPECT_EQ(MakeImportBase("/in/PCR", false), std::filesystem::path("/in/PCR"));
  EXPECT_EQ(MakeImportBase("/in/A_B_C.X.CSV", false), std::filesystem::path("/in/A_B"));
}

// Either line ending splits, and a last line with no ending still counts. An empty text gives no
// lines.
TEST(TextLines, AcceptsCrLfAndLf) {
  const auto lines = TextLines("a\r\nb\nc");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], "c");
  EXPECT_TRUE(TextLines("").empty());
}

}  // namespace
}  // namespace tarvo::maint
