// A price as the clerk types it on the parts list screens: digits and the locale's decimal point,
// with at most the locale's currency decimals.
#pragma once

#include "db/money.h"

#include <QString>

namespace tarvo {

enum class TPriceInput {
  Ok,          // Value holds the amount (0 for an empty text)
  Invalid,     // not a number: "Invalid numeric input %s"
  OutOfRange,  // the point after the 9th character, or more decimals than the locale's money has:
               // "Value of field \"%s\" is out of range"
};

struct TTypedPrice {
  TPriceInput Status = TPriceInput::Ok;
  Money Value;
};

// Reads `text` (blanks around are ignored) with the default locale's decimal point; `decimals`
// is the number of currency decimals of the locale.
TTypedPrice ReadTypedPrice(const QString& text, int decimals);
// The same with the decimal point given (the command line reads "." whatever the locale).
TTypedPrice ReadTypedPrice(const QString& text, int decimals, const QString& point);

// The most characters a price field takes: 9 and the currency decimals, or 8 without decimals.
int PriceInputMaxLength(int decimals);

}  // namespace tarvo
