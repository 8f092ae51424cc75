// The display forms of D-codes and part numbers as the illustration data shows them. One place,
// so the module's call sites follow the viewer's shared forms.
#pragma once

#include "platform/text.h"

#include <string>
#include <string_view>

namespace tarvo::browse {

// Characters 1-2, "-", characters 3-6 ("%s-%s"); empty stays empty.
std::string DcodeForm(std::string_view dcode);
// Longer than 12 characters: unchanged; starting with "9": characters 1-5, "-", the rest;
// otherwise characters 1-4, "-", 5-6, "-", 7-10 left-justified in 5, then the rest.
std::string PartNoForm(std::string_view partNo);

// The text without leading and trailing blanks, as a string of its own.
inline std::string Trimmed(std::string_view s) { return std::string(platform::Trim(s)); }

}  // namespace tarvo::browse
