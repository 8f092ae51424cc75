/*
 * Tests the fixed-point Money type, whose raw value counts ten-thousandths of a unit, so "12"
 * parses to 120000. Parsing must be exact and must reject a fifth decimal or any other stray text.
 * Formatting and arithmetic with a rate or divisor take an explicit rounding mode, and overflow
 * and division by zero throw. The last two tests check conversion to and from a stored REAL
 * double: up to kMaxStoredRaw every raw value comes back unchanged, and beyond it neighbouring
 * values collide.
 */
#include "db/money.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using tarvo::Money;
using tarvo::Rate;
using tarvo::Rounding;

TEST(Money, ParseIsExact) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> raw;
  };
  // A raw value of INT64_MAX is the largest amount that parses; one ten-thousandth more is refused
  // rather than wrapped.
  const Case cases[] = {
      {"12", 120000},
      {"-0.5", -5000},
      {"1234.5678", 12345678},
      {".5", 5000},
      {" 7.25 ", 72500},
      {"+3", 30000},
      {"0.0001", 1},
      {"-0", 0},
      {"1.23456", std::nullopt},  // a fifth decimal is not silently dropped
      {"1,000.00", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12a", std::nullopt},
      {"922337203685477.5807", INT64_MAX},
      {"922337203685477.5808", std::nullopt},
  };
  for (const Case& c : cases) {
    auto m = Money::parse(c.text);
    ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.text;
    if (m) {
      EXPECT_EQ(m->raw(), *c.raw) << c.text;
    }
  }
}

