// The parts-list lines that `tarvo price` and `tarvo estimate --lines` read: one
// "PARTNO,QTY[,PRICE]" per line, or a JSON array of objects with "partNumber", "quantity" and
// "price" when the text starts with "[". Part numbers may carry hyphens; quantities and prices
// follow the "Add parts" dialog (digits, at most four; digits and ".", no sign). Outside input:
// every text gives lines or a failure naming its line (or JSON item), never anything else.
#pragma once

#include "db/money.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvo::cli {

struct InputLine {
  int line = 0;        // line of the input (JSON: item number)
  std::string partNo;  // without hyphens
  int quantity = 0;
  std::optional<Money> price;  // given
};

// A failure of the input: its line (or JSON item) and the message.
struct InputError {
  std::string where;
  std::string message;
};

// Reads every line of the text into lines; the first failure, and lines as far as read.
std::optional<InputError> ParsePriceInput(const std::string& text, std::vector<InputLine>& lines);

}  // namespace tarvo::cli
