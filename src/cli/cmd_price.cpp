// tarvo price: prices and totals a parts list as the parts list screen does. The lines come from a
// file or standard input, one "PARTNO,QTY[,PRICE]" per line, or as a JSON array of objects with
// "partNumber", "quantity" and "price" when the input starts with "[". A line without a price
// takes it from the installation's price source; the tax settings (and the menu-pricing
// program's, outside Japan) give the taxes.
#include "cli/amounts.h"
#include "cli/call.h"
#include "cli/priceinput.h"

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
  const std::optional<InputError> bad = ParsePriceInput(text, input);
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
