/*
 * Reads a file of name=value lines into ordered pairs, and looks a name up without regard to case,
 * returning the first match or empty.
 */
#include "viewer/startup/namevaluefile.h"

#include "platform/text.h"

#include <fstream>

namespace tarvo {

std::optional<TNameValues> ReadNameValueFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  TNameValues pairs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first "=": "a=b=c" gives name "a" and value "b=c"; neither side is trimmed.
    pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return pairs;
}

std::string ValueOf(const TNameValues& pairs, std::string_view name) {
  for (const auto& [n, v] : pairs)
    if (platform::EqualNoCase(n, name)) return v;
  return {};
}

}  // namespace tarvo
