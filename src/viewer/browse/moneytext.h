// Prices as the illustration grid shows them: the amount in the money format of the user's locale
// (its grouping, decimal point and currency decimals) without a currency symbol.
#pragma once

#include "db/money.h"

#include <string>

namespace tarvo::browse {

std::string MoneyText(Money amount);

}  // namespace tarvo::browse
