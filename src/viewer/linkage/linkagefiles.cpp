/*
 * Reads the dealer program's request lines into TLinkageRequest records and writes the matching
 * answer bytes. ReadLinkageRequests parses the fixed-position fields. BuildLinkageAnswer, or
 * BuildLinkageAnswerWithoutVehicle when there is no vehicle, turns the rows into fixed-width
 * records through TRecordWriter. WriteLinkageAnswer stores the bytes in TEMP under
 * kLinkageAnswerFile, and RemoveStaleLinkageAnswer deletes an answer file left there earlier.
 */
#include "viewer/linkage/linkagefiles.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "viewer/core/recordwriter.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace tarvo {

namespace {

std::string Field(const std::string& line, std::size_t from, std::size_t n) {
  return from < line.size() ? line.substr(from, n) : std::string();
}

// Any code other than kNoPartFound gets the "none selected" text.
const char* Message(const std::string& code) {
  return code == kNoPartFound ? "該当する部品はありません" : "該当する部品が選択されませんでした";
}

// A no-part record holds "E", the request number in 10 positions, the part code in 4, the error
// code and its message in 90.
void NoPart(TRecordWriter& w, std::int64_t reqNo, const std::string& partCode, const std::string& code) {
  w.Raw("E");
  w.Number(reqNo, 10);
  w.Text(partCode, 4);
  w.Raw(code);
  w.Text(Message(code), 90);
  w.End();
}

}  // namespace

bool ReadLinkageRequests(const std::string& bytes, const std::string& codePage, std::vector<TLinkageRequest>& out,
                         std::string& error) {
  out.clear();
  std::size_t at = 0;
  int lineNo = 0;
  // Lines end at '\n' and lose one trailing '\r'. A last line without a line end is still read.
  // Reading stops at the first empty line, and lines after it are ignored.
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty()) break;
    // The fields are counted in bytes of the code page, as the dealer program writes them.
    const std::string number(platform::Trim(Field(raw, 0, 10)));
    TLinkageRequest r;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), r.ReqNo);
    // The pointer check rejects trailing non-digits such as "12a", and the error code catches a
    // value past 64 bits; "  00012345" trims to "00012345" and reads as 12345.
    if (number.empty() || ec != std::errc() || ptr != number.data() + number.size()) {
      error = "line " + std::to_string(lineNo) + ": the request number \"" + number + "\" is not a whole number";
      return false;
    }
    // The part code is not trimmed, so it goes back exactly as received. When both fields fail,
    // the part code's error is the one reported.
    const platform::ConvertResult code = platform::TryToUtf8(Field(raw, 10, 4), codePage);
    const platform::ConvertResult part = platform::TryToUtf8(Field(raw, 14, 12), codePage);
    if (!code.ok || !part.ok) {
      error = "line " + std::to_string(lineNo) + ": " + (code.ok ? part.error : code.error);
      return false;
    }
    r.PartCode = code.text;
    r.PartsNo = std::string(platform::Trim(part.text));
    out.push_back(std::move(r));
  }
  return true;
}

std::string BuildLinkageAnswer(const std::vector<TRenkei>& rows, const std::vector<TLinkageRequest>& requests,
                               const TLinkagePrice& price, const std::string& codePage) {
  // Finds the first request line with the number; when none matches, the row's own part code is
  // used.
  const auto firstCode = [&](std::int64_t reqNo, const std::string& otherwise) {
    const auto it =
        std::find_if(requests.begin(), requests.end(), [&](const TLinkageRequest& r) { return r.ReqNo == reqNo; });
    return it == requests.end() ? otherwise : it->PartCode;
  };
  std::string out;
  TRecordWriter w(codePage, out);
  // Rows are grouped by runs of equal ReqNo, so rows 5, 5, 7 give the groups [0,2) and [2,3),
  // while a number that comes back later starts a group of its own.
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first;
    while (end < rows.size() && rows[end].ReqNo == rows[first].ReqNo) ++end;
    const std::int64_t reqNo = rows[first].ReqNo;
    bool written = false;
    for (std::size_t i = first; i < end; ++i) {
      const TRenkei& r = rows[i];
      if (r.Kind == "E") {
        NoPart(w, reqNo, firstCode(reqNo, r.PartCode), kNoPartFound);
        written = true;
      } else if (r.Checked) {
        if (r.Num < 0 || r.Num > 99) throw TLinkageFieldError{r.PartsNo, r.Num};
        w.Raw(" ");
        w.Number(reqNo, 10);
        w.Text(r.PartCode, 4);
        w.Text(r.PartsNo, 12);
        w.Text(r.PartsName, 20);
        // The callback is asked only when it is set; when it finds no price, the row's price is
        // used.
        w.Amount(price ? price(r.PartsNo).value_or(r.Price) : r.Price, 7);
        w.Number(r.Num, 2);
        w.End();
        written = true;
      }
    }
    // A group with neither an "E" row nor a ticked row gets one E002 record.
    if (!written) NoPart(w, reqNo, firstCode(reqNo, rows[first].PartCode), kNoPartChecked);
    first = end;
  }
  return out;
}

std::string BuildLinkageAnswerWithoutVehicle(const std::vector<TLinkageRequest>& requests,
                                             const std::string& codePage) {
  std::string out;
  TRecordWriter w(codePage, out);
  for (const TLinkageRequest& r : requests) NoPart(w, r.ReqNo, r.PartCode, kNoPartFound);
  return out;
}

bool WriteLinkageAnswer(const std::string& bytes, std::string* error) {
  return platform::WriteFileReplacing(platform::TempDir() / kLinkageAnswerFile, bytes, error);
}

bool RemoveStaleLinkageAnswer(std::string* error) {
  std::error_code ec;
  // The error_code form does not throw, and a missing file is not an error, so there being no
  // stale file returns true.
  std::filesystem::remove(platform::TempDir() / kLinkageAnswerFile, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

}  // namespace tarvo
