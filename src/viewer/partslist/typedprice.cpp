/*
 * Parses a typed price by splitting it at the first decimal point, requiring ASCII digits on both
 * sides, and rounding the joined text half up into Money. The one-argument form takes the default
 * QLocale's decimal point.
 */
#include "viewer/partslist/typedprice.h"

#include <QLocale>

#include <algorithm>

namespace tarvo {

TTypedPrice ReadTypedPrice(const QString& text, int decimals) {
  return ReadTypedPrice(text, decimals, QLocale().decimalPoint());
}

TTypedPrice ReadTypedPrice(const QString& text, int decimals, const QString& point) {
  const QString t = text.trimmed();
  // Empty or blank text is Ok with a default Money value.
  if (t.isEmpty()) return {};
  const qsizetype at = t.indexOf(point);
  const QString whole = at < 0 ? t : t.left(at);
  const QString fraction = at < 0 ? QString() : t.mid(at + point.size());
  const auto digitsOnly = [](const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  if (!digitsOnly(whole) || !digitsOnly(fraction) || (whole.isEmpty() && fraction.isEmpty()))
    return {TPriceInput::Invalid, {}};
  // at + 1 > 9 rejects nine or more whole digits: "12345678.5" passes, "123456789.5" does not.
  // With decimals 0, any fraction digit is out of range, but "5." still passes.
  if (at >= 0 && (at + 1 > 9 || fraction.size() > decimals)) return {TPriceInput::OutOfRange, {}};
  const std::optional<Money> value =
      Money::parseRounded((whole.isEmpty() ? QStringLiteral("0") : whole).toStdString() +
                              (fraction.isEmpty() ? std::string() : "." + fraction.toStdString()),
                          Rounding::HalfUp);
  if (!value || !value->fitsStorage()) return {TPriceInput::OutOfRange, {}};
  return {TPriceInput::Ok, *value};
}

// For example, 2 decimals allow 11 characters and 0 decimals allow 8.
int PriceInputMaxLength(int decimals) { return decimals > 0 ? 9 + decimals : 8; }

}  // namespace tarvo
