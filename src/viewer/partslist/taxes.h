// Taxes and totals of the parts list, exact on the money type: the tax settings in effect, the
// rounding of a tax amount and the totals of a list of lines.
#pragma once

#include "db/money.h"
#include "viewer/core/partsrec.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo {

class TAppEnv;

// A setting that should be a number and is not (a menu-pricing rate or significant figure, the
// rounding mode). The message, in the interface language, names the text.
class TConversionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The tax settings in effect: those of the settings file, or those the menu-pricing program
// overrides them with. Rates are percentages, exact as written.
struct TTaxSettings {
  std::string Tax1Flag = "0";    // "1": tax 1 applies
  std::string Tax2Flag = "0";    // "1": tax 2 applies
  std::string Tax2onTax1 = "0";  // "1": tax 2 is charged on the subtotal plus tax 1
  std::string Rounding = "0";    // "0" up, "1" down, "2" to nearest, another number: none
  int SignificantFigure = 0;     // decimals of a tax amount (negative: tens, hundreds, ...)
  Rate Tax1Rate;
  Rate Tax2Rate;

  // From the settings object. Its rates are single-precision reals: each is taken as the
  // shortest decimal that reads back as the same real ("8.1", not 8.1000003...).
  static TTaxSettings FromEnv(const TAppEnv& env);
};

// The exact decimal of a single-precision rate of the settings (see FromEnv); 0 when it has none
// within 18 decimals.
Rate RateOfSetting(float rate);

// A rate written as a number ("10", "8.5", "1e1"); TConversionError when it is not one.
Rate ParseRateSetting(const std::string& text);
// A whole number ("2", "-1", " 3"); TConversionError when it is not one.
int ParseIntegerSetting(const std::string& text);

// The rounding of a tax amount x with s = significantFigure and m = 10^s, exact on decimals:
//   "0" up:         ceiling(x * m) / m
//   "1" down:       floor(x * m + 0.0005) / m   (0.9996 -> 1 at s = 0, 0.9994 -> 0)
//   "2" to nearest: halves away from zero at s decimals
//   another number: x unchanged.
// A rounding mode that is not a whole number throws TConversionError. s of 4 or more leaves x
// unchanged (it has four decimals); s below -14 throws std::out_of_range.
Money RoundTax(Money x, const std::string& rounding, int significantFigure);

struct TTotals {
  bool Taxed = false;  // false in Japan: Subtotal is the whole result
  Money Subtotal;      // sum of Num * Price
  Money Tax1, Tax2;    // rounded with RoundTax
  Money Total;         // Subtotal + Tax1 + Tax2
};

// The totals of the lines. `japan` (Country "JP"): the subtotal alone. Otherwise tax 1 is
// Tax1Rate % of the subtotal when Tax1Flag is "1"; tax 2 is Tax2Rate % of the subtotal, or of
// the subtotal plus tax 1 (before rounding) when Tax2onTax1 is "1", when Tax2Flag is "1"; each
// product to 1/10000 (halves away from zero), then rounded with RoundTax. Overflow of the money
// range throws std::overflow_error.
TTotals ComputeTotals(const std::vector<TPartsRec>& lines, const TTaxSettings& taxes, bool japan);

}  // namespace tarvo
