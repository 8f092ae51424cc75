// A price as a clerk types it (the parts list's boxes) and as tarvo price reads its price field, on
// any text: first byte the currency decimals (0 to 4) and the decimal point ("." or ","), then the
// text. An accepted price is not negative, fits the tables, and its shortest form reads back to it.
#include "fuzz_support.h"

#include "viewer/partslist/typedprice.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvo::Money;
  using tarvo::TPriceInput;
  tarvo::fuzz::Fields in(data, size);
  const unsigned char how = in.Byte();
  const int decimals = how % (Money::kDecimals + 1);
  const QString point = (how & 0x80) ? QStringLiteral(",") : QStringLiteral(".");
  const std::string_view rest = in.Rest();
  const QString text = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));

  const tarvo::TTypedPrice typed = tarvo::ReadTypedPrice(text, decimals, point);
  if (text.trimmed().isEmpty()) FUZZ_CHECK(typed.Status == TPriceInput::Ok && typed.Value == Money());
  if (typed.Status != TPriceInput::Ok) return 0;
  FUZZ_CHECK(typed.Value >= Money());
  FUZZ_CHECK(typed.Value.fitsStorage());

  // The shortest form: the whole units, then the point and the decimals without trailing zeros.
  std::string shortest = typed.Value.toString();  // "123.4500"
  const std::size_t dot = shortest.find('.');
  FUZZ_CHECK(dot != std::string::npos);
  while (shortest.back() == '0') shortest.pop_back();
  if (shortest.back() == '.') shortest.pop_back();
  FUZZ_CHECK(shortest.size() <= dot || shortest.size() - dot - 1 <= static_cast<std::size_t>(decimals));
  QString again = QString::fromStdString(shortest);
  again.replace(QLatin1Char('.'), point);
  const tarvo::TTypedPrice back = tarvo::ReadTypedPrice(again, decimals, point);
  FUZZ_CHECK(back.Status == TPriceInput::Ok && back.Value == typed.Value);
  return 0;
}
