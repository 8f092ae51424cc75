// Money parsing, formatting and the stored REAL on any input. Input: one byte choosing the
// operation, then text or eight bytes. A parsed amount prints and parses back to itself; an
// amount that fits the storage reads back from its REAL exactly.
#include "fuzz_support.h"

#include "db/money.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvo::Money;
  using tarvo::Rate;
  using tarvo::Rounding;
  tarvo::fuzz::Fields in(data, size);
  const unsigned char op = in.Byte();
  const std::string_view rest = in.Rest();
  const Rounding modes[] = {Rounding::Down, Rounding::Up, Rounding::HalfUp};
  const Rounding mode = modes[(op >> 4) % 3];

  std::optional<Money> m;
  switch (op % 4) {
    case 0:
      m = Money::parse(rest);
      break;
    case 1:
      m = Money::parseRounded(rest, mode);
      break;
    case 2: {
      double stored = 0;
      std::memcpy(&stored, rest.data(), std::min(rest.size(), sizeof stored));
      m = Money::fromStored(stored);
      if (m)
        FUZZ_CHECK(std::fabs(stored * Money::kScale - static_cast<double>(m->raw())) <= 1 + std::fabs(stored) * 1e-9);
      break;
    }
    case 3: {
      std::int64_t raw = 0;
      std::memcpy(&raw, rest.data(), std::min(rest.size(), sizeof raw));
      m = Money::fromRaw(raw);
      break;
    }
  }
  if (const auto rate = Rate::parse(rest)) FUZZ_CHECK(Rate::parse(rate->toString()).has_value());
  if (!m) return 0;

  // Text and back.
  const std::string text = m->toString();
  FUZZ_CHECK(Money::parse(text) == m);
  for (int d = 0; d <= Money::kDecimals; ++d) m->toString(d, mode);
  // The stored REAL and back.
  if (m->fitsStorage()) FUZZ_CHECK(Money::fromStored(m->toStored()) == m);
  // Arithmetic either stays exact or says it overflowed.
  try {
    m->roundTo(static_cast<int>(op % 9) - 4, mode);
    m->multiply(Rate(static_cast<std::int64_t>(op) - 128, op % 7), mode);
    m->divide(static_cast<std::int64_t>(op % 13) - 6 == 0 ? 7 : static_cast<std::int64_t>(op % 13) - 6, mode);
    (void)(*m + *m);
    (void)(-*m);
  } catch (const std::overflow_error&) {
  }
  return 0;
}
