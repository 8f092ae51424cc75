// The full-width to half-width conversion of the home market's part-name search, rule by rule.
// Cases are written in UTF-8 and run through the Shift-JIS function on their code page 932 bytes.
#include "viewer/core/halfwidth.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

std::string ThroughSjis(const std::string& utf8) {
  return platform::ToUtf8(FullToHalfWidthSjis(platform::FromUtf8(utf8, "CP932")), "CP932");
}

TEST(HalfWidth, EveryRule) {
  struct Case {
    const char* rule;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"single bytes copied", "ABC 123,-/", "ABC 123,-/"},
      {"half-width katakana copied", "ｼﾘﾝﾀﾞｰ", "ｼﾘﾝﾀﾞｰ"},
      {"symbols", "　！＃＄％＆（）＝｜－＾｛＠［＋＊｝；：］＜＞？＿，．／", " !#$%&()=|-^{@[+*};:]<>?_,./"},
      {"quotation marks, yen, overline", "”’‘￥￣", "\"'`\\~"},
      {"Japanese marks", "、。・ー「」", "､｡･ｰ｢｣"},
      {"digits and letters", "０１２３４５６７８９ＡＢＹＺａｂｙｚ", "0123456789ABYZabyz"},
      {"katakana by sound",
       "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノハバパヒビピフブプ"
       "ヘベペホボポ"
       "マミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶ",
       "ｧｱｨｲｩｳｪｴｫｵｶｶﾞｷｷﾞｸｸﾞｹｹﾞｺｺﾞｻｻﾞｼｼﾞｽｽﾞｾｾﾞｿｿﾞﾀﾀﾞﾁﾁﾞｯﾂﾂﾞﾃﾃﾞﾄﾄﾞﾅﾆﾇﾈﾉﾊﾊﾞﾊﾟﾋﾋﾞﾋﾟﾌﾌﾞﾌﾟﾍﾍﾞﾍﾟﾎﾎﾞﾎﾟ"
       "ﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜﾜｲｴｦﾝｳﾞｶｹ"},
      {"hiragana by sound",
       "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねのはばぱひびぴふぶぷ"
       "へべぺほぼぽ"
       "まみむめもゃやゅゆょよらりるれろゎわゐゑをん",
       "ｧｱｨｲｩｳｪｴｫｵｶｶﾞｷｷﾞｸｸﾞｹｹﾞｺｺﾞｻｻﾞｼｼﾞｽｽﾞｾｾﾞｿｿﾞﾀﾀﾞﾁﾁﾞｯﾂﾂﾞﾃﾃﾞﾄﾄﾞﾅﾆﾇﾈﾉﾊﾊﾞﾊﾟﾋﾋﾞﾋﾟﾌﾌﾞﾌﾟﾍﾍﾞﾍﾟﾎﾎﾞﾎﾟ"
       "ﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜﾜｲｴｦﾝ"},
      // Row-1 characters outside the 39 (left double quote, wave dash, voiced marks alone),
      // other rows (kanji, Greek, box drawing) stay full-width.
      {"other double-byte characters copied", "“～゛゜部品Ωα─〒", "“～゛゜部品Ωα─〒"},
      {"mixed", "シリンダー　ヘッド（ＲＨ）", "ｼﾘﾝﾀﾞｰ ﾍｯﾄﾞ(RH)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThroughSjis(c.in), c.out) << c.rule;
    EXPECT_EQ(FullToHalfWidth(c.in), c.out) << c.rule << " (UTF-8)";
  }
}

TEST(HalfWidth, BytesWithoutAKnownCharacter) {
  EXPECT_EQ(FullToHalfWidthSjis("AB\x82"), "AB\x82");  // lead byte at the end
  EXPECT_EQ(FullToHalfWidthSjis("\xF0\x40"
                                "A"),
            "\xF0\x40"
            "A");                                            // user-defined area
  EXPECT_EQ(FullToHalfWidthSjis("\x81\x40\x82\x60"), " A");  // ideographic space, Ａ
  // Text that code page 932 cannot hold: those characters are copied, the rest converted.
  EXPECT_EQ(FullToHalfWidth("€ ガスケット ✓"), "€ ｶﾞｽｹｯﾄ ✓");
}

}  // namespace
}  // namespace tarvo
