// How the command line writes amounts, in text and in JSON: an exact decimal with at least two
// decimals, further ones only where they are not 0 ("12.50", "0.125").
#pragma once

#include "db/money.h"

#include <string>

namespace tarvo::cli {

inline std::string DecimalText(Money m) {
  std::string s = m.toString();
  while (s.size() > 2 && s.back() == '0' && s[s.size() - 3] != '.') s.pop_back();
  return s;
}

}  // namespace tarvo::cli
