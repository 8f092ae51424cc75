/*
 * Exact decimal arithmetic for Money (a 64-bit count of 1/10000 units) and Rate (mantissa times
 * 10^-scale). Parsing goes through parseDecimal, which gathers all digits into one 128-bit integer
 * and counts the decimals, and the callers then rescale to four decimals. Each operation widens to
 * __int128, rounds with roundDiv and narrows through checked, which throws std::overflow_error
 * outside the int64 range. formatScaled turns a scaled integer back into text.
 */
#include "db/money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tarvo {

namespace {

__extension__ typedef __int128 i128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t checked(i128 v) {
  if (v > kMax || v < kMin) throw std::overflow_error("money amount out of range");
  return static_cast<std::int64_t>(v);
}

i128 pow10(int n) {
  i128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// numerator / denominator rounded with mode; denominator > 0.
i128 roundDiv(i128 num, i128 den, Rounding mode) {
  // Rounds the magnitude and puts the sign back, so Down truncates toward zero and halves go away
  // from zero. For -7 / 2 with HalfUp: a = 7, q = 3, r = 1, and 1 * 2 >= 2, so the result is -4.
  const bool neg = num < 0;
  const i128 a = neg ? -num : num;
  i128 q = a / den;
  const i128 r = a % den;
  if (r != 0) {
    switch (mode) {
      case Rounding::Down:
        break;
      case Rounding::Up:
        ++q;
        break;
      case Rounding::HalfUp:
        if (r * 2 >= den) ++q;
        break;
    }
  }
  return neg ? -q : q;
}

struct Decimal {
  bool negative = false;
  i128 digits = 0;   // all digits as an integer
  int decimals = 0;  // digits after the point
};

std::optional<Decimal> parseDecimal(std::string_view t, int maxDecimals) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  Decimal d;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    d.negative = t.front() == '-';
    t.remove_prefix(1);
  }
  bool anyDigit = false, point = false;
  for (char c : t) {
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    anyDigit = true;
    if (point) {
      if (++d.decimals > maxDecimals) return std::nullopt;
    }
    d.digits = d.digits * 10 + (c - '0');
    // The cap of 2^100 keeps later scaling by up to 10^4, and a sign flip, well inside 128 bits.
    // The 64-bit range checks follow in the callers.
    if (d.digits > (i128(1) << 100)) return std::nullopt;
  }
  if (!anyDigit) return std::nullopt;
  return d;
}

std::string formatScaled(i128 v, int decimals) {
  const bool neg = v < 0;
  if (neg) v = -v;
  std::string rev;  // digits, least significant first
  do {
    rev.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  while (static_cast<int>(rev.size()) <= decimals) rev.push_back('0');
  std::string out = neg ? "-" : "";
  for (std::size_t i = rev.size(); i-- > 0;) {
    out.push_back(rev[i]);
    if (decimals > 0 && i == static_cast<std::size_t>(decimals)) out.push_back('.');
  }
  return out;
}

}  // namespace

std::optional<Rate> Rate::parse(std::string_view text) {
  auto d = parseDecimal(text, 18);
  if (!d || d->digits > kMax) return std::nullopt;
  auto m = static_cast<std::int64_t>(d->digits);
  return Rate(d->negative ? -m : m, d->decimals);
}

std::string Rate::toString() const { return formatScaled(mantissa_, scale_); }

std::optional<Money> Money::parse(std::string_view text) {
  auto d = parseDecimal(text, kDecimals);
  if (!d) return std::nullopt;
  // "12.5" has digits 125 and decimals 1, so raw = 125 * 10^3 = 125000.
  i128 raw = d->digits * pow10(kDecimals - d->decimals);
  if (d->negative) raw = -raw;
  if (raw > kMax || raw < kMin) return std::nullopt;
  return fromRaw(static_cast<std::int64_t>(raw));
}

