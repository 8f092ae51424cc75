// The full-width to half-width conversion of the home market's part-name search (the text the
// clerk typed is brought to the half-width forms the part names are stored in), also used to write
// such names.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Converts Shift-JIS bytes (code page 932), scanning from left to right:
// - a single-byte character is copied;
// - a double-byte character (lead byte 0x81-0x9F or 0xE0-0xFC) is taken by its JIS X 0208 code:
//   - the 39 full-width symbols (ideographic space; ! # $ % & ( ) = | - ^ { @ [ + * } ; : ] < > ?
//     _ , . /; right double and single quotation marks, left single quotation mark, yen sign,
//     overline; the marks 、 。 ・ ー 「 」) become their half-width forms (blank, the ASCII
//     characters, '"', '\'', '`', '\\', '~', and the half-width katakana marks);
//   - the rest of row 0x23 (digits and Latin letters) becomes the ASCII character of its low byte;
//   - hiragana and katakana (rows 0x24 and 0x25) become half-width katakana by sound: voiced and
//     semi-voiced kana as the base character followed by 0xDE or 0xDF, small kana as the small
//     half-width forms where JIS X 0201 has them; small wa -> ﾜ, wi -> ｲ, we -> ｴ, vu -> ｳﾞ,
//     small ka -> ｶ, small ke -> ｹ;
//   - every other double-byte character is copied unchanged.
// A lead byte without a trail byte at the end of the text is copied.
std::string FullToHalfWidthSjis(std::string_view sjis);

// The same conversion for UTF-8 text: each character that code page 932 can hold is converted
// as above; others are copied. The result is UTF-8 again.
std::string FullToHalfWidth(std::string_view utf8);

}  // namespace tarvo
