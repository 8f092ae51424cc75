// Text files of name=value lines: the CD identification file "BTCEVER.DAT" and the destination
// list "BTCEDST.DAT".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

using TNameValues = std::vector<std::pair<std::string, std::string>>;

// The lines with an "=" in file order, split at the first "=" (line ends CR LF or LF). nullopt
// when the file cannot be opened or read.
std::optional<TNameValues> ReadNameValueFile(const std::filesystem::path& file);
// The same for the text of such a file.
TNameValues ParseNameValues(std::string_view text);

// The value of the first line with that name (ASCII letters without regard to case); empty when
// there is none.
std::string ValueOf(const TNameValues& pairs, std::string_view name);

// "MKMONTH" of "BTCEVER.DAT" in a data folder (the month of the catalogue or price data), or
// empty.
std::string GetDataMonth(const std::filesystem::path& folder);

}  // namespace tarvo
