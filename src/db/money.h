// tarvo::Money - the one money type of the whole system.
//
// A Money is an exact fixed-point amount: a signed 64-bit count of 1/10000 currency units
// (four decimals). Money is never computed in floating point.
//
//   Money price = Money::parse("1234.5").value();        // 1234.5000
//   Money line  = price * 3;                              // 3703.5000
//   Rate  tax   = Rate::parse("8.5").value();            // 8.5 (a percentage is just a rate / 100)
//   Money t     = line.multiply(Rate::parse("0.085").value(), Rounding::HalfUp);
//   Money whole = t.roundTo(0, Rounding::Up);             // to whole units, away from zero
//   std::string s = whole.toString();                     // "315.0000"; toString(2) -> "315.00"
//
// Table files store a "$" field as an SQLite REAL (a real number of units). toStored() gives
// raw / 10000.0; fromStored() reads a REAL as the shortest decimal that gives it back and
// rounds that to four decimals (halves away from zero). Every amount that fitsStorage()
// (below 2^39 = 549,755,813,888 units either way) survives the round trip exactly; beyond that a
// REAL cannot keep every 1/10000 apart, and the table store refuses such an amount.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// How a result that falls between two representable values is rounded.
//   Down   - toward zero (truncate)
//   Up     - away from zero
//   HalfUp - to the nearest; an exact half goes away from zero
enum class Rounding { Down, Up, HalfUp };

// An exact decimal factor such as a tax rate or a quantity ratio: mantissa * 10^-scale.
class Rate {
public:
  constexpr Rate() = default;
  constexpr Rate(std::int64_t mantissa, int scale) : mantissa_(mantissa), scale_(scale) {}
  static constexpr Rate whole(std::int64_t n) { return Rate(n, 0); }
  // Decimal text: optional sign, digits, optional "." and up to 18 decimals ("8.5", "-0.075").
  static std::optional<Rate> parse(std::string_view text);
  constexpr std::int64_t mantissa() const { return mantissa_; }
  constexpr int scale() const { return scale_; }
  std::string toString() const;

private:
  std::int64_t mantissa_ = 0;
  int scale_ = 0;
};

class Money {
public:
  static constexpr std::int64_t kScale = 10000;  // raw units per currency unit
  static constexpr int kDecimals = 4;
  // The largest raw count that a stored REAL holds exactly (2^39 units less 1/10000).
  static constexpr std::int64_t kMaxStoredRaw = (std::int64_t(1) << 39) * kScale - 1;

  constexpr Money() = default;
  // From a raw count of 1/10000 units.
  static constexpr Money fromRaw(std::int64_t raw) {
    Money m;
    m.raw_ = raw;
    return m;
  }
  // From whole currency units.
  static constexpr Money fromUnits(std::int64_t units) { return fromRaw(units * kScale); }
  // Exact decimal text: optional blanks around, optional sign, digits, optional "." and at
  // most four decimals ("12", "-0.5", "1234.5678", ".5"). Anything else (more decimals,
  // thousands separators, exponent, overflow) gives nullopt.
  static std::optional<Money> parse(std::string_view text);
  // Like parse() but more than four decimals are rounded with the given mode.
  static std::optional<Money> parseRounded(std::string_view text, Rounding mode);
  // The amount of a stored REAL of a "$" field (see above). NaN/inf/out of range -> nullopt.
  static std::optional<Money> fromStored(double stored);
  // The REAL to store; exact round trip only when fitsStorage().
  double toStored() const { return static_cast<double>(raw_) / kScale; }
  constexpr bool fitsStorage() const { return raw_ >= -kMaxStoredRaw && raw_ <= kMaxStoredRaw; }

  constexpr std::int64_t raw() const { return raw_; }
  // Whole units, truncated toward zero.
  constexpr std::int64_t units() const { return raw_ / kScale; }
  constexpr bool isZero() const { return raw_ == 0; }

  // Decimal text with the given number of decimals (0..4), rounded with mode when fewer
  // than four: "-1234.5000". No grouping, no currency symbol.
  std::string toString(int decimals = kDecimals, Rounding mode = Rounding::HalfUp) const;

  // Rounds to the given number of decimals (0..4); negative decimals round to tens,
  // hundreds, ... (-1 -> multiples of 10 units).
  Money roundTo(int decimals, Rounding mode) const;
  // this * rate, rounded to 1/10000 with mode. Exact up to the 64-bit range (throws
  // std::overflow_error beyond it, as do the operators below).
  Money multiply(const Rate& rate, Rounding mode) const;
  // this / divisor, rounded to 1/10000 with mode. divisor 0 throws std::domain_error.
  Money divide(std::int64_t divisor, Rounding mode) const;

  Money operator-() const;
  Money& operator+=(Money o);
  Money& operator-=(Money o);
  Money& operator*=(std::int64_t n);
  friend Money operator+(Money a, Money b) { return a += b; }
  friend Money operator-(Money a, Money b) { return a -= b; }
  friend Money operator*(Money a, std::int64_t n) { return a *= n; }
  friend Money operator*(std::int64_t n, Money a) { return a *= n; }
  friend constexpr auto operator<=>(Money a, Money b) = default;
  friend constexpr bool operator==(Money a, Money b) = default;

private:
  std::int64_t raw_ = 0;
};

}  // namespace tarvo
