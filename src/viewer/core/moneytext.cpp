#include "viewer/core/moneytext.h"

#include <QLocale>
#include <QString>

namespace tarvo {

namespace {

// The number of decimals the locale gives money: counted in its own currency form of 0.
int CurrencyDecimals(const QLocale& locale) {
  const QString zero = locale.toCurrencyString(0.0, QStringLiteral(" "));
  const qsizetype point = zero.indexOf(locale.decimalPoint());
  if (point < 0) return 0;
  int digits = 0;
  for (qsizetype i = point + locale.decimalPoint().size(); i < zero.size() && zero[i].isDigit(); ++i) ++digits;
  return digits > Money::kDecimals ? Money::kDecimals : digits;
}

// The locale's money form, worked out again only when the default locale changes.
struct MoneyForm {
  QLocale locale;
  int decimals = 2;
};

const MoneyForm& CurrentForm() {
  static QString known;
  static MoneyForm form;
  if (const QLocale now; now.name() != known || known.isEmpty()) {
    form.locale = now;
    known = now.name();
    form.decimals = CurrencyDecimals(now);
  }
  return form;
}

}  // namespace

int MoneyDecimals() { return CurrentForm().decimals; }

std::string MoneyText(Money amount) {
  const MoneyForm& form = CurrentForm();
  const QLocale& locale = form.locale;
  // "-1234.50": the exact decimal text, then grouped and pointed the locale's way.
  const std::string plain = amount.toString(form.decimals, Rounding::HalfUp);
  const bool negative = !plain.empty() && plain.front() == '-';
  const std::size_t begin = negative ? 1 : 0;
  const std::size_t point = plain.find('.');
  const std::string whole = plain.substr(begin, point == std::string::npos ? std::string::npos : point - begin);
  QString text = locale.toString(QString::fromStdString(whole).toLongLong());
  if (point != std::string::npos) text += locale.decimalPoint() + QString::fromStdString(plain.substr(point + 1));
  if (negative) text.prepend(locale.negativeSign());
  return text.toStdString();
}

}  // namespace tarvo
