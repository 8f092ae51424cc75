#include "platform/codepage.h"

#include "support/files.h"

#include <gtest/gtest.h>

using namespace tarvo::platform;
using tarvo::test::Bytes;

namespace {

struct RoundTrip {
  const char* codePage;
  std::string bytes;
  std::string utf8;
};

TEST(CodePage, ConvertsBothWays) {
  const RoundTrip cases[] = {
      {"CP932", "\x93\xfa\x96\x7b\x8c\xea", "日本語"},
      {"CP932", "\x95\x5c", "表"},                // trail byte 0x5C is not a backslash
      {"CP932", "C:\\TRVEPC\\", "C:\\TRVEPC\\"},  // a lone 0x5C stays a backslash
      {"CP932", "\xb1\xb2", "ｱｲ"},                // half-width katakana
      {"CP932", "\x87\x40", "①"},                 // a Windows extension character
      {"932", "\x82\xa0", "あ"},
      {"CP1252", "Caf\xe9 \x80 \x9f", "Café € Ÿ"},
      {"1252", "plain ASCII", "plain ASCII"},
      {"CP1252", "", ""},
      {"CP932", Bytes("a\0b"), Bytes("a\0b")},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.codePage) + " " + c.utf8);
    EXPECT_EQ(ToUtf8(c.bytes, c.codePage), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8, c.codePage), c.bytes);
  }
}

struct BadCase {
  const char* name;
  bool toUtf8;  // direction: code page -> UTF-8, else UTF-8 -> code page
  const char* codePage;
  std::string input;
  std::size_t offset;
};

TEST(CodePage, InvalidInputNamesTheOffset) {
  const BadCase cases[] = {
      {"UndefinedCp1252Byte", true, "CP1252", "ab\x81", 2}, {"BadCp932TrailByte", true, "CP932", "ab\x82\x20xyz", 2},
      {"TruncatedCp932", true, "CP932", "abc\x93", 3},      {"KanjiNotIn1252", false, "CP1252", "ok 日本", 3},
      {"EuroNotIn932", false, "CP932", "\xe3\x81\x82€", 3}, {"InvalidUtf8", false, "CP1252", "x\xff", 1},
      {"TruncatedUtf8", false, "CP932", "xy\xe6\x97", 2},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConvertResult r = c.toUtf8 ? TryToUtf8(c.input, c.codePage) : TryFromUtf8(c.input, c.codePage);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorOffset, c.offset);
    EXPECT_NE(r.error.find(std::to_string(c.offset)), std::string::npos) << r.error;
    try {
      if (c.toUtf8)
        ToUtf8(c.input, c.codePage);
      else
        FromUtf8(c.input, c.codePage);
      ADD_FAILURE() << "no exception";
    } catch (const CodePageError& e) {
      EXPECT_EQ(e.Offset(), c.offset);
      EXPECT_EQ(e.CodePage(), c.codePage);
    }
  }
}

// "UTF-8" as a code page (under any of its names, or the Windows number) converts only valid
// UTF-8: no overlong forms, surrogates, code points above U+10FFFF or cut sequences.
TEST(CodePage, Utf8CodePageValidates) {
  for (const char* cp : {"UTF-8", "utf8", "65001", "CP65001"}) {
    SCOPED_TRACE(cp);
    EXPECT_EQ(ToUtf8("日本 Café", cp), "日本 Café");
    EXPECT_EQ(FromUtf8("日本 Café", cp), "日本 Café");
    const std::pair<std::string, std::size_t> invalid[] = {
        {"ab\xf4\x90\x80\x80", 2},  // above U+10FFFF
        {"a\xc0\xaf", 1},           // overlong "/"
        {"\xed\xa0\x80z", 0},       // a surrogate
        {"xyz\xe6\x97", 3},         // cut short
        {"\xff", 0},
    };
    for (const auto& [bytes, offset] : invalid) {
      for (bool toUtf8 : {true, false}) {
        ConvertResult r = toUtf8 ? TryToUtf8(bytes, cp) : TryFromUtf8(bytes, cp);
        EXPECT_FALSE(r.ok) << toUtf8 << " " << offset;
        EXPECT_EQ(r.errorOffset, offset) << toUtf8;
      }
    }
  }
  // Text for another code page must be valid UTF-8 as well.
  EXPECT_FALSE(TryFromUtf8("ok\xf4\x90\x80\x80", "CP1252").ok);
  EXPECT_EQ(FirstInvalidUtf8("\xf4\x8f\xbf\xbf\xee\x80\x80"), std::nullopt);  // U+10FFFF, U+E000
  EXPECT_EQ(FirstInvalidUtf8("a\xe0\x9f\xbf"), 1u);                           // overlong
}

TEST(CodePage, UnknownCodePageIsAnError) {
  for (const char* cp : {"", "CP99999", "NO-SUCH-CHARSET"}) {
    EXPECT_FALSE(TryToUtf8("abc", cp).ok) << cp;
    EXPECT_THROW(FromUtf8("abc", cp), CodePageError) << cp;
  }
}

TEST(CodePage, LongText) {
  std::string sjis;
  std::string utf8;
  for (int i = 0; i < 5000; ++i) {
    sjis += "\xb1";  // 1 byte -> 3 bytes
    utf8 += "ｱ";
  }
  EXPECT_EQ(ToUtf8(sjis, "CP932"), utf8);
  EXPECT_EQ(FromUtf8(utf8, "CP932"), sjis);
}

}  // namespace
