/*
 * Builds the bytes of each hand-over file in memory and returns them as a string. Every builder
 * opens a TRecordWriter over a local string in the given code page, appends fields in a fixed
 * order, and returns that string, so a throw leaves the caller with nothing. The fixed-length
 * builders call CheckQuantity on all lines before writing anything. The two HTML pages share the
 * mark of the web and the script opening, and they escape every value they take from data.
 */
#include "viewer/linkage/handoverfiles.h"

#include "platform/text.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/recordwriter.h"

#include <cstdio>

namespace tarvo {

namespace {

// Returns an empty string when `from` is past the end, because substr would throw there; substr
// itself shortens `n` at the end, so a 7-character VIN gives Mid(vin, 3, 6) of 4 characters.
std::string Mid(const std::string& s, std::size_t from, std::size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string();
}

// Returns the last `n` characters, or the whole string when it is not longer than `n`: "ABCDEFGH"
// with 6 gives "CDEFGH", and "ABC" gives "ABC".
std::string LastChars(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

// Precision on an integer conversion pads with leading zeros to at least `digits` digits and never
// cuts: Digits(42, 4) is "0042", Digits(12345, 4) is "12345".
std::string Digits(long long n, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*lld", digits, n);
  return buf;
}

// A quantity of a record of fixed length: 0 up to the widest number of `digits` digits.
void CheckQuantity(const TPartsRec& line, int digits) {
  // The limit is 10 to the power `digits`, so with 5 the values 0 to 99999 pass and 100000 throws
  // with the part number, the value as text and the width.
  long long limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  if (line.Num < 0 || line.Num >= limit) throw THandoverFieldError{line.PartsNo, std::to_string(line.Num), digits};
}

// Text for an HTML attribute value in double quotes.
std::string HtmlEscaped(const std::string& s) {
  // Only these five characters change, so the value cannot close the quotes or open a tag; every
  // other byte passes unchanged, non-ASCII included.
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Text inside a double-quoted script string that sits in an HTML script element. A backslash
// becomes four (the service reads the path with its backslashes doubled once more).
std::string ScriptEscaped(const std::string& s) {
  std::string out;
  for (const char c : s) {
    // The unsigned copy keeps bytes from 0x80 upward from counting as below 0x20 where char is
    // signed, so they pass through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\\\\\";
    } else if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || u < 0x20 || u == 0x7F) {
      char buf[8];
      // Quotes, markup characters and control bytes become \xNN escapes, so the text can neither
      // end the script string nor hold a "</script>" that would close the element; '<' becomes
      // "\x3C".
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// "<!-- saved from url=(nnnn)root -->": the browser treats the local page as one of the service.
std::string MarkOfTheWeb(const TWebAddresses& a) {
  std::string root = a.Root;
  // The address ends the comment: a "--" or ">" in it would end it early.
  for (std::size_t at; (at = root.find("--")) != std::string::npos;) root.replace(at, 2, "%2D%2D");
  for (std::size_t at; (at = root.find('>')) != std::string::npos;) root.replace(at, 1, "%3E");
  return "<!-- saved from url=(" + Digits(static_cast<long long>(root.size()), 4) + ")" + root + " -->";
}

constexpr const char* kScriptOpen = "<script type=\"text/javascript\" language=\"JavaScript\">";

}  // namespace

// Record "1" holds VIN characters 4 to 9 and its last 6, then the category and the catalogue
// number. Each line gives a record "2", whose 3-digit quantity is ShownQuantity of Qty and QtyRate
// and whose 2-digit field that follows is Num.
std::string BuildCurrentJobList(const TJobRec& vehicle, const std::vector<TPartsRec>& lines,
                                const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  w.Raw("1");
  w.Text(Mid(vehicle.Vin, 3, 6), 6, false);
  w.Text(LastChars(vehicle.Vin, 6), 6, false);
  w.Text(vehicle.Category, 9);
  w.Text(vehicle.CatalogNo, 6);
  w.End();
  for (const TPartsRec& l : lines) {
    w.Raw("2");
    w.Text(l.SecNo, 6);
    w.Text(l.Dcode, 6);
    w.Text(l.PartsNo, 12);
    w.Number(ShownQuantity(l.Qty, l.QtyRate), 3);
    w.Number(l.Num, 2);
    w.Text(l.ACSF, 1, false);
    w.Amount(l.Price);
    w.Text(l.PartsName, 30);
    w.End();
  }
  return out;
}

// Writes two records: the fixed "100011" and a record "2" with 35 blanks, the yyMMdd date and
// HHmmss time of `now`, CdVersion, the sum of all line prices and the line count. Three lines
// priced 100, 250 and 50 give 400 and 3; with no lines the sum stays the default Money and the
// count is 0.
std::string BuildCurrentJobControl(const TJobRec& vehicle, const std::vector<TPartsRec>& lines, const QDateTime& now,
                                   const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  w.Raw("100011");
  w.End();
  Money sum;
  for (const TPartsRec& l : lines) sum += l.Price;
  w.Raw("2");
  w.Blanks(10 + 5 + 20);
  w.Raw(now.date().toString(QStringLiteral("yyMMdd")).toStdString());
  w.Raw(now.time().toString(QStringLiteral("HHmmss")).toStdString());
  w.Text(vehicle.CdVersion, 6);
  w.Amount(sum);
  w.Number(static_cast<long long>(lines.size()), 4);
  w.End();
  return out;
}

// One record per line: a blank, 14 blanks where the request data would sit, the part number, the
// name, the price in 7 positions and Num in 2. No lines give an empty string.
std::string BuildHitAnswer(const std::vector<TPartsRec>& lines, const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  for (const TPartsRec& l : lines) {
    w.Raw(" ");
    w.Blanks(10 + 4);
    w.Text(l.PartsNo, 12);
    w.Text(l.PartsName, 20);
    w.Amount(l.Price, 7);
    w.Number(l.Num, 2);
    w.End();
  }
  return out;
}

std::string UoeRequestCode(TUoeRequest request) {
  switch (request) {
    case TUoeRequest::OrderInBlock:
      return "UOEHI";
    case TUoeRequest::Quotation:
      return "UOEMI";
    case TUoeRequest::Availability:
      return "UOEZI";
  }
  // Reached only for a value outside the three enumerators, which gives an empty code.
  return {};
}

// One record with no End: the code, 25 blanks, then 24 + 5 + 1 = 30 positions per line. Every
// quantity is checked before the writer opens, so a quantity of 100000 throws before any byte is
// built.
std::string BuildUoeRequest(TUoeRequest request, const std::vector<TPartsRec>& lines, const std::string& codePage) {
  for (const TPartsRec& l : lines) CheckQuantity(l, 5);
  std::string out;
  TRecordWriter w(codePage, out);
  w.Raw(UoeRequestCode(request));
  w.Blanks(20 + 5);
  for (const TPartsRec& l : lines) {
    w.Text(l.PartsNo, 24);
    w.Number(l.Num, 5);
    w.Blanks(1);
  }
  return out;
}

std::string MbsRequestCaption(TMbsRequest request) {
  switch (request) {
    case TMbsRequest::Inventory:
      return "TC Linked Inventory Inquiry";
    case TMbsRequest::OrderWithoutPrice:
      return "Order Entry (without price)";
    case TMbsRequest::OrderWithPrice:
      return "Order Entry (with price)";
    case TMbsRequest::Quotation:
      return "Quotation Data Entry";
  }
  return {};
}

// Line one is the enum's number ("3" for OrderWithPrice), line two the caption, then one line per
// part. The quantity is written by to_string with no width, so its lines differ in length.
std::string BuildMbsRequest(TMbsRequest request, const std::vector<TPartsRec>& lines, const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  w.Raw(std::to_string(static_cast<int>(request)));
  w.End();
  w.Whole(MbsRequestCaption(request));
  w.End();
  for (const TPartsRec& l : lines) {
    w.Text(l.PartsNo, 12);
    w.Raw(std::to_string(l.Num));
    w.End();
  }
  return out;
}

std::string BuildWebRedirectPage(const TWebAddresses& addresses, const std::string& postPagePath,
                                 const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  const auto line = [&](const std::string& text) {
    w.Whole(text);
    w.End();
  };
  line(MarkOfTheWeb(addresses));
  for (const char* l : {"<html>", "<head>", kScriptOpen, "  window.opener=\"_top\";"}) line(l);
  // The redirect address, "?URL=" and the path are escaped as one string, so each backslash of a
  // path such as C:\Temp\p.html becomes four inside the script.
  line("  window.location=\"" + ScriptEscaped(addresses.Redirect + "?URL=" + postPagePath) + "\"");
  for (const char* l : {"</script>", "</head>", "<body>", "</body>", "</html>"}) line(l);
  return out;
}

// The body's onload submits the form "UOE" as soon as the page loads. FromWhere=CD goes both in
// the action's query and as a hidden field. Each line adds a "no_parts" and a "suryo" hidden
// input. The quantity comes from to_string, so only the part number needs escaping.
std::string BuildWebPostPage(const TWebAddresses& addresses, const std::vector<TPartsRec>& lines,
                             const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  const auto line = [&](const std::string& text) {
    w.Whole(text);
    w.End();
  };
  line(MarkOfTheWeb(addresses));
  for (const char* l : {"<html>", "<head>", kScriptOpen, "  window.opener=\"_top\";", "</script>", "</head>",
                        "<body onload=\"document.UOE.submit()\">"})
    line(l);
  line("<form name=\"UOE\" action=\"" + HtmlEscaped(addresses.Post + "?FromWhere=CD") + "\" method=\"post\">");
  line("<input type=\"hidden\" name=\"FromWhere\" value=\"CD\">");
  for (const TPartsRec& l : lines)
    line("<input type=\"hidden\" name=\"no_parts\" value=\"" + HtmlEscaped(l.PartsNo) +
         "\"><input type=\"hidden\" name=\"suryo\" value=\"" + std::to_string(l.Num) + "\">");
  for (const char* l : {"</form>", "</body>", "</html>"}) line(l);
  return out;
}

std::string BuildMenuPricingCsv(const std::string& catalogNo, const std::vector<TPartsRec>& lines, char decimalPoint,
                                int moneyDecimals, const std::string& codePage) {
  const char separator = decimalPoint == ',' ? ';' : ',';
  // A field is quoted when it holds a space, a quote, the separator or a control byte, and its
  // quotes are doubled inside: A"B becomes "A""B".
  const auto field = [&](const std::string& s) {
    bool quote = false;
    for (const char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (c == ' ' || c == '"' || c == separator || u < 0x20 || u == 0x7F) quote = true;
    }
    if (!quote) return s;
    std::string q = "\"";
    for (const char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  };
  std::string out;
  TRecordWriter w(codePage, out);
  for (const TPartsRec& l : lines) {
    std::string price = l.Price.toString(moneyDecimals, Rounding::HalfUp);
    // The price is rounded half up to moneyDecimals and its point replaced, so "12.50" becomes
    // "12,50" with a decimal comma; the separator is then ';', so that field needs no quotes.
    if (const std::size_t dot = price.find('.'); dot != std::string::npos) price[dot] = decimalPoint;
    const std::string fields[] = {catalogNo, l.SecNo, l.Dcode, l.PartsNo, std::to_string(l.Num), price};
    std::string text;
    for (const std::string& f : fields) {
      // Comparing the address with the array's first element puts the separator before every field
      // but the first.
      if (&f != fields) text += separator;
      text += field(f);
    }
    w.Whole(text);
    w.End();
  }
  return out;
}

bool PackageCommentFits(const std::string& comment, const std::string& codePage) {
  std::string unused;
  try {
    // The writer works on a throwaway string only to measure the bytes in the code page. It makes
    // the same check as BuildPackageFile, so a caller can test the comment before building.
    return TRecordWriter(codePage, unused).Bytes(comment) <= kPackageCommentBytes;
  } catch (const TUnwritableCharacter&) {
    return false;
  }
}

// The header is 4 + 10 + 8 + 7 + 6 + 6 + 3 + 5 + 3 + 449 = 501 bytes. Category characters 1 to 5
// and 7 to 9 are kept and the sixth is skipped. Each detail record is "1" plus 25 slots of 15 + 5
// bytes, also 501. Thirty lines give two detail records, the second with 5 slots filled and 20
// blank. No lines give only the header.
std::string BuildPackageFile(const TJobRec& vehicle, const std::string& comment, const std::vector<TPartsRec>& lines,
                             const QDate& today, const std::string& codePage) {
  for (const TPartsRec& l : lines) CheckQuantity(l, 5);
  std::string out;
  TRecordWriter w(codePage, out);
  if (w.Bytes(comment) > kPackageCommentBytes)
    throw THandoverFieldError{{}, comment, static_cast<int>(kPackageCommentBytes)};
  w.Raw("0010");
  w.Text(comment, kPackageCommentBytes);
  w.Raw(today.toString(QStringLiteral("yyyyMMdd")).toStdString());
  w.Text(vehicle.ProdPeriod, 7);
  w.Text(Mid(vehicle.Vin, 3, 6), 6);
  w.Text(Mid(vehicle.Vin, 11, 6), 6);
  w.Blanks(3);
  w.Text(Mid(vehicle.Category, 0, 5), 5);
  w.Text(Mid(vehicle.Category, 6, 3), 3);
  w.Blanks(449);
  constexpr std::size_t kSlots = 25;
  for (std::size_t first = 0; first < lines.size(); first += kSlots) {
    w.Raw("1");
    for (std::size_t i = first; i < first + kSlots; ++i) {
      if (i < lines.size()) {
        w.Text(lines[i].PartsNo, 15);
        w.Number(lines[i].Num, 5);
      } else {
        w.Blanks(20);
      }
    }
  }
  return out;
}

}  // namespace tarvo
