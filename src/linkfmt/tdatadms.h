// TDataDMS: the transfer formats ("linkages") of the DMS transfer, kept in the three local tables
// BTCEDRT (one row per format), BTCEDRF (its files, window or program) and BTCEDFM (the items of
// each file), and the definition export file that carries one format to another installation.
//
//   TDataDMS dms(env.LocalPath, TDataDMS::FamilyOfArguments(args));  // creates missing tables
//   std::optional<int> no = dms.AddFormat("ORDERS", "0", true);     // defaults of the type
//   if (!no) prompter shows dms.LastError();
//   dms.ExportFormat(*no, "/tmp/orders.txt");
//
// Every operation that fails returns false (or nullopt) and leaves the system's message in
// LastError(): a check's message ("Please input '%s'" with the caption), a database error or a
// file error with its own text. The screens show it in an error box; `tarvo dms` prints it.
// Nothing is changed by an operation that fails: each change of several rows is one transaction.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/table.h"

namespace tarvo {

// One BTCEDRT row. Numbers that are null in the table are nullopt.
struct TDmsFormat {
  int No = 0;                       // XC26ERNO
  std::string Name;                 // XC26ERNM, at most 10 characters
  std::string Type;                 // XC26ERTY: "0".."3" or "A".."D"
  bool Enabled = false;             // XC26EYKB "1"
  std::string Layout;               // XC26EFMT: "0" delimited, "1" fixed length, "" not yet set
  std::string Delimiter;            // XC26EDMC: one character or empty
  std::optional<int> RecordLength;  // XC26ERLN
  bool LineFeed = true;             // XC26LFYN "1"
  std::optional<int> LinesPerSend;  // XC26ESND; nullopt: all lines at once
  int Bsq = 0;                      // XC26EBSQ
  bool operator==(const TDmsFormat&) const = default;
};

// One BTCEDRF row: a file (kind "H", "B", "T"), the window of a keyboard or clipboard format
// (kind "B") or a program (kind "P").
struct TDmsFile {
  std::string Kind;       // XC26EFKB
  int FileNo = 1;         // XC26EFNO
  std::string Path;       // XC26EFPT: file path, window title or program
  std::string ClassName;  // XC26CLNM
  bool operator==(const TDmsFile&) const = default;
};

// One BTCEDFM row.
struct TDmsItem {
  std::string Kind;          // XC26EFKB
  int FileNo = 1;            // XC26EFNO
  int Order = 0;             // XC26ESNO (SaveItems numbers the items 1, 2, ... per kind)
  std::string Code;          // XC26EDTK: "%.2d", or two hexadecimal digits (menu pricing)
  std::string Data;          // XC26EDTZ
  std::optional<int> Start;  // XC26ESPS
  std::optional<int> Count;  // XC26ECCN
  std::optional<int> Line;   // XC26ELIN
  std::optional<int> From;   // XC26EOSP
  std::optional<int> To;     // XC26EOEP
  std::string Alignment;     // XC26ECHI: "0" left, "1" right
  std::optional<int> Delay;  // XC26EWTT
  bool operator==(const TDmsItem&) const = default;
};

// What an instruction takes as its data.
enum class TDmsInstructionData { None, DateTimeFormat, FunctionKey, CtrlLetter, Text, Hex };

// One instruction code: its number, the caption of the instruction dialog, its data, and whether
// the link program takes a column of the transfer file for it.
struct TDmsInstruction {
  int Code;
  const char* Caption;  // translatable in context "TFormSelInstr"
  TDmsInstructionData Data;
  bool Column;
};

class TDataDMS {
public:
  enum class Family { PartsList, MenuPricing };

  // Binds the local database in localPath and creates the three format tables when they are
  // missing. IsOpen() false (message in LastError) when the folder cannot be used.
  explicit TDataDMS(const std::filesystem::path& localPath, Family family = Family::PartsList);

  // The family the program's arguments choose: the first argument "M" (any case) the menu pricing.
  static Family FamilyOfArguments(std::span<const std::string> args);

