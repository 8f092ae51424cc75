// tarvo price: prices and totals a parts list as the parts list screen does. The lines come from a
// file or standard input, one "PARTNO,QTY[,PRICE]" per line, or as a JSON array of objects with
// "partNumber", "quantity" and "price" when the input starts with "[". A line without a price
// takes it from the installation's price source; the tax settings (and the menu-pricing
// program's, outside Japan) give the taxes.
#include "cli/amounts.h"
#include "cli/call.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/text.h"
#include "viewer/core/displayforms.h"
#include "viewer/partslist/pricesource.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/typedprice.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace tarvo::cli {

namespace {

struct InputLine {
  int line = 0;        // line of the input (JSON: item number)
  std::string partNo;  // without hyphens
  int quantity = 0;
  std::optional<Money> price;  // given
};

// A failure of the input: its line (or JSON item) and the message.
struct InputError {
  std::string where;
  std::string message;
};

const char* QuantityCaption() { return QT_TRANSLATE_NOOP("TFormPartsAdd", "Ord Qty"); }
const char* PriceCaption() { return QT_TRANSLATE_NOOP("TFormPartsAdd", "Price"); }

// The "Add parts" dialog's messages for a field (its caption's source text), with the text read.
std::string Invalid(const char* caption, std::string_view text) {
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
constexpr double kMaxQuantity = 9999;

std::optional<std::string> PartNumber(std::string_view text, std::string& number) {
  number = FromDisplay(std::string(platform::Trim(text, platform::kWhitespace)));
  if (number.empty())
    return TranslatedText("TFormPartsAdd", QT_TRANSLATE_NOOP("TFormPartsAdd", "Please input part number"));
  if (number.size() > 30) return "the part number \"" + number + "\" is longer than 30 characters";
  return std::nullopt;
}

std::optional<std::string> Quantity(std::string_view text, int& quantity) {
  const std::string_view t = platform::Trim(text, platform::kWhitespace);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return Invalid(QuantityCaption(), t);
  if (t.size() > kQuantityDigits) return OutOfRange(QuantityCaption(), t);
  std::from_chars(t.data(), t.data() + t.size(), quantity);
  return std::nullopt;
}

// A price as the "Add parts" dialog reads it (digits and the point, no sign), with "." as the
// point and as many decimals as amounts keep. Empty: no price given.
std::optional<std::string> Price(std::string_view text, std::optional<Money>& price) {
  const std::string t(platform::Trim(text, platform::kWhitespace));
  if (t.empty()) return std::nullopt;
  const TTypedPrice typed = ReadTypedPrice(Q(t), Money::kDecimals, QStringLiteral("."));
  switch (typed.Status) {
    case TPriceInput::Ok:
      price = typed.Value;
      return std::nullopt;
    case TPriceInput::OutOfRange:
      return OutOfRange(PriceCaption(), t);
    case TPriceInput::Invalid:
      break;
  }
  return Invalid(PriceCaption(), t);
}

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
  for (int n = 1; std::getline(in, raw); ++n) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (platform::Trim(raw, platform::kWhitespace).empty()) continue;
    const std::vector<std::string> fields = Split(raw, ',');
    const std::string where = "line " + std::to_string(n);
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
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest).toStdString();
  return std::nullopt;
}

std::optional<InputError> ParseJson(const std::string& text, std::vector<InputLine>& lines) {
  QJsonParseError pe{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &pe);
  if (pe.error != QJsonParseError::NoError || !doc.isArray()) {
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
    const std::optional<std::string> part = TextOf(o["partNumber"]);
    if (auto e = PartNumber(part.value_or(""), l.partNo)) return InputError{where, *e};
    // A number beyond what the quantity takes is refused before it is converted.
    const QJsonValue q = o["quantity"];
    if (q.isDouble() && !(q.toDouble() >= 0 && q.toDouble() <= kMaxQuantity))
      return InputError{where, OutOfRange(QuantityCaption(), TextOf(q).value_or(""))};
    const std::optional<std::string> qty = q.isDouble() && q.toDouble() == std::trunc(q.toDouble())
                                               ? std::optional(std::to_string(static_cast<int>(q.toDouble())))
                                               : TextOf(q);
    if (auto e = Quantity(qty.value_or(""), l.quantity)) return InputError{where, *e};
    if (o.contains("price") && !o["price"].isNull()) {
      const std::optional<std::string> price = TextOf(o["price"]);
      if (!price) return InputError{where, Invalid(PriceCaption(), "")};
      if (auto e = Price(*price, l.price)) return InputError{where, *e};
      if (!l.price) return InputError{where, Invalid(PriceCaption(), *price)};
    }
    lines.push_back(std::move(l));
  }
  return std::nullopt;
}