std::optional<Money> Money::parseRounded(std::string_view text, Rounding mode) {
  auto d = parseDecimal(text, 24);
  if (!d) return std::nullopt;
  i128 v = d->negative ? -d->digits : d->digits;
  i128 raw =
      d->decimals <= kDecimals ? v * pow10(kDecimals - d->decimals) : roundDiv(v, pow10(d->decimals - kDecimals), mode);
  if (raw > kMax || raw < kMin) return std::nullopt;
  return fromRaw(static_cast<std::int64_t>(raw));
}

std::optional<Money> Money::fromStored(double stored) {
  if (!std::isfinite(stored) || std::fabs(stored) >= 9.2e14) return std::nullopt;
  // Below half of 1/10000 by far: zero (and no fixed form of hundreds of decimals).
  if (std::fabs(stored) < 1e-5) return Money();
  // The shortest decimal that reads back as this REAL is what was written (by raw / 10000.0
  // or by a program that wrote decimal text); x * 10000 in floating point is off by more than
  // 1/20000 above about 2.25e11 units.
  char text[64];
  // Fixed format without a precision writes the shortest decimal that reads back as the same
  // double, and parseRounded then rounds that to four decimals.
  const auto r = std::to_chars(text, text + sizeof text, stored, std::chars_format::fixed);
  if (r.ec != std::errc()) return std::nullopt;
  return parseRounded(std::string_view(text, static_cast<std::size_t>(r.ptr - text)), Rounding::HalfUp);
}

std::string Money::toString(int decimals, Rounding mode) const {
  if (decimals < 0) decimals = 0;
  if (decimals > kDecimals) decimals = kDecimals;
  // raw 12345678 (1234.5678) with toString(2): roundDiv(12345678, 100, HalfUp) = 123457, which is
  // formatted as "1234.57".
  return formatScaled(roundDiv(raw_, pow10(kDecimals - decimals), mode), decimals);
}

Money Money::roundTo(int decimals, Rounding mode) const {
  if (decimals >= kDecimals) return *this;
  // The clamp keeps the step at most 10^18. With decimals -1 the step is 10^5; raw 1234567890
  // gives roundDiv = 12346 (the remainder 67890 is over half), and times 10^5 that is 123460
  // units.
  if (decimals < -14) decimals = -14;
  const i128 step = pow10(kDecimals - decimals);
  return fromRaw(checked(roundDiv(raw_, step, mode) * step));
}

Money Money::multiply(const Rate& rate, Rounding mode) const {
  if (rate.scale() < 0 || rate.scale() > 30) throw std::domain_error("rate scale out of range");
  // Two 64-bit factors always fit in 128 bits, and a scale up to 30 keeps pow10 within i128. Raw
  // 37035000 times Rate(85, 3) gives 3147975000 / 1000 = 3147975, which is 314.7975.
  const i128 product = static_cast<i128>(raw_) * rate.mantissa();
  return fromRaw(checked(roundDiv(product, pow10(rate.scale()), mode)));
}

Money Money::divide(std::int64_t divisor, Rounding mode) const {
  if (divisor == 0) throw std::domain_error("money divided by zero");
  i128 num = raw_;
  i128 den = divisor;
  // roundDiv needs a positive denominator, so a negative divisor moves its sign to the numerator.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return fromRaw(checked(roundDiv(num, den, mode)));
}

// Negating the int64 minimum does not fit in 64 bits, so the negation is done in 128 bits and
// checked.
Money Money::operator-() const { return fromRaw(checked(-static_cast<i128>(raw_))); }
Money& Money::operator+=(Money o) {
  raw_ = checked(static_cast<i128>(raw_) + o.raw_);
  return *this;
}
Money& Money::operator-=(Money o) {
  raw_ = checked(static_cast<i128>(raw_) - o.raw_);
  return *this;
}
Money& Money::operator*=(std::int64_t n) {
  raw_ = checked(static_cast<i128>(raw_) * n);
  return *this;
}

}  // namespace tarvo