  bool IsOpen() const { return open_; }
  Family ActiveFamily() const { return family_; }
  const std::string& LastError() const { return error_; }

  // The four type codes of the active family: File Interface, Keyboard, Clipboard, Program Kick.
  std::span<const char* const> TypeCodes() const;
  // "File Interface", ... for a type code of either family; "" for another code.
  static const char* TypeName(std::string_view type);
  // The instruction codes of a family in the order of the instruction dialog.
  static std::span<const TDmsInstruction> Instructions(Family family);
  // The instruction of a code as stored in XC26EDTK ("%.2d", or hexadecimal in the menu pricing).
  static const TDmsInstruction* FindInstruction(Family family, std::string_view storedCode);
  // The stored form of a code: "07" in the parts-list family, "A0" for 160 in the menu pricing.
  static std::string CodeText(Family family, int code);

  // The formats of the active family in table order (by number). Empty on a read error.
  std::vector<TDmsFormat> ListFormats();
  // One format of any family; nullopt (message) when there is none of that number.
  std::optional<TDmsFormat> Format(int no);
  std::vector<TDmsFile> Files(int no);
  std::vector<TDmsItem> Items(int no);

  // Creates a format with the next number (highest + 1, 1 for the first) and the defaults of
  // its type: record length 80, line feed on, XC26EBSQ 0; File Interface delimiter ",", layout
  // left empty until its files are saved; every other type layout "0" and delimiter TAB. A
  // keyboard format is added not enabled: it is enabled once its window is named.
  std::optional<int> AddFormat(const std::string& name, const std::string& type, bool enabled);
  // Changes name, type and enabled flag. A format that changes from File Interface to another
  // type gets that type's layout (delimited by TAB, line feed on), as a new one would. A keyboard
  // format is enabled only when its body row names the window.
  bool UpdateFormat(int no, const std::string& name, const std::string& type, bool enabled);
  // Stores the layout fields of a format (XC26EFMT, XC26EDMC, XC26ERLN, XC26LFYN, XC26ESND) and
  // replaces its BTCEDRF rows, in one transaction. Checks: a fixed length of at least 1, lines per
  // send of at least 1 when given, every file a kind of H, B, T, P, numbered from 1; an enabled
  // keyboard format keeps a window name.
  bool SaveSetup(const TDmsFormat& format, const std::vector<TDmsFile>& files);
  // Replaces every item of the format with `items` in one transaction, numbering each kind's
  // items 1, 2, ... in the order given. Checks per item: a known instruction code with its data
  // (a date/time format, a function key 1 to 12, a letter A to Z, a text, two hexadecimal digits
  // other than "00"), start and length given together (start >= 1, length >= 0), from >= 1 and
  // to >= from; for a fixed-length format from and to are required.
  bool SaveItems(int no, const std::vector<TDmsItem>& items);
  // Removes the format with all its files and items, in one transaction.
  bool DeleteFormat(int no);

  // Writes the definition export file of a format (records 01, 11, 02, 12, 03, 13, TAB-separated,
  // CR LF). A value holding a TAB or a line break cannot be written and is refused. The file is
  // replaced whole or not at all.
  bool ExportFormat(int no, const std::filesystem::path& file);
  // Creates a format with the next number from a definition export file, in one transaction: the
  // file needs exactly one "11" record, before any "12" or "13" record. Returns the new number.
  std::optional<int> ImportFormat(const std::filesystem::path& file);

private:
  bool Fail(std::string message);
  bool CheckName(const std::string& name);
  bool CheckType(const std::string& type);
  bool CheckFiles(const std::vector<TDmsFile>& files);
  bool CheckItems(const TDmsFormat& format, const std::vector<TDmsItem>& items);
  bool CheckData(const TDmsInstruction& instruction, const std::string& data);

  db::Database db_;
  Family family_;
  bool open_ = false;
  std::string error_;
};

}  // namespace tarvo
