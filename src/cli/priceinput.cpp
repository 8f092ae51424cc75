// Reading the parts-list lines of tarvo price and tarvo estimate --lines. See priceinput.h.
#include "cli/priceinput.h"

#include "common/messages.h"
#include "platform/qtext.h"
#include "platform/text.h"
#include "viewer/core/displayforms.h"
#include "viewer/partslist/typedprice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace tarvo::cli {

namespace {

// These return the captions' untranslated source text; they are translated only where a message is
// built.
const char* QuantityCaption() { return QT_TRANSLATE_NOOP("TFormPartsAdd", "Ord Qty"); }
const char* PriceCaption() { return QT_TRANSLATE_NOOP("TFormPartsAdd", "Price"); }

// The "Add parts" dialog's messages for a field (its caption's source text), with the text read.
std::string Invalid(const char* caption, std::string_view text) {
  // The caption is translated and put into the field message, and the text actually read is
  // appended in quotes.
  return TranslatedText("TFormPartsAdd", QT_TRANSLATE_NOOP("TFormPartsAdd", "Invalid numeric input %s"),
                        TranslatedText("TFormPartsAdd", caption)) +
         " (\"" + std::string(text) + "\")";
}
std::string OutOfRange(const char* caption, std::string_view text) {
  return TranslatedText("TFormPartsAdd", QT_TRANSLATE_NOOP("TFormPartsAdd", "Value of field \"%s\" is out of range"),
                        TranslatedText("TFormPartsAdd", caption)) +
         " (\"" + std::string(text) + "\")";
}

// The order quantity as the "Add parts" dialog takes it: digits only, at most four of them.
constexpr std::size_t kQuantityDigits = 4;
// This is the largest four-digit value, used to refuse out-of-range JSON numbers before they are
// converted to int.
constexpr double kMaxQuantity = 9999;

std::optional<std::string> PartNumber(std::string_view text, std::string& number) {
  // The text is trimmed and converted from display form, and the length limit applies to the
  // converted number.
  number = FromDisplay(std::string(platform::Trim(text, platform::kWhitespace)));
  if (number.empty())
    return TranslatedText("TFormPartsAdd", QT_TRANSLATE_NOOP("TFormPartsAdd", "Please input part number"));
  if (number.size() > 30) return "the part number \"" + number + "\" is longer than 30 characters";
  return std::nullopt;
}

std::optional<std::string> Quantity(std::string_view text, int& quantity) {
  const std::string_view t = platform::Trim(text, platform::kWhitespace);
  // Empty text or any non-digit is invalid, so "-1", "+2" and "1.5" are all refused. "0" passes.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return Invalid(QuantityCaption(), t);
  // The limit is on digits, not value: "0012" gives 12, but "00012" is out of range.
  if (t.size() > kQuantityDigits) return OutOfRange(QuantityCaption(), t);
  // At most four digits are read, so the conversion into int cannot overflow.
  std::from_chars(t.data(), t.data() + t.size(), quantity);
  return std::nullopt;
}

// A price as the "Add parts" dialog reads it (digits and the point, no sign), with "." as the
// point and as many decimals as amounts keep. Empty: no price given.
std::optional<std::string> Price(std::string_view text, std::optional<Money>& price) {
  const std::string t(platform::Trim(text, platform::kWhitespace));
  // Empty text leaves price unset, meaning no price was given.
  if (t.empty()) return std::nullopt;
  // "." is always the decimal point, whatever the locale, and the number of decimals is what Money
  // keeps.
  const TTypedPrice typed = ReadTypedPrice(Q(t), Money::kDecimals, QStringLiteral("."));
  switch (typed.Status) {
    case TPriceInput::Ok:
      price = typed.Value;
      return std::nullopt;
    case TPriceInput::OutOfRange:
      return OutOfRange(PriceCaption(), t);
    case TPriceInput::Invalid:
      // Invalid falls out of the switch to the message returned below.
      break;
  }
  return Invalid(PriceCaption(), t);
}

// Empty fields are kept. For example, "A,2," gives "A", "2" and "", so a trailing comma makes an
// empty price, which means no price.
std::vector<std::string> Split(std::string_view line, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(sep, start);
    out.emplace_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

std::optional<InputError> ParseLines(const std::string& text, std::vector<InputLine>& lines) {
  std::istringstream in(text);
  std::string raw;
  // n counts every physical line, blank ones included, so the line numbers in messages match the
  // file.
  for (int n = 1; std::getline(in, raw); ++n) {
    // A CR left by CRLF line endings is dropped before the fields are read.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (platform::Trim(raw, platform::kWhitespace).empty()) continue;
    const std::vector<std::string> fields = Split(raw, ',');
    const std::string where = "line " + std::to_string(n);
    // One field, or four or more, is refused with the whole raw line quoted.
    if (fields.size() < 2 || fields.size() > 3)
      return InputError{where, "expected PARTNO,QTY[,PRICE]: \"" + raw + "\""};
    InputLine l;
    l.line = n;
    if (auto e = PartNumber(fields[0], l.partNo)) return InputError{where, *e};
    if (auto e = Quantity(fields[1], l.quantity)) return InputError{where, *e};
    if (fields.size() == 3)
      if (auto e = Price(fields[2], l.price)) return InputError{where, *e};
    lines.push_back(std::move(l));
  }
  return std::nullopt;
}

// A JSON number or string as the text it stands for (a number as its shortest decimal).
std::optional<std::string> TextOf(const QJsonValue& v) {
  if (v.isString()) return v.toString().toStdString();
  // A number is rendered as its shortest decimal text, for example 12.5 as "12.5" and 3 as "3",
  // and is then checked like typed text.
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest).toStdString();
  return std::nullopt;
}

std::optional<InputError> ParseJson(const std::string& text, std::vector<InputLine>& lines) {
  QJsonParseError pe{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &pe);
  if (pe.error != QJsonParseError::NoError || !doc.isArray()) {
    // The line is 1 plus the newlines before the parser's offset, with the offset clamped to the
    // text's length.
    const int line = 1 + static_cast<int>(std::count(
                             text.begin(), text.begin() + std::min<std::size_t>(pe.offset, text.size()), '\n'));
    return InputError{"line " + std::to_string(line),
                      pe.error != QJsonParseError::NoError ? pe.errorString().toStdString() : "expected a JSON array"};
  }
  const QJsonArray items = doc.array();
  for (int i = 0; i < items.size(); ++i) {
    const std::string where = "item " + std::to_string(i + 1);
    if (!items[i].isObject())
      return InputError{where, "expected an object with \"partNumber\", \"quantity\" and \"price\""};
    const QJsonObject o = items[i].toObject();
    InputLine l;
    l.line = i + 1;
    // A numeric part number becomes its decimal text. A missing value or one of any other type
    // becomes "", which gives "Please input part number".
    const std::optional<std::string> part = TextOf(o["partNumber"]);
    if (auto e = PartNumber(part.value_or(""), l.partNo)) return InputError{where, *e};
    // A number beyond what the quantity takes is refused before it is converted.
    const QJsonValue q = o["quantity"];
    // Negative numbers, numbers above 9999, and NaN (which fails both comparisons) are refused
    // here, before the int cast.
    if (q.isDouble() && !(q.toDouble() >= 0 && q.toDouble() <= kMaxQuantity))
      return InputError{where, OutOfRange(QuantityCaption(), TextOf(q).value_or(""))};
    // A whole number becomes plain int text, so 12.0 gives "12". A fraction such as 2.5 stays
    // "2.5", which the digit check then rejects; a string goes through as typed.
    const std::optional<std::string> qty = q.isDouble() && q.toDouble() == std::trunc(q.toDouble())
                                               ? std::optional(std::to_string(static_cast<int>(q.toDouble())))
                                               : TextOf(q);
    if (auto e = Quantity(qty.value_or(""), l.quantity)) return InputError{where, *e};
    // An absent or null price means no price was given.
    if (o.contains("price") && !o["price"].isNull()) {
      const std::optional<std::string> price = TextOf(o["price"]);
      // A price that is neither a string nor a number, such as true, is invalid and is quoted as
      // empty text.
      if (!price) return InputError{where, Invalid(PriceCaption(), "")};
      if (auto e = Price(*price, l.price)) return InputError{where, *e};
      // Unlike the line format, an empty price string is refused here, because Price leaves the
      // value unset for it.
      if (!l.price) return InputError{where, Invalid(PriceCaption(), *price)};
    }
    lines.push_back(std::move(l));
  }
  return std::nullopt;
}

}  // namespace

std::optional<InputError> ParsePriceInput(const std::string& text, std::vector<InputLine>& lines) {
  const std::string_view start = platform::Trim(text, platform::kWhitespace);
  // Leading whitespace is ignored when choosing the format: "[" means JSON, and anything else
  // means lines. Empty text gives no lines and no error.
  return !start.empty() && start.front() == '[' ? ParseJson(text, lines) : ParseLines(text, lines);
}

}  // namespace tarvo::cli
