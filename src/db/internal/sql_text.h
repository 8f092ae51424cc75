// Small text helpers of the table store: ASCII upper case and SQL identifier quoting.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tarvo::db::detail {

// The text with ASCII letters in upper case.
inline std::string upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// An SQL identifier in double quotes, inner quotes doubled.
inline std::string quoteId(std::string_view id)
{
    std::string s = "\"";
    for (char c : id) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

} // namespace tarvo::db::detail
