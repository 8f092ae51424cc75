/*
 * Checks a user's typed text against a column's edit kind, and builds the regular expression that
 * Decimal columns share with the delegate's line-edit validator.
 */
#include "common/grid/gridcolumn.h"

#include <QLocale>
#include <QRegularExpression>

namespace tarvo {

bool AcceptsInput(const TGridColumn& column, const QString& text) {
  switch (column.edit) {
    case TGridEdit::None:
      return false;
    case TGridEdit::Digits:
      // The length is counted in UTF-16 code units, and a maxLength of 0 means no limit.
      if (column.maxLength > 0 && text.size() > column.maxLength) return false;
      for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
      return true;
    case TGridEdit::Decimal: {
      if (column.maxLength > 0 && text.size() > column.maxLength) return false;
      // anchoredPattern forces a whole-text match. With decimals 2 and "." as the decimal point,
      // "12.5" and "12." are accepted, and "1.234" is rejected.
      const QRegularExpression pattern(QRegularExpression::anchoredPattern(DecimalInputPattern(column.decimals)));
      return pattern.match(text).hasMatch();
    }
    case TGridEdit::Choice:
      return column.choices.contains(text);
  }
  return false;
}

QString DecimalInputPattern(int decimals) {
  // With no decimals allowed, the pattern is digits only, so the point itself is rejected.
  if (decimals <= 0) return QStringLiteral("[0-9]*");
  return QStringLiteral("[0-9]*(%1[0-9]{0,%2})?")
      .arg(QRegularExpression::escape(QLocale().decimalPoint()))
      .arg(decimals);
}

}  // namespace tarvo
