// The country conversions of catalogue part numbers (BTCEPCR) and the full number they are keyed
// by: a part number with its colour suffix. The illustration data and the D-code search read
// them the same way.
#pragma once

#include "db/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The part number left-justified in 10 characters followed by the colour suffix in 2
// ("%-10.10s%-2.2s"), trimmed: ("BK00100101", "71") -> "BK0010010171", ("KS15", "") -> "KS15".
std::string FullPartNumber(std::string_view partNo, std::string_view colourSuffix = {});

// One conversion row.
struct TPartConversion {
  std::string number;       // XC26PN30: the number to order instead
  std::string display;      // XC26DISP: "1" lists the catalogue's own number as well
  std::string kind;         // XC26PNF1
  std::string description;  // XC26DS50
};

// The conversion rows of a full number for (country, language), in key order. `local`: the
// local edition of the table (markets other than the home market), read by index "PNEUGR";
// otherwise the CD's table by its primary index (country, language, number).
std::vector<TPartConversion> ReadPartConversions(const db::Table& table, bool local, const std::string& country,
                                                 const std::string& language, const std::string& fullNumber);

}  // namespace tarvo
