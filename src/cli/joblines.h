// The part lines a command works on: lines given in a file and priced for the call's vehicle, or
// the lines of a saved job.
//
//   std::vector<TPartsRec> lines;
//   if (const int rc = ReadPricedLines(call, "lines.txt", lines); rc != kOk) return rc;
//   TDataPartsList list(top);
//   if (const int rc = LoadJobLines(call, top, list, StoredJobNumber("12")); rc != kOk) return rc;
//   lines = list.Lines();
#pragma once

#include <string>
#include <vector>

#include "cli/call.h"
#include "viewer/core/partsrec.h"

namespace tarvo {
class TDataPartsList;
class TDataTop;
}  // namespace tarvo

namespace tarvo::cli {

// The lines of FILE ("-": standard input) in the input format of tarvo price, priced as tarvo
// price prices them for the vehicle of the call's options. kOk, or the exit code of tarvo price
// (its output, the vehicles to choose from, passed on).
int ReadPricedLines(const Call& call, const std::string& file, std::vector<TPartsRec>& lines);

// A job number as typed ("12") as it is stored ("00000012"); any other text unchanged.
std::string StoredJobNumber(std::string jobNo);

// The saved job jobNo loaded into `list` (its lines, header and vehicle). kOk, or kFailed with
// "Failed to read Job." and the reason on the call's error stream.
int LoadJobLines(const Call& call, TDataTop& top, TDataPartsList& list, const std::string& jobNo);

}  // namespace tarvo::cli
