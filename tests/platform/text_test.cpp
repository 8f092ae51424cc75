// The shared text helpers: ASCII case, trimming, SQL identifiers.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace tarvo::platform;

TEST(Text, CaseTouchesAsciiLettersOnly) {
  struct Case {
    std::string_view in, upper, lower;
  };
  const Case cases[] = {
      {"btcEnvi_2nd", "BTCENVI_2ND", "btcenvi_2nd"},
      {"", "", ""},
      {"@[`{", "@[`{", "@[`{"},                 // neighbours of the letters
      {"\xC3\xA4x", "\xC3\xA4X", "\xC3\xA4x"},  // UTF-8 "ä" stays
      {"\xE9t\xE9", "\xE9T\xE9", "\xE9t\xE9"},  // a Latin-1 byte stays in any locale
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperAscii(c.in), c.upper) << c.in;
    EXPECT_EQ(LowerAscii(c.in), c.lower) << c.in;
  }
}

TEST(Text, EqualNoCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"BTCENVI", "btcenvi", true},
      {"Ab1_", "aB1_", true},
      {"", "", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"@", "`", false},  // differ by the case bit but are not letters
      {"[", "{", false},
      {"\xC3\x84", "\xC3\xA4", false},  // "Ä" / "ä": not ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Text, Trim) {
  struct Case {
    std::string_view in, chars, out;
  };
  const Case cases[] = {
      {"  a b \t", kBlanks, "a b"},
      {"\n a \r\n", kBlanks, "\n a \r\n"},
      {"\n a \r\n", kWhitespace, "a"},
      {" \t ", kBlanks, ""},
      {"", kBlanks, ""},
      {"xxaxbxx", "x", "axb"},
      {"\ta ", " ", "\ta"},
  };
  for (const Case& c : cases) {
    const std::string_view v = Trim(c.in, c.chars);
    EXPECT_EQ(v, c.out) << '"' << c.in << '"';
    EXPECT_TRUE(v.data() >= c.in.data() && v.data() + v.size() <= c.in.data() + c.in.size())
        << "the view lies in the text";
  }
}

// A line of an event or message file stays one line, and reads back unambiguously.
TEST(Text, EscapeControls) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"OIL FILTER", "OIL FILTER"}, {"a\tb\r\n", "a\\tb\\r\\n"}, {"C:\\x\\t", "C:\\\\x\\\\t"}, {"", ""},
      {"\xC3\x96l", "\xC3\x96l"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.in), c.out) << c.in;
}

TEST(Text, QuoteSqlIdentifier) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"BTCENVI", "\"BTCENVI\""},     {"A\"B", "\"A\"\"B\""}, {"\"", "\"\"\"\""}, {"", "\"\""},
      {"a b; DROP", "\"a b; DROP\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteSqlIdentifier(c.in), c.out);
}
