/*
 * Checks the vehicle code helpers against tables of inputs and expected outputs. A 17-character
 * key is built from a model part of 9 characters and a serial of 8, and is split back into model,
 * serial, VDS and range serial, all counted in characters so UTF-8 text is never cut. Category
 * codes of 7 to 9 digits are normalised to 9, with a '-' shown after the fifth. Display helpers
 * are covered for identifiers, dates and year-month formats, and the vehicle caption picks one
 * identifying field. Code tables are read as six-character slots and decide applicability against
 * option and model-variation code sets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "viewer/core/vehiclecodes.h"

namespace tarvo {
namespace {

TEST(VinKey, Layout) {
  struct Case {
    const char* model;
    const char* serial;
    const char* key;
  };
  // The model part fills 9 characters: up to 6 characters get 3 leading blanks, longer ones none,
  // and anything past 9 is cut. The serial is right-aligned in the last 8. For example, "   BK5P
  // " plus "  123456" gives the 17-character key.
  const Case cases[] = {
      {"BK5P", "123456", "   BK5P    123456"},
      {"JM1BK123", "123456", "JM1BK123   123456"},
      {" BK5P ", "123456", "   BK5P    123456"},          // model part is trimmed
      {"ABCDEF", "1", "   ABCDEF       1"},               // 6 characters still get 3 blanks
      {"ABCDEFG", "12345678", "ABCDEFG  12345678"},       // 7 characters: no blanks in front
      {"ABCDEFGHIJK", "123456789", "ABCDEFGHI23456789"},  // cut to 9, serial keeps its last 8
      {"", "", "                 "},
  };
  for (const Case& c : cases) {
    const std::string key = MakeVinKey(c.model, c.serial, false);
    EXPECT_EQ(key, c.key) << c.model << "/" << c.serial;
    EXPECT_EQ(key.size(), 17u);
  }
  // In VIN-field mode the identifier is returned as given, not padded to 17.
  EXPECT_EQ(MakeVinKey("JM1BK12345678901", "", true), "JM1BK12345678901");

  const std::string key = MakeVinKey("BK5P", "123456", false);
  EXPECT_EQ(ModelPartOfKey(key), "BK5P");
  EXPECT_EQ(SerialOfKey(key), "123456");
  // The VDS is the 7 characters starting at the fourth, trimmed. For "JM1BK5P12A3123456" that is
  // "BK5P12A", and for the padded key it is "BK5P   ", trimmed to "BK5P".
  EXPECT_EQ(VdsOfKey("JM1BK5P12A3123456"), "BK5P12A");
  EXPECT_EQ(VdsOfKey(key), "BK5P");
  // The range serial is the last 6 characters, untrimmed.
  EXPECT_EQ(RangeSerialOfKey(key), "123456");
  EXPECT_EQ(VdsOfKey("AB"), "");  // short VIN-field identifiers do not overrun
}

// Characters, not bytes: a key and its parts are never cut inside a UTF-8 character.
TEST(VinKey, CountsCharacters) {
  const auto chars = [](const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is the number of
    // characters.
    return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  struct Case {
    const char* model;
    const char* serial;
    const char* key;
    const char* modelPart;
    const char* serialPart;
    const char* vds;
    const char* rangeSerial;
  };
  // "Ä" counts as one of the 9 model characters. "ÄÖÜBK5PXXX" has 10 characters and is cut to 9,
  // and "Ä1234567X" keeps its last 8. The range serial of the second case keeps its blanks, "
  // 1".
  const Case cases[] = {
      {"BK5PXXXXÄ", "101110", "BK5PXXXXÄ  101110", "BK5PXXXXÄ", "101110", "PXXXXÄ", "101110"},
      {"ÄÖÜBK5PXXX", "1", "ÄÖÜBK5PXX       1", "ÄÖÜBK5PXX", "1", "BK5PXX", "     1"},
      {"BK5P", "Ä1234567X", "   BK5P  1234567X", "BK5P", "1234567X", "BK5P  1", "34567X"},
      {"日本", "ÄÖÜ", "   日本         ÄÖÜ", "日本", "ÄÖÜ", "日本", "   ÄÖÜ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + "/" + c.serial);
    const std::string key = MakeVinKey(c.model, c.serial, false);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(chars(key), 17);
    EXPECT_EQ(ModelPartOfKey(key), c.modelPart);
    EXPECT_EQ(SerialOfKey(key), c.serialPart);
    EXPECT_EQ(VdsOfKey(key), c.vds);
    EXPECT_EQ(RangeSerialOfKey(key), c.rangeSerial);
  }
  EXPECT_EQ(VinDisplay("BK5PXXXXÄ  101110", false), "BK5PXXXXÄ-101110");
  // The hyphen is dropped first: "ÄÖ123-456" leaves 8 characters, which become the first 5, then
  // "0", then the last 3.
  EXPECT_EQ(NormaliseCategory("1234Ä56"), "012340Ä56");
  EXPECT_EQ(NormaliseCategory("ÄÖ123-456"), "ÄÖ1230456");
  EXPECT_EQ(CategoryDisplay("ÄÖ1230456"), "ÄÖ123-0456");
  EXPECT_EQ(HistoryCategoryDisplay("1234Ä56"), "01234-0Ä56");
  EXPECT_EQ(Mid("aÄb", 2, 1), "Ä");
}

TEST(Category, Normalisation) {
  struct Case {
    const char* in;
    const char* out;  // nullptr = refused
  };
  // Seven characters get a leading "0" and a "0" after the fourth ("1234567" → "012340567"). Eight
  // get a "0" after the fifth, and nine are kept. A '-' is removed before counting. Other lengths,
  // including an empty result, are refused.
  const Case cases[] = {
      {"1234567", "012340567"},   {"12345678", "123450678"}, {"123456789", "123456789"},
      {"12345-678", "123450678"}, {"1234-567", "012340567"}, {"12345-6789", "123456789"},
      {"123456", nullptr},        {"1234567890", nullptr},   {"", nullptr},
      {"---", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = NormaliseCategory(c.in);
    EXPECT_EQ(got.value_or("<refused>"), c.out ? c.out : "<refused>") << c.in;
  }
  // A register category of 7 or 8 characters is normalised; one that the rule refuses (it
  // loses a "-" and gets too short) is kept as the register has it, like other lengths.
  const std::pair<const char*, const char*> stored[] = {
      {"1234567", "012340567"},  {"12345678", "123450678"}, {"12345", "12345"},     {"1234-56", "1234-56"},
      {"123-4567", "012340567"}, {"12-34-56", "12-34-56"},  {"-------", "-------"}, {" 1234-56 ", "1234-56"},
  };
  // Input is trimmed first. "1234-56" has 7 characters, but without its '-' only 6 remain, which
  // the rule refuses, so it is kept as stored.
  for (const auto& [in, out] : stored) EXPECT_EQ(NormaliseStoredCategory(in), out) << in;
}

TEST(DisplayForms, IdentifierCategoryAndDates) {
  EXPECT_EQ(VinDisplay("   BK5P    123456", false), "BK5P-123456");
  EXPECT_EQ(VinDisplay("", false), "");
  EXPECT_EQ(VinDisplay("JM1BK12345678901", true), "JM1BK12345678901");
  EXPECT_EQ(CategoryDisplay("123450678"), "12345-0678");
  EXPECT_EQ(CategoryDisplay(""), "");
  // HistoryCategoryDisplay normalises before inserting the '-', so "1234567" becomes "012340567"
  // and then "01234-0567". Input the rule refuses gives "".
  EXPECT_EQ(HistoryCategoryDisplay("1234567"), "01234-0567");
  EXPECT_EQ(HistoryCategoryDisplay("12345678"), "12345-0678");
  EXPECT_EQ(HistoryCategoryDisplay("123456789"), "12345-6789");
  EXPECT_EQ(HistoryCategoryDisplay("123"), "");
  EXPECT_EQ(LineOffDateDisplay("20240315"), "2024.03.15");
  EXPECT_EQ(CdDateDisplay("202403", true), "2024/03");
  EXPECT_EQ(CdDateDisplay("202403", false), "03/2024");
  EXPECT_EQ(CdDateDisplay("", false), "");
  EXPECT_EQ(FormatDisplayName("CARA/CARB", "2024", "AB0001"), "CARA/CARB 2024- AB0001");
  EXPECT_EQ(CatalogueFolderName("AB 123"), "AB_123");
}

TEST(DisplayForms, YearMonth) {
  struct Case {
    const char* shortFormat;
    char sep;
    const char* format;
    const char* shown;  // of 202403
  };
  // YearMonthFormat drops the day field and its separator from the short date format.
  // YearMonthDisplay appends "-", and "m", "yy" and "mmm" give an unpadded month, a two-digit year
  // and the month's abbreviation.
  const Case cases[] = {
      {"yyyy/mm/dd", '/', "yyyy/mm", "2024/03-"},    {"dd/mm/yyyy", '/', "mm/yyyy", "03/2024-"},
      {"mm/dd/yyyy", '/', "mm/yyyy", "03/2024-"},    {"d.m.yy", '.', "m.yy", "3.24-"},
      {"dd-mmm-yyyy", '-', "mmm-yyyy", "Mar-2024-"},
  };
  for (const Case& c : cases) {
    const std::string f = YearMonthFormat(c.shortFormat, c.sep);
    EXPECT_EQ(f, c.format) << c.shortFormat;
    EXPECT_EQ(YearMonthDisplay("202403", f, c.sep), c.shown) << c.shortFormat;
  }
  // A year-month of 4 or 7 characters is shown as empty.
  EXPECT_EQ(YearMonthDisplay("2024", "yyyy/mm", '/'), "");
  EXPECT_EQ(YearMonthDisplay("2024031", "yyyy/mm", '/'), "");
}

TEST(DisplayForms, VehicleCaption) {
  TJobRec job;
  job.CarNames = "CARA";
  job.ModelYear = "2024";
  // Each newly set field replaces the caption's prefix: licence plate over customer, customer over
  // VIN, and VIN over category. With none of them set, only car names and model year are shown.
  EXPECT_EQ(VehicleCaption(job, false), "CARA / 2024");
  job.Category = "123450678";
  EXPECT_EQ(VehicleCaption(job, false), "model/category:12345-0678 - CARA / 2024");
  job.Vin = "   BK5P    123456";
  EXPECT_EQ(VehicleCaption(job, false), "VIN:BK5P-123456 - CARA / 2024");
  job.CustomerNo = "C0000001";
  job.LastName = "Smith";
  EXPECT_EQ(VehicleCaption(job, false), "Customer:Smith - CARA / 2024");
  job.LicensePlate = "AB-123";
  EXPECT_EQ(VehicleCaption(job, false), "License Plate:AB-123 - CARA / 2024");
}

TEST(CodeTable, ReadsTrimmedSixCharacterCodes) {
  // Slot i is characters 6i to 6i+5, trimmed. A slot past the end, or a negative index, gives "".
  EXPECT_EQ(CodeAt("ABC   DEF123", 0), "ABC");
  EXPECT_EQ(CodeAt("ABC   DEF123", 1), "DEF123");
  EXPECT_EQ(CodeAt("ABC   DEF123", 2), "");
  EXPECT_EQ(CodeAt("ABC", -1), "");
  // The count is an upper limit: asking for 5 codes from two slots returns only the two.
  EXPECT_EQ(ReadCodeTable("ABC   DEF123", 5), (CodeSet{"ABC", "DEF123"}));
  EXPECT_EQ(ReadCodeTable("ABC   DEF123", 1), (CodeSet{"ABC"}));
}

// Applicability: option sets start with the base code; the table holds option codes first,
// then model-variation codes.
TEST(Applicability, TableOfCases) {
  // Each option set starts with its base code. The second model-variation set holds the code
  // "B41CCC" that the first set lacks.
  const std::vector<CodeSet> opt = {{"B1", "OPA", "OPB"}, {"B2", "OPC"}};
  const std::vector<CodeSet> mv = {{"B41AAA", "B42BBB"}, {"B41CCC"}};
  struct Case {
    const char* what;
    const char* base;
    const char* table;
    int mvCount, optCount;
    std::vector<CodeSet> opt, mv;
    bool applies;
  };
  // The cases show these rules. All option codes must come from a single option set, and when a
  // base is given, that set must start with it. A base code never counts as an option.
  // Model-variation codes must likewise all be in one set. A missing kind of set lets that kind of
  // code pass. A failing option check returns false without consulting the model-variation codes.
  const Case cases[] = {
      {"no codes, empty base", "", "", 0, 0, opt, mv, true},
      {"no codes, base differs from one set", "B1", "", 0, 0, opt, mv, false},
      {"no codes, base equal in every set", "B1", "", 0, 0, {{"B1", "X"}, {"", "Y"}}, mv, true},
      {"no codes, no option sets", "B9", "", 0, 0, {}, mv, true},
      {"option in first set", "", "OPB   ", 0, 1, opt, mv, true},
      {"option in second set", "", "OPC   ", 0, 1, opt, mv, true},
      {"options split over sets", "", "OPA   OPC   ", 0, 2, opt, mv, false},
      {"option with other base", "B2", "OPA   ", 0, 1, opt, mv, false},
      {"option with its base", "B1", "OPA   ", 0, 1, opt, mv, true},
      {"option never matches base code itself", "", "B1    ", 0, 1, opt, mv, false},
      {"option missing", "", "ZZZ   ", 0, 1, opt, mv, false},
      {"option, no option sets", "", "ZZZ   ", 0, 1, {}, mv, true},
      {"mv code present", "", "B42BBB", 1, 0, opt, mv, true},
      {"mv codes split over sets", "", "B42BBBB41CCC", 2, 0, opt, mv, false},
      {"mv codes in one set", "", "B41AAAB42BBB", 2, 0, opt, mv, true},
      {"mv missing", "", "B41ZZZ", 1, 0, opt, mv, false},
      {"mv, no mv sets", "", "B41ZZZ", 1, 0, opt, {}, true},
      {"option then mv", "", "OPC   B41CCC", 1, 1, opt, mv, true},
      {"option ok, mv missing", "", "OPC   B41ZZZ", 1, 1, opt, mv, false},
      {"option fails, mv not consulted", "", "ZZZ   B41CCC", 1, 1, opt, mv, false},
      {"negative option count reads mv from 0", "", "B41CCC", 1, -1, opt, mv, true},
      {"table shorter than counts", "", "OPA   ", 0, 2, opt, mv, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsApplicable(c.base, c.table, c.mvCount, c.optCount, c.opt, c.mv), c.applies) << c.what;
}

}  // namespace
}  // namespace tarvo
