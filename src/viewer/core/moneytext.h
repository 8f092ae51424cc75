// Prices as the viewer shows them (the illustration grid, the parts list, the reports): the amount in the money format of the user's locale
// (its grouping, decimal point and currency decimals) without a currency symbol.
#pragma once

#include "db/money.h"

#include <string>

namespace tarvo {

std::string MoneyText(Money amount);

// The decimals the user's locale gives money (0 to 4).
int MoneyDecimals();

}  // namespace tarvo
