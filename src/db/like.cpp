// LIKE patterns for text that comes from the user. See table.h.
#include "db/table.h"

namespace tarvo::db {

std::string escapeLike(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string likePrefix(std::string_view text) { return escapeLike(text) + "%"; }
std::string likeContains(std::string_view text) { return "%" + escapeLike(text) + "%"; }

}  // namespace tarvo::db