TEST(Money, FormatsAndRounds) {
  struct Case {
    std::int64_t raw;
    int decimals;
    Rounding mode;
    const char* text;
  };
  // HalfUp sends halves away from zero (raw 12350 at two decimals is 1.2350, giving 1.24 and
  // -1.24), Up moves any remainder away from zero (12301 gives 1.24), and Down drops the
  // remainder.
  const Case cases[] = {
      {12345678, 4, Rounding::HalfUp, "1234.5678"},
      {-5000, 4, Rounding::HalfUp, "-0.5000"},
      {1, 4, Rounding::HalfUp, "0.0001"},
      {12345, 2, Rounding::HalfUp, "1.23"},
      {12350, 2, Rounding::HalfUp, "1.24"},
      {-12350, 2, Rounding::HalfUp, "-1.24"},
      {12350, 2, Rounding::Down, "1.23"},
      {12301, 2, Rounding::Up, "1.24"},
      {-12301, 2, Rounding::Up, "-1.24"},
      {4999, 0, Rounding::HalfUp, "0"},
      {5000, 0, Rounding::HalfUp, "1"},
      {0, 0, Rounding::Up, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Money::fromRaw(c.raw).toString(c.decimals, c.mode), c.text) << c.raw << " " << c.decimals;
}

TEST(Money, ArithmeticStaysExact) {
  // 0.1 added ten times is exactly 1 (it would not be in binary floating point)
  Money sum;
  // A default Money is zero, as the sum reaching exactly one unit shows.
  for (int i = 0; i < 10; ++i) sum += *Money::parse("0.1");
  EXPECT_EQ(sum, Money::fromUnits(1));
  // toString without arguments prints four decimals.
  EXPECT_EQ((*Money::parse("19.99") * 3).toString(), "59.9700");
  EXPECT_EQ((*Money::parse("5") - *Money::parse("7.5")).toString(), "-2.5000");
  EXPECT_THROW(Money::fromRaw(INT64_MAX) + Money::fromRaw(1), std::overflow_error);
  EXPECT_THROW(Money::fromUnits(1).divide(0, Rounding::Down), std::domain_error);
}

TEST(Money, MultiplyByRateWithExplicitRounding) {
  struct Case {
    const char* amount;
    const char* rate;
    Rounding mode;
    const char* result;
  };
  // 0.0005 times 0.5 is raw 2.5: HalfUp gives 3 and Down gives 2, and the negative rows show that
  // both modes act on the magnitude.
  const Case cases[] = {
      {"100", "0.085", Rounding::HalfUp, "8.5000"},
      {"0.0005", "0.5", Rounding::HalfUp, "0.0003"},  // 0.00025 -> half goes up
      {"0.0005", "0.5", Rounding::Down, "0.0002"},
      {"-0.0005", "0.5", Rounding::HalfUp, "-0.0003"},  // away from zero
      {"-0.0005", "0.5", Rounding::Down, "-0.0002"},
      {"0.0001", "0.0001", Rounding::Up, "0.0001"},
      {"0.0001", "0.0001", Rounding::Down, "0.0000"},
      {"1234.5678", "1", Rounding::Down, "1234.5678"},
      {"33.3333", "3", Rounding::HalfUp, "99.9999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Money::parse(c.amount)->multiply(*Rate::parse(c.rate), c.mode).toString(), c.result)
        << c.amount << " * " << c.rate;
  // 10 / 3 is 3.33333..., so HalfUp keeps 3.3333; divided by -3, Up pushes the cut remainder away
  // from zero to -3.3334.
  EXPECT_EQ(Money::fromUnits(10).divide(3, Rounding::HalfUp).toString(), "3.3333");
  EXPECT_EQ(Money::fromUnits(10).divide(-3, Rounding::Up).toString(), "-3.3334");
  EXPECT_EQ(Money::parse("1234.5")->roundTo(0, Rounding::HalfUp).toString(), "1235.0000");
  // A negative decimals count rounds left of the point: -2 takes 1234.5 up to the next hundred,
  // 1300.
  EXPECT_EQ(Money::parse("1234.5")->roundTo(-2, Rounding::Up).toString(), "1300.0000");
}

TEST(Money, StoredRealRoundTrip) {
  // every amount of up to 15 significant digits survives REAL storage
  const char* amounts[] = {"0.1", "0.3", "1234.5678", "-99999.9999", "99999999999.9999", "0.0001", "7"};
  for (const char* a : amounts) {
    Money m = *Money::parse(a);
    EXPECT_EQ(Money::fromStored(m.toStored()), m) << a;
  }
  // fromStored rounds to the nearest ten-thousandth, so the double sum of 0.1 and 0.2 reads as
  // 0.3000, and it gives no value for an amount far outside the raw range.
  EXPECT_EQ(Money::fromStored(0.1 + 0.2)->toString(), "0.3000");
  EXPECT_EQ(Money::fromStored(2.00005)->raw(), 20001);  // nearest 1/10000, halves away from zero
  EXPECT_FALSE(Money::fromStored(1e300).has_value());
}

TEST(Money, StoredRealRoundTripIsExactOverTheStorableRange) {
  // 16 significant digits: a REAL holds each of them apart up to kMaxStoredRaw
  const std::int64_t edges[] = {
      Money::kMaxStoredRaw, Money::kMaxStoredRaw - 1, -Money::kMaxStoredRaw, 2748779069818060,
      -2748779070218024,  // came back 1/10000 off before
      2251799813685247,     4503599627370497,         1234567890123457,      5000000000000001,
  };
  for (std::int64_t raw : edges) {
    const Money m = Money::fromRaw(raw);
    EXPECT_TRUE(m.fitsStorage()) << raw;
    EXPECT_EQ(Money::fromStored(m.toStored()), m) << raw;
  }
  // The fixed seed makes the 200000 sampled values the same on every run; only the first three
  // mismatches are reported, but all of them are counted.
  std::mt19937_64 random(9);
  std::uniform_int_distribution<std::int64_t> anyStorable(-Money::kMaxStoredRaw, Money::kMaxStoredRaw);
  int wrong = 0;
  for (int i = 0; i < 200000; ++i) {
    const Money m = Money::fromRaw(anyStorable(random));
    if (Money::fromStored(m.toStored()) != m && ++wrong <= 3) ADD_FAILURE() << m.toString();
  }
  EXPECT_EQ(wrong, 0);
  // Beyond it two amounts share one REAL: not storable.
  EXPECT_FALSE(Money::fromRaw(Money::kMaxStoredRaw + 1).fitsStorage());
  EXPECT_FALSE(Money::fromRaw(INT64_MIN).fitsStorage());
  // kMaxStoredRaw + 3 and kMaxStoredRaw + 4 convert to one double, so the two amounts could not be
  // told apart once stored.
  EXPECT_EQ(Money::fromRaw(Money::kMaxStoredRaw + 3).toStored(), Money::fromRaw(Money::kMaxStoredRaw + 4).toStored());
}
