/*
 * Turns tax settings into exact decimal rates and computes parts-list totals and rounded tax
 * amounts on the money type. Setting texts are parsed strictly into integers or rates, with
 * TConversionError for anything else. Single-precision rates go through their shortest
 * fixed-notation text, so they become the decimal that was written. RoundTax works on Money's raw
 * integer in 128-bit arithmetic, and ComputeTotals sums the lines, applies each enabled
 * percentage, then rounds each tax with RoundTax.
 */
#include "viewer/partslist/taxes.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tarvo {

namespace {

constexpr const char* kContext = "TDataPartsList";

__extension__ typedef __int128 i128;

i128 Pow10(int n) {
  i128 r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// C++ division truncates toward zero; one step down is needed when there is a remainder and the
// signs differ, e.g. -7 / 2 truncates to -3 but the floor is -4.
i128 FloorDiv(i128 a, i128 b) {
  i128 q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

// Ceiling through negation: ceil(7 / 2) = -floor(-7 / 2) = -(-4) = 4.
i128 CeilDiv(i128 a, i128 b) { return -FloorDiv(-a, b); }

// Throws rather than letting a result outside the 64-bit raw range wrap.
Money FromRaw(i128 raw) {
  if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
    throw std::overflow_error("money amount out of range");
  return Money::fromRaw(static_cast<std::int64_t>(raw));
}

// The shortest fixed-notation text that reads back as the same value, cut to 18 decimals.
template <typename F>
std::string FixedText(F value) {
  char buf[512];
  // Without a precision, to_chars writes the shortest text that reads back as the same value, e.g.
  // 8.1f gives "8.1".
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
  const auto dot = s.find('.');
  // Tiny values have more than 18 decimals; e.g. 1e-20 is written at 18 decimals as
  // "0.000000000000000000", and stripping zeros and the dot leaves "0".
  if (dot != std::string::npos && s.size() - dot - 1 > 18) {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 18);
    s.assign(buf, r.ec == std::errc() ? r.ptr : buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

Rate RateOfSetting(float rate) {
  // Infinity and NaN give the default Rate.
  if (!std::isfinite(rate)) return Rate();
  return Rate::parse(FixedText(rate)).value_or(Rate());
}

Rate ParseRateSetting(const std::string& text) {
  const std::string_view t = platform::Trim(text, platform::kWhitespace);
  // Text that is already a plain decimal is kept exactly as written; the double route below is
  // tried only when this parse fails.
  if (const std::optional<Rate> exact = Rate::parse(t)) return *exact;
  // Other ways of writing a number ("1e1", "+5"), through the nearest double.
  double d = 0;
  std::string_view digits = t;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
  // The whole text must be one finite number; from_chars takes no leading '+', hence the strip
  // above.
  if (!digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size() && std::isfinite(d))
    if (const std::optional<Rate> near = Rate::parse(FixedText(d))) return *near;
  throw TConversionError(
      TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataPartsList", "'%s' is not a valid floating point value"), text));
}

int ParseIntegerSetting(const std::string& text) {
  std::string_view t = platform::Trim(text, platform::kWhitespace);
  // from_chars rejects a leading '+', so "+3" is cut to "3" here, and blanks were trimmed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // Empty text, trailing characters such as "3x" and values outside int all throw.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw TConversionError(
        TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataPartsList", "'%s' is not a valid integer value"), text));
  return v;
}

TTaxSettings TTaxSettings::FromEnv(const TAppEnv& env) {
  TTaxSettings t;
  t.Tax1Flag = env.Tax1Flag;
  t.Tax2Flag = env.Tax2Flag;
  t.Tax2onTax1 = env.Tax2onTax1;
  t.Rounding = env.Rounding;
  t.SignificantFigure = env.SignificantFigure;
  t.Tax1Rate = RateOfSetting(env.Tax1Rate);
  t.Tax2Rate = RateOfSetting(env.Tax2Rate);
  return t;
}

Money RoundTax(Money x, const std::string& rounding, int significantFigure) {
  const int mode = ParseIntegerSetting(rounding);
  // Modes other than 0, 1 and 2 leave x unchanged; a mode that is not an integer has already
  // thrown.
  if (mode < 0 || mode > 2) return x;
  const int s = significantFigure;
  if (s >= Money::kDecimals) return x;  // x has four decimals: nothing to round
  if (s < -14) throw std::out_of_range("significant figure below -14");
  // x * m as the fraction num / den, and the result as k steps of 10^(4-s) raw units.
  const i128 raw = x.raw();
  // Example x = 1.2345 (raw 12345), s = 2: num 1234500, den 10000, x*m = 123.45. Mode 0 gives k
  // 124, so 1.24; mode 1 gives 123; mode 2 gives 123, so 1.23.
  const i128 num = s >= 0 ? raw * Pow10(s) : raw;
  const i128 den = s >= 0 ? i128(Money::kScale) : Money::kScale * Pow10(-s);
  i128 k = 0;
  switch (mode) {
    case 0:
      k = CeilDiv(num, den);
      break;
    case 1:
      // 0.0005 in units of num/den is 5 * den / kScale: it adds 5 when s >= 0 and 5 * 10^-s when s
      // < 0.
      k = FloorDiv(num + 5 * (den / Money::kScale), den);
      break;  // + 0.0005 = 5 / 10^4
    case 2: {
      // floor((2|num| + den) / (2 den)) rounds the magnitude half up, and the sign is restored
      // afterwards, so -2.5 becomes -3.
      const i128 magnitude = num < 0 ? -num : num;
      k = FloorDiv(2 * magnitude + den, 2 * den);
      if (num < 0) k = -k;
      break;
    }
  }
  // Each step k is 10^(kDecimals - s) raw units, e.g. 100 raw units at s = 2, so k 124 gives raw
  // 12400.
  return FromRaw(k * Pow10(Money::kDecimals - s));
}

TTotals ComputeTotals(const std::vector<TPartsRec>& lines, const TTaxSettings& taxes, bool japan) {
  TTotals t;
  // Num is widened to a 64-bit integer before the Money multiplication.
  for (const TPartsRec& l : lines) t.Subtotal += l.Price * static_cast<std::int64_t>(l.Num);
  t.Total = t.Subtotal;
  // In Japan Taxed stays false, and Total equals Subtotal.
  if (japan) return t;
  t.Taxed = true;
  const auto percentOf = [](const Rate& percent, Money amount) {
    // Adding 2 to the scale divides the percentage by 100: 8.5 (mantissa 85, scale 1) becomes
    // 0.085.
    return amount.multiply(Rate(percent.mantissa(), percent.scale() + 2), Rounding::HalfUp);
  };
  Money tax1, tax2;
  if (taxes.Tax1Flag == "1") tax1 = percentOf(taxes.Tax1Rate, t.Subtotal);
  // Tax 2 on tax 1 uses the unrounded tax 1.
  if (taxes.Tax2Flag == "1") tax2 = percentOf(taxes.Tax2Rate, taxes.Tax2onTax1 == "1" ? t.Subtotal + tax1 : t.Subtotal);
  // Both taxes pass through RoundTax even when disabled (zero), so outside Japan a rounding
  // setting that is not an integer throws here.
  t.Tax1 = RoundTax(tax1, taxes.Rounding, taxes.SignificantFigure);
  t.Tax2 = RoundTax(tax2, taxes.Rounding, taxes.SignificantFigure);
  t.Total = t.Subtotal + t.Tax1 + t.Tax2;
  return t;
}

}  // namespace tarvo
