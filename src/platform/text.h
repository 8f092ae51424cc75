// Small text helpers shared by every layer: ASCII case, blanks, SQL identifiers. Plain C++ on
// bytes: letters are the ASCII letters only, every other byte (UTF-8 sequences, code-page
// bytes) is left as it is and compared exactly.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::platform {

// The letter in upper (lower) case when it is an ASCII letter; any other byte unchanged.
char UpperAscii(char c);
char LowerAscii(char c);
// The text with its ASCII letters in upper (lower) case.
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// Equal when the texts differ at most in the case of ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);

// What Trim removes unless told otherwise: blanks and tabs.
inline constexpr std::string_view kBlanks = " \t";
// Every ASCII white-space character (as std::isspace in the "C" locale).
inline constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// The text without leading and trailing characters of `chars`: a part of `s`, valid as long
// as the text it views (keep a copy, std::string(Trim(x)), when the text is a temporary).
std::string_view Trim(std::string_view s, std::string_view chars = kBlanks);

// The text on one line of a line-based file: a backslash, TAB, CR and LF written as a backslash
// followed by a backslash, "t", "r" and "n"; every other byte as it is.
std::string EscapeControls(std::string_view s);

// An SQL identifier in double quotes, inner double quotes doubled: usable for any table,
// field, index or schema name in a statement ("A""B" for A"B).
std::string QuoteSqlIdentifier(std::string_view id);

}  // namespace tarvo::platform
