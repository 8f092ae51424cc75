// The delimited lines of the master-data files, and the file-set base names.
//
// A value that holds a character with a code from 0 to 32 (the blank included), the quote or the
// separator is written in double quotes with every inner quote doubled; an empty value is written
// as nothing; a line of one empty value is two quotes. Reading skips control characters (codes 1
// to 31) before and after a value; a quoted value runs to its closing quote (a doubled quote is one
// quote); any other value runs to the next control character or separator, so blanks belong to it;
// a separator that ends the line gives one more, empty value. Lines are read as UTF-8 (after the
// file's code page was converted), so a character of several bytes never holds a separator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::maint {

inline constexpr char kDefaultSeparator = ',';

std::string JoinDelimited(const std::vector<std::string>& values, char separator = kDefaultSeparator);
std::vector<std::string> SplitDelimited(std::string_view line, char separator = kDefaultSeparator);

// The lines of a text: CR LF or LF ends a line; a last line without an end counts, an empty text
// has no lines.
std::vector<std::string_view> TextLines(std::string_view text);

// MakeImportBase: the folder and the file name cut at its last "." and, unless keepSuffix, at its
// last "_" (the language suffix of a per-language file set).
std::filesystem::path MakeImportBase(const std::filesystem::path& file, bool keepSuffix);

// The files of a set: per language every "<base>*.CSV" of the base's folder (letters of the name
// and of ".CSV" compared without regard to case), sorted by name; otherwise "<base>.CSV" alone
// when it exists.
std::vector<std::filesystem::path> FileSetMembers(const std::filesystem::path& base, bool perLanguage);

}  // namespace tarvo::maint