std::string Pad(const std::string& s, std::size_t width, bool right) {
  if (s.size() >= width) return s;
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// The whole input: FILE, or standard input when it is missing or "-". nullopt, with the system's
// message on err, when it cannot be read (no such file, a folder, no permission, a read error).
std::optional<std::string> ReadInput(const Call& call) {
  const bool standard = call.operands.empty() || call.operands.front() == "-";
  const std::string name = standard ? "standard input" : call.operands.front();
  errno = 0;
  std::FILE* f = standard ? stdin : std::fopen(name.c_str(), "rb");
  int error = f ? 0 : errno;
  std::string text;
  if (f) {
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    if (std::ferror(f)) error = errno ? errno : EIO;
    if (!standard) std::fclose(f);
  }
  if (!error) return text;
  call.err << call.Prefix() << "cannot read " << name << ": " << std::strerror(error) << '\n';
  return std::nullopt;
}

}  // namespace

int RunPrice(Call& call) {
  const bool json = call.json;
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  const std::optional<std::string> read = ReadInput(call);
  if (!read) return kFailed;
  const std::string& text = *read;
  std::vector<InputLine> input;
  const std::string_view start = platform::Trim(text, platform::kWhitespace);
  const std::optional<InputError> bad =
      !start.empty() && start.front() == '[' ? ParseJson(text, input) : ParseLines(text, input);
  if (bad) {
    err << call.Prefix() << bad->where << ": " << bad->message << '\n';
    return kFailed;
  }

  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  TDataPartsList list(top);
  const TAppEnv& env = top.Env();
  // The CD's price table without a vehicle or catalogue: the first catalogue CD of the settings.
  if (!top.Connections().RootDB().isOpen() && list.HomeMarket() && !list.SupersessionDataOn())
    for (const DataPathEntry& d : env.DataPaths)
      if (d.Id.size() >= 2 && d.Id[d.Id.size() - 2] != 'H') {  // not the supersession CD
        top.Connections().OpenCD(d.Id);
        break;
      }
  std::vector<int> unpriced;
  for (const InputLine& l : input) {
    const int at = list.AddManualLine(l.partNo, "", "", "", l.price.value_or(Money()), l.quantity);
    if (!l.price) unpriced.push_back(at);
  }
  std::vector<std::string> from(input.size(), "input");
  for (const int p : unpriced) from[static_cast<std::size_t>(p)] = "table";
  for (const int p : list.PriceLines(unpriced)) from[static_cast<std::size_t>(p)] = "none";
  if (!list.Japan()) list.LoadTaxSettings();
  const TTotals totals = list.ComputeTotals();
  const std::string note = list.PriceDateNote();
  const std::string source = TPriceSource(top, list.SupersessionDataOn()).Description();

  if (json) {
    QJsonArray lines;
    for (std::size_t i = 0; i < input.size(); ++i) {
      const TPartsRec& l = list.Lines()[i];
      lines.append(QJsonObject{{"line", input[i].line},
                               {"partNumber", Q(l.PartsNo)},
                               {"quantity", l.Num},
                               {"price", Q(DecimalText(l.Price))},
                               {"amount", Q(DecimalText(l.Price * static_cast<std::int64_t>(l.Num)))},
                               {"priceFrom", Q(from[i])},
                               {"priceCategory", Q(l.ACSF)},
                               {"directShipment", Q(l.ACHF)},
                               {"partsKind", Q(l.PartsKind)}});
    }
    const QJsonObject o{{"lines", lines},
                        {"taxed", totals.Taxed},
                        {"subtotal", Q(DecimalText(totals.Subtotal))},
                        {"tax1", Q(DecimalText(totals.Tax1))},
                        {"tax2", Q(DecimalText(totals.Tax2))},
                        {"total", Q(DecimalText(totals.Total))},
                        {"note", Q(note)},
                        {"priceSource", Q(source)}};
    return call.PrintJson(o);
  }
  out << "Line  Part number          Qty        Price         Amount  Price from\n";
  for (std::size_t i = 0; i < input.size(); ++i) {
    const TPartsRec& l = list.Lines()[i];
    out << Pad(std::to_string(input[i].line), 4, true) << "  " << Pad(PartNumberDisplay(l.PartsNo), 17, false)
        << Pad(std::to_string(l.Num), 6, true) << Pad(DecimalText(l.Price), 13, true)
        << Pad(DecimalText(l.Price * static_cast<std::int64_t>(l.Num)), 15, true) << "  " << from[i] << '\n';
  }
  out << "\nPrices from: " << source << '\n' << "Subtotal : " << DecimalText(totals.Subtotal) << '\n';
  if (totals.Taxed)
    out << "Tax1 : " << DecimalText(totals.Tax1) << "  Tax2 : " << DecimalText(totals.Tax2)
        << "  Total : " << DecimalText(totals.Total) << '\n';
  else
    out << note << (note.empty() ? "" : "    ") << "Total : " << DecimalText(totals.Total) << '\n';
  return kOk;
}

}  // namespace tarvo::cli
