// The parts-list lines of tarvo price and tarvo estimate --lines, on any text (lines or JSON). The
// input gives lines or a failure naming its line or item, never anything else; every line read
// holds a part number without hyphens of at most 30 characters, a quantity of 0 to 9999 and, when
// given, a price that is not negative and fits the tables.
#include "fuzz_support.h"

#include "cli/priceinput.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tarvo::cli::InputLine> lines;
  const auto failure = tarvo::cli::ParsePriceInput(text, lines);
  if (failure) FUZZ_CHECK(!failure->where.empty() && !failure->message.empty());
  for (const tarvo::cli::InputLine& l : lines) {
    FUZZ_CHECK(l.line >= 1);
    FUZZ_CHECK(!l.partNo.empty() && l.partNo.size() <= 30);
    FUZZ_CHECK(l.partNo.find('-') == std::string::npos);
    FUZZ_CHECK(l.quantity >= 0 && l.quantity <= 9999);
    if (l.price) FUZZ_CHECK(*l.price >= tarvo::Money() && l.price->fitsStorage());
  }
  return 0;
}
