// The transfer of the parts list by a DMS transfer format (the parts list's "DMS" button and
// menu; `tarvo dms transfer`): the records a format's items make of the checked lines, and the
// two ways of writing them.
//
//   TDataDmsTransfer t(env, context, lines, checked);
//   TDmsTransferResult r = t.TransferByFormat(no);
//   if (r.Status == TDmsTransferStatus::StartFailed) ... "Startup error"
//
// File Interface formats ("0"): the header, body and trailer files the format names (a name
// without folder in SavePath), then the format's program is started and not waited for.
// Keyboard, Clipboard and Program Kick formats ("1" to "3"): the link program's files
// "BRGLINK0.TXT" (header), "BRGLINK1.TXT" (body), "BRGLINK2.TXT" (trailer) and "BRGLINK3.TXT"
// (parameters) in SavePath, then `dmsbridge` with the format number, waited for. In these files
// every record is one line of TAB-separated fields ending in CR LF, one field per data item (the
// codes the link program takes a column for), none for control and literal items, so that the
// link program's column i is the record's i-th data item; a TAB or a line break inside a value
// becomes a blank.
//
// Every file is in the system code page (platform::SystemCodePage); fixed positions count bytes
// of it, a double-byte character is never split. All files of one transfer are built in memory
// and moved into place together, or none: a character the code page cannot hold, or a failed
// write, fails the whole transfer, and no program is started.
#pragma once

#include "linkfmt/tdatadms.h"
#include "viewer/core/partsrec.h"
#include "viewer/core/vehiclecodes.h"

#include <QDateTime>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

struct TAppEnv;

// The values of a transfer that do not come from a line.
struct TDmsTransferContext {
  std::string JobNo;      // the current job (instruction 1); empty while the list is no saved job
  std::string JobRemark;  // instruction 2
  TJobRec Vehicle;        // VIN, car names, model year, line-off date (instructions 6 to 9)
  QDateTime Now;          // instruction 50; invalid: the time of writing
  QChar DecimalPoint;     // of the price (instruction 24); null: the locale's
};

// One format with its files and items, as read from the three format tables.
struct TDmsFormatDefinition {
  TDmsFormat Format;
  std::vector<TDmsFile> Files;
  std::vector<TDmsItem> Items;
};

// "BRGLINK0.TXT" to "BRGLINK3.TXT": the link program's file of a kind "H", "B", "T", "P".
std::string DmsLinkFileName(std::string_view kind);

// The time in a date item's format: yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s (any case),
// am/pm (12-hour hours then), text in single or double quotes as it is, every other character as
// it is.
std::string DmsDateTimeText(const QDateTime& time, std::string_view format);
// A unit price as instruction 24 writes it: the decimal point given, no grouping, no trailing
// zeros ("12.5", "1234", "0.05").
std::string DmsPriceText(Money price, QChar decimalPoint);

// The record writer of one format: items and a line in, the record's bytes out.
class TDmsRecordWriter {
public:
  // forLink: a record of the link program's files (see above) instead of the format's layout.
  TDmsRecordWriter(TDmsFormat format, std::string codePage, TDmsTransferContext context, bool forLink);

  // The path instruction 51 gives.
  void SetBodyPath(std::string path) { bodyPath_ = std::move(path); }

  // Appends one record of `items` (in their order) for `line` to `out`; throws
  // TUnwritableCharacter for a character the code page cannot hold.
  void WriteRecord(const std::vector<const TDmsItem*>& items, const TPartsRec& line, std::string& out) const;

private:
  struct TValue {
    std::string text;  // UTF-8, or the bytes themselves when raw
    bool raw = false;  // instruction 91: one byte of the code page as it is
  };
  TValue Value(const TDmsItem& item, const TPartsRec& line) const;

  TDmsFormat format_;
  std::string codePage_;
  TDmsTransferContext context_;
  bool forLink_;
  TDataDMS::Family family_;
  std::string bodyPath_;
};

enum class TDmsTransferStatus {
  Nothing,      // the format is of no type the viewer transfers, or a folder it needs is not set
  Done,         // the files were written and the program (if any) started
  Failed,       // nothing written (Error says why)
  StartFailed,  // the files were written, the program could not be started: "Startup error"
};

struct TDmsTransferResult {
  TDmsTransferStatus Status = TDmsTransferStatus::Nothing;
  std::string Error;                         // Failed: the message; StartFailed: the system's reason
  std::vector<std::filesystem::path> Files;  // the files written, in the order they were built
  std::string Program;                       // the program started, its path when found
  std::vector<std::string> Arguments;        // its arguments
  bool Waited = false;                       // the viewer waited for it (the link program)
};

// What one transfer writes and starts, built in memory (no file is touched).
struct TDmsTransferPlan {
  std::vector<std::pair<std::filesystem::path, std::string>> Files;
  std::vector<std::filesystem::path> Stale;  // link program files of kinds the format has not: removed
  bool Link = false;                         // the link program's way
  std::string Command;                       // File Interface: the program's stored command line
};

// The files of a transfer by `definition` of the checked lines (checked[i] for lines[i]; header
// and trailer records use the first line, checked or not) with SavePath `savePath`. Throws
// TUnwritableCharacter.
TDmsTransferPlan BuildDmsTransfer(const TDmsFormatDefinition& definition, const std::vector<TPartsRec>& lines,
                                  const std::vector<bool>& checked, const TDmsTransferContext& context,
                                  const std::filesystem::path& savePath, const std::string& codePage);

class TDataDmsTransfer {
public:
  TDataDmsTransfer(const TAppEnv& env, TDmsTransferContext context, std::vector<TPartsRec> lines,
                   std::vector<bool> checked);

  // The DMS menu: the enabled formats of the parts-list family in table order. Empty (message in
  // *error when given) when the format tables cannot be read.
  static std::vector<TDmsFormat> MenuFormats(const TAppEnv& env, std::string* error = nullptr);

  // One folder standing for SavePath (and for the program folder) in tests and scripts.
  void SetOutputFolder(std::filesystem::path folder) { out_ = std::move(folder); }
  // The folder `dmsbridge` is looked for in first (the installation's program folder); then
  // beside the running program.
  void SetProgramFolder(std::filesystem::path folder) { programs_ = std::move(folder); }

  // Carries out the transfer with format `no`; start false writes the files only.
  TDmsTransferResult TransferByFormat(int no, bool start = true) const;

private:
  const TAppEnv& env_;
  TDmsTransferContext context_;
  std::vector<TPartsRec> lines_;
  std::vector<bool> checked_;
  std::filesystem::path out_;
  std::filesystem::path programs_;
};

// A stored command line split into its words: blanks separate them, double quotes group blanks
// into a word ("C:\Program Files\x.exe" stays one word), a doubled quote inside quotes is a quote.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace tarvo
