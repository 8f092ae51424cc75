/*
 * Reads name=value text. ReadNameValueFile loads a file and hands its text to ParseNameValues,
 * ValueOf looks a name up in the resulting pairs, and GetDataMonth chains the three for
 * BTCEVER.DAT.
 */
#include "viewer/core/namevaluefile.h"

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tarvo {

std::optional<TNameValues> ReadNameValueFile(const std::filesystem::path& file) {
  const platform::FileText read = platform::ReadFileText(file);
  // A failed open or read gives nullopt, while a readable file with no pairs gives an empty list.
  if (!read.opened || !read.error.empty()) return std::nullopt;
  return ParseNameValues(read.text);
}

TNameValues ParseNameValues(std::string_view text) {
  TNameValues pairs;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    // A last line without a newline is still parsed.
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Neither side is trimmed, so "A = 1" yields the name "A " and the value " 1"; any later "="
    // stays in the value.
    pairs.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
  }
  return pairs;
}

std::string ValueOf(const TNameValues& pairs, std::string_view name) {
  for (const auto& [n, v] : pairs)
    if (platform::EqualNoCase(n, name)) return v;
  return {};
}

std::string GetDataMonth(const std::filesystem::path& folder) {
  const auto file = platform::FindNoCase(folder, "BTCEVER.DAT");
  if (!file) return {};
  const auto pairs = ReadNameValueFile(*file);
  return pairs ? ValueOf(*pairs, "MKMONTH") : std::string();
}

}  // namespace tarvo
