// The files of start-up linkage mode "4": the dealer program's request file "QK47RA02.TXT" and the
// viewer's answer file "QK47RA03.TXT", both in TEMP and in the linkage code page
// (LinkageCodePage: CP932 unless TARVO_CODEPAGE says otherwise).
//
//   std::vector<TLinkageRequest> requests;
//   std::string error;
//   if (!ReadLinkageRequests(bytes, codePage, requests, error)) ...     // "連携ファイルの読み込みに..."
//   std::string answer = BuildLinkageAnswer(rows, requests, price, codePage);   // throws
//   WriteLinkageAnswer(answer, &error);   // whole or not at all
#pragma once

#include "db/money.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

inline constexpr char kLinkageRequestFile[] = "QK47RA02.TXT";
inline constexpr char kLinkageAnswerFile[] = "QK47RA03.TXT";

// One line of the request file.
struct TLinkageRequest {
  std::int64_t ReqNo = 0;  // characters 1-10: all ten digits (a number past 32 bits stays whole)
  std::string PartCode;    // characters 11-14, passed back unchanged
  std::string PartsNo;     // characters 15-26, trimmed
};

// A candidate or result row of the linkage (the clerk's rows on the linkage screen).
struct TRenkei {
  std::string Kind = " ";  // "E": a request without part; " ": a candidate or result; "": added by a transfer
  std::int64_t ReqNo = 0;
  std::string PartCode;
  std::string SecNo, SecName, Dcode;
  std::string PartsNo, PartsName, PartsKind, SSType;
  Money Price;
  int Num = 0;           // computed wider than 16 bits, kept within 0..32767
  bool Checked = false;  // ticked on the linkage screen
};

// The request lines of the file's bytes (in the code page), up to the first empty line. False, with
// the reason, when the bytes are not text of the code page or a request number is not a whole number.
bool ReadLinkageRequests(const std::string& bytes, const std::string& codePage, std::vector<TLinkageRequest>& out,
                         std::string& error);

// The error codes of a request without a part record.
inline constexpr char kNoPartFound[] = "E001";    // "該当する部品はありません"
inline constexpr char kNoPartChecked[] = "E002";  // "該当する部品が選択されませんでした"

// A value that does not fit its field of the answer record (the dealer program reads fixed
// positions): a quantity outside 0..99.
struct TLinkageFieldError {
  std::string partsNo;
  int quantity = 0;
};

// The answer: the result rows walked by request (in their order): a ticked row of a kind other
// than "E" gives a part record with the price `price` finds (else the row's), a row of kind "E"
// an "E001" record, a request with rows but no record written one "E002" record. The part code of
// a no-part record is that of the request's first request line. Throws TUnwritableCharacter and
// TLinkageFieldError.
using TLinkagePrice = std::function<std::optional<Money>(const std::string& partsNo)>;
std::string BuildLinkageAnswer(const std::vector<TRenkei>& rows, const std::vector<TLinkageRequest>& requests,
                               const TLinkagePrice& price, const std::string& codePage);
// The answer when the vehicle could not be found: "E001" for every request (an empty file would
// tell the dealer program nothing).
std::string BuildLinkageAnswerWithoutVehicle(const std::vector<TLinkageRequest>& requests, const std::string& codePage);

// The answer file in TEMP, written whole by rename or not at all; false with the system's reason.
bool WriteLinkageAnswer(const std::string& bytes, std::string* error);
// Removes an answer file an earlier run left (at the start of mode "4"); false with the reason
// when it is there and cannot be removed.
bool RemoveStaleLinkageAnswer(std::string* error);

}  // namespace tarvo
