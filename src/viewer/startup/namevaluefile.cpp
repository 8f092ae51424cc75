#include "viewer/startup/namevaluefile.h"

#include "viewer/core/vehiclecodes.h"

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
    pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return pairs;
}

std::string ValueOf(const TNameValues& pairs, std::string_view name) {
  const std::string wanted = UpperAscii(name);
  for (const auto& [n, v] : pairs)
    if (n.size() == name.size() && UpperAscii(n) == wanted) return v;
  return {};
}

}  // namespace tarvo
