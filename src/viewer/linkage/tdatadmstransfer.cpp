/*
 * Turns a DMS transfer format and the checked parts-list lines into file bytes, writes them, then
 * may start a program. TransferByFormat reads the format and its file and item rows from the
 * format tables and works out the folders. It passes them to BuildDmsTransfer, which builds every
 * file in memory through one TDmsRecordWriter. WriteRecord asks Value for each item's text and
 * lays the record out by fixed positions, by a delimiter, or by TABs for the link program. Files
 * are written together only after the whole plan is built, so a caught build error writes nothing;
 * stale link files are then removed, and the program is looked up and started last.
 */
#include "viewer/linkage/tdatadmstransfer.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "viewer/core/recordwriter.h"
#include "viewer/linkage/tdatahandover.h"
#include "viewer/startup/externalprograms.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

namespace fs = std::filesystem;

namespace tarvo {

namespace {

constexpr const char* kContext = "TDataDmsTransfer";

// A stored file name that names no file here (a drive letter of the format's own machine).
struct TDmsPathError {
  // The trimmed stored name, quoted as it stands in the failure message.
  std::string path;
};

// Type "0" is the File Interface; "1" to "3" are the link-program types, and every other type is
// not transferred.
bool IsFileInterface(std::string_view type) { return type == "0"; }
bool IsLinkType(std::string_view type) { return type == "1" || type == "2" || type == "3"; }

TDataDMS::Family FamilyOf(const TDmsFormat& f) {
  // A string comparison, so "A", "B", "C" and anything starting with them, or exactly "D", is menu
  // pricing; "D1", "E" and "0" to "3" are parts list.
  return f.Type >= "A" && f.Type <= "D" ? TDataDMS::Family::MenuPricing : TDataDMS::Family::PartsList;
}

// The byte length of a UTF-8 character from its lead byte; ASCII and stray continuation bytes
// count as 1, so a malformed text still advances.
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// Characters `start` (from 1) on, `count` of them (all the rest when 0), of UTF-8 text; of bytes
// when raw.
std::string TakePart(const std::string& text, bool raw, int start, int count) {
  std::vector<std::size_t> at;  // the offset of each character
  for (std::size_t i = 0; i < text.size(); i += raw ? 1 : SequenceLength(static_cast<unsigned char>(text[i])))
    at.push_back(i);
  // A start of 0 or less wraps to a huge size and gives empty text. For "ABCDE", start 2, count 3:
  // first 1, last 4, end at[4] = 4, giving "BCD".
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= at.size()) return {};
  // A count reaching past the end is cut to the characters that exist, and 0 takes them all.
  const std::size_t last = count > 0 ? std::min(at.size(), first + static_cast<std::size_t>(count)) : at.size();
  // When the part reaches the last character, it runs to the end of the bytes, so a trailing
  // multi-byte character is kept whole.
  const std::size_t end = last < at.size() ? at[last] : text.size();
  return text.substr(at[first], end - at[first]);
}

std::string TwoDigits(int n) {
  char buf[8];
  // Zero-padded to two digits: 5 gives "05", and 24 stays "24".
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// `at` must not exceed s.size(), and `word` must already be lower case, because only the text side
// is lower-cased.
bool StartsNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

// A stored path: one without folder is in SavePath; a drive letter names no folder here.
fs::path Resolve(const std::string& stored, const fs::path& savePath) {
  const std::string path(Trim(stored));
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    throw TDmsPathError{path};
  const fs::path p(path);
  if (p.is_absolute()) return p;
  if (savePath.empty()) throw TDmsPathError{path};
  return savePath / p;
}

// Keeps the order of the item table and points into `items`, so the result is valid only while
// that vector lives.
std::vector<const TDmsItem*> ItemsOf(const std::vector<TDmsItem>& items, const TDmsFile& file) {
  std::vector<const TDmsItem*> out;
  for (const TDmsItem& i : items)
    if (i.Kind == file.Kind && i.FileNo == file.FileNo) out.push_back(&i);
  return out;
}

// The files of one transfer in the order they were first written; a file written again in the
// same transfer is appended to.
struct TFileSet {
  std::vector<std::pair<fs::path, std::string>> files;
  std::string& Append(const fs::path& path) {
    for (auto& [p, bytes] : files)
      if (p == path) return bytes;
    return files.emplace_back(path, std::string()).second;
  }
  // Keeps the position of the first write of the path but drops the bytes written to it so far.
  std::string& Replace(const fs::path& path) {
    std::string& bytes = Append(path);
    bytes.clear();
    return bytes;
  }
};

}  // namespace

std::string DmsLinkFileName(std::string_view kind) {
  if (kind == "H") return "BRGLINK0.TXT";
  if (kind == "B") return "BRGLINK1.TXT";
  if (kind == "T") return "BRGLINK2.TXT";
  if (kind == "P") return "BRGLINK3.TXT";
  return {};
}

std::string DmsDateTimeText(const QDateTime& time, std::string_view f) {
  const QDate d = time.date();
  const QTime t = time.time();
  bool twelve = false;
  // The whole format is scanned first, so an am/pm anywhere turns every h into 12-hour time, even
  // one before it.
  for (std::size_t i = 0; i < f.size(); ++i)
    if (StartsNoCase(f, i, "am/pm")) twelve = true;
  // In 12-hour time, 0 gives 12, 13 gives 1, and 12 stays 12.
  const int hour = twelve ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
  std::string out;
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    // Quoted text is copied without its quotes; an unclosed quote takes the rest of the format.
    if (c == '\'' || c == '"') {
      const std::size_t end = f.find(c, i + 1);
      out += f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1);
      i = end == std::string_view::npos ? f.size() : end + 1;
      continue;
    }
    if (StartsNoCase(f, i, "am/pm")) {
      // The case of the first letter of am/pm picks "AM"/"PM" or "am"/"pm".
      const bool upper = std::isupper(static_cast<unsigned char>(c));
      out += t.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    // A doubled letter gives two digits and a single letter the plain number. At 14:05, "h:nn
    // am/pm" gives "2:05 pm". A triple letter is a pair plus a single, so "mmm" in month 5 gives
    // "055".
    const auto run = [&](std::string_view two, int value) {
      if (StartsNoCase(f, i, two)) {
        out += TwoDigits(value);
        i += 2;
      } else {
        out += std::to_string(value);
        i += 1;
      }
    };
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'y':
        // Four y give the full year, two give its last two digits padded, and a lone y is copied
        // as it is.
        if (StartsNoCase(f, i, "yyyy")) {
          out += std::to_string(d.year());
          i += 4;
        } else if (StartsNoCase(f, i, "yy")) {
          out += TwoDigits(d.year() % 100);
          i += 2;
        } else {
          out += c;
          ++i;
        }
        break;
      case 'm':
        run("mm", d.month());
        break;
      case 'd':
        run("dd", d.day());
        break;
      case 'h':
        run("hh", hour);
        break;
      case 'n':
        run("nn", t.minute());
        break;
      case 's':
        run("ss", t.second());
        break;
      default:
        out += c;
        ++i;
    }
  }
  return out;
}

std::string DmsPriceText(Money price, QChar decimalPoint) {
  std::string s = price.toString();
  // Trailing zeros are dropped only when a point exists, so "1200" stays, "12.50" becomes "12.5"
  // and "3.00" becomes "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  const std::size_t point = s.find('.');
  // The point is swapped after trimming; the QChar is converted to UTF-8, so a multi-byte
  // separator is spelled in UTF-8.
  if (point != std::string::npos) s.replace(point, 1, QString(decimalPoint).toStdString());
  return s;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes, a doubled quote adds one quote and stays quoted; a single quote closes the
      // quoting.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      // A quote opens a word even with nothing in it, so `""` gives one empty word, and a"b c"d
      // gives "ab cd". `"C:\A B\x.exe" -n 3` gives three words.
      inWord = true;
      if (c == '"')
        quoted = true;
      else
        word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

// ---- the record writer ------------------------------------------------------------------------

TDmsRecordWriter::TDmsRecordWriter(TDmsFormat format, std::string codePage, TDmsTransferContext context, bool forLink)
    : format_(std::move(format)),
      codePage_(std::move(codePage)),
      context_(std::move(context)),
      forLink_(forLink),
      family_(FamilyOf(format_)) {
  // Fixing the time once gives every record of this writer the same time.
  if (!context_.Now.isValid()) context_.Now = QDateTime::currentDateTime();
  // A null decimal point becomes the first character of the current locale's decimal point.
  if (context_.DecimalPoint.isNull()) context_.DecimalPoint = QLocale().decimalPoint().at(0);
}

TDmsRecordWriter::TValue TDmsRecordWriter::Value(const TDmsItem& item, const TPartsRec& line) const {
  // The format's family selects the instruction table; a code with no instruction gives an empty
  // value.
  const TDmsInstruction* in = TDataDMS::FindInstruction(family_, item.Code);
  if (!in) return {};
  const TJobRec& v = context_.Vehicle;
  switch (in->Code) {
    case 1:
      return {context_.JobNo};
    case 2:
      return {context_.JobRemark};
    case 6:
      return {v.Vin};
    case 7:
      return {v.CarNames};
    case 8:
      return {v.ModelYear};
    case 9:
      return {v.LineOffDate};
    case 20:
      return {line.PartsNo};
    case 21:
      return {line.Dcode};
    case 22:
      return {line.PartsName};
    case 23:
      return {std::to_string(line.Num)};
    case 24:
      return {DmsPriceText(line.Price, context_.DecimalPoint)};
    case 50:
      return {DmsDateTimeText(context_.Now, item.Data)};
    case 51:
      // Empty until SetBodyPath is called.
      return {bodyPath_};
    case 90:
      return {item.Data};
    case 91: {
      int c = 0;
      const std::string& d = item.Data;
      // Data must be exactly two hex digits other than 00. For example, "0D" gives the single raw
      // byte 13, written without code-page conversion.
      const auto [p, ec] = std::from_chars(d.data(), d.data() + d.size(), c, 16);
      if (d.size() != 2 || ec != std::errc() || p != d.data() + 2 || c == 0) return {};
      return {std::string(1, static_cast<char>(c)), true};
    }
    default:
      return {};  // 3, 4, 5 (no customer in the parts list) and the keys: empty
  }
}

void TDmsRecordWriter::WriteRecord(const std::vector<const TDmsItem*>& items, const TPartsRec& line,
                                   std::string& out) const {
  // The encoder writes into scratch; encode only uses its Encode result, and raw values pass
  // through as their own bytes.
  std::string scratch;
  const TRecordWriter encoder(codePage_, scratch);
  const auto encode = [&](const TValue& v) { return v.raw ? v.text : encoder.Encode(v.text); };
  // Start and Count are applied before encoding, so they count characters of the UTF-8 text, or
  // bytes when raw, not bytes of the code page.
  const auto part = [](TValue v, const TDmsItem& item) {
    if (item.Start && *item.Start > 0) v.text = TakePart(v.text, v.raw, *item.Start, item.Count.value_or(0));
    return v;
  };

  if (forLink_) {
    // One TAB-separated field per data item; the link program sends control items itself.
    bool first = true;
    for (const TDmsItem* item : items) {
      const TDmsInstruction* in = TDataDMS::FindInstruction(family_, item->Code);
      // Items whose instruction has no Column are skipped, so the i-th field is the i-th data
      // item.
      if (!in || !in->Column) continue;
      TValue v = part(Value(*item, line), *item);
      // TAB, CR and LF become blanks before encoding, so a value can never split a field or a
      // record.
      std::replace_if(
          v.text.begin(), v.text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
      if (!first) out += '\t';
      first = false;
      out += encode(v);
    }
    // Link records always end in CR LF, whatever the format's LineFeed setting.
    out += "\r\n";
    return;
  }

  std::string record;
  if (format_.Layout == "1") {
    // The record starts as RecordLength blanks; a missing or negative length starts it empty.
    record.assign(static_cast<std::size_t>(std::max(0, format_.RecordLength.value_or(0))), ' ');
    for (const TDmsItem* item : items) {
      // Items without positions, starting before 1, or with To before From are left out of a fixed
      // record.
      if (!item->From || !item->To || *item->From < 1 || *item->To < *item->From) continue;
      const TValue v = part(Value(*item, line), *item);
      // Positions are inclusive and 1-based: From 5 To 9 is 5 bytes at offsets 4 to 8.
      const auto width = static_cast<std::size_t>(*item->To - *item->From + 1);
      // Alignment "1" right-aligns, and every other value left-aligns.
      const bool left = item->Alignment != "1";
      std::string field;
      if (v.raw) {
        // A raw value is cut to the width and padded with blanks on the side away from its
        // alignment.
        const std::string bytes = v.text.substr(0, width);
        const std::string pad(width - bytes.size(), ' ');
        field = left ? bytes + pad : pad + bytes;
      } else {
        TRecordWriter(codePage_, field).Text(v.text, width, left);
      }
      const auto from = static_cast<std::size_t>(*item->From - 1);
      // A field reaching past RecordLength lengthens the record; overlapping items are written in
      // item order, so a later one overwrites.
      if (record.size() < from + width) record.resize(from + width, ' ');
      record.replace(from, width, field);
    }
  } else {
    // Only the first character of the delimiter is used; an empty delimiter joins fields with
    // nothing between them.
    const std::string delimiter = format_.Delimiter.substr(0, 1);
    // Only the File Interface type and type "A" quote their values.
    const bool quotes = IsFileInterface(format_.Type) || format_.Type == "A";
    bool first = true;
    for (const TDmsItem* item : items) {
      if (!first) record += delimiter;
      first = false;
      const TValue v = part(Value(*item, line), *item);
      // A value is quoted when it holds a blank, a double quote or the delimiter; raw values are
      // never quoted.
      const bool quote = quotes && !v.raw &&
                         (v.text.find_first_of(" \"") != std::string::npos ||
                          (!delimiter.empty() && v.text.find(delimiter) != std::string::npos));
      if (!quote) {
        record += encode(v);
        continue;
      }
      std::string doubled;
      // Quotes are doubled before encoding: say "hi" becomes "say ""hi""" in the record.
      for (const char c : v.text) doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
      record += '"' + encoder.Encode(doubled) + '"';
    }
  }
  out += record;
  // Without LineFeed, successive records of one file run together with no separator.
  if (format_.LineFeed) out += "\r\n";
}

// ---- the files of a transfer ------------------------------------------------------------------

TDmsTransferPlan BuildDmsTransfer(const TDmsFormatDefinition& def, const std::vector<TPartsRec>& lines,
                                  const std::vector<bool>& checked, const TDmsTransferContext& context,
                                  const fs::path& savePath, const std::string& codePage) {
  TDmsTransferPlan plan;
  const std::string& type = def.Format.Type;
  // Any other type gives an empty plan: no files, no command, Link false.
  if (!IsFileInterface(type) && !IsLinkType(type)) return plan;
  // Header and trailer records use the first line, checked or not; an empty list uses a
  // default-constructed line.
  const TPartsRec firstLine = lines.empty() ? TPartsRec() : lines.front();
  std::vector<const TPartsRec*> body;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i < checked.size() && checked[i]) body.push_back(&lines[i]);
  const auto rowsOf = [&](std::string_view kind) {
    std::vector<const TDmsFile*> rows;
    for (const TDmsFile& f : def.Files)
      if (f.Kind == kind) rows.push_back(&f);
    return rows;
  };

  TFileSet set;
  if (IsFileInterface(type)) {
    TDmsRecordWriter writer(def.Format, codePage, context, false);
    const std::vector<const TDmsFile*> bodies = rowsOf("B");
    // Instruction 51 gets the first body row's stored path as written, not the resolved one.
    if (!bodies.empty()) writer.SetBodyPath(bodies.front()->Path);
    for (const TDmsFile* h : rowsOf("H")) {
      // Only the first header row is used, and it starts its file afresh.
      writer.WriteRecord(ItemsOf(def.Items, *h), firstLine, set.Replace(Resolve(h->Path, savePath)));
      break;  // the one header
    }
    // A file this transfer already wrote (the header's, another body's) is appended to, so no
    // record of this transfer is lost.
    for (const TDmsFile* b : bodies) {
      // Append rather than Replace, so a body sharing a file with the header or another body adds
      // to it.
      std::string& out = set.Append(Resolve(b->Path, savePath));
      const std::vector<const TDmsItem*> items = ItemsOf(def.Items, *b);
      for (const TPartsRec* line : body) writer.WriteRecord(items, *line, out);
    }
    for (const TDmsFile* t : rowsOf("T")) {
      writer.WriteRecord(ItemsOf(def.Items, *t), firstLine, set.Append(Resolve(t->Path, savePath)));
      break;
    }
    for (const TDmsFile* p : rowsOf("P")) {
      // The parameter row's path holds the command line, which is split later.
      plan.Command = std::string(Trim(p->Path));
      break;
    }
    plan.Files = std::move(set.files);
    return plan;
  }

  plan.Link = true;
  TDmsRecordWriter writer(def.Format, codePage, context, true);
  // On the link way, instruction 51 names the body link file in SavePath, and stored file names
  // are never resolved, so no path error arises.
  writer.SetBodyPath((savePath / DmsLinkFileName("B")).string());
  for (const char* kind : {"H", "B", "T", "P"}) {
    const fs::path file = savePath / DmsLinkFileName(kind);
    const std::vector<const TDmsFile*> rows = rowsOf(kind);
    if (rows.empty()) {
      // Kinds the format has no row for are marked for removal, so the link program does not read
      // an older transfer's file.
      plan.Stale.push_back(file);
      continue;
    }
    // Body and parameter files get one record per checked line; header and trailer get one record
    // from the first line.
    const bool perLine = std::string_view(kind) == "B" || std::string_view(kind) == "P";
    // A later row of a kind replaces the file of an earlier one.
    const TDmsFile* row = perLine ? rows.back() : rows.front();
    // Each kind has its own file name, so Replace starts each file empty.
    std::string& out = set.Replace(file);
    const std::vector<const TDmsItem*> items = ItemsOf(def.Items, *row);
    if (perLine) {
      for (const TPartsRec* line : body) writer.WriteRecord(items, *line, out);
    } else {
      writer.WriteRecord(items, firstLine, out);
    }
  }
  plan.Files = std::move(set.files);
  return plan;
}

// ---- the transfer -----------------------------------------------------------------------------

TDataDmsTransfer::TDataDmsTransfer(const TAppEnv& env, TDmsTransferContext context, std::vector<TPartsRec> lines,
                                   std::vector<bool> checked)
    : env_(env), context_(std::move(context)), lines_(std::move(lines)), checked_(std::move(checked)) {}

std::vector<TDmsFormat> TDataDmsTransfer::MenuFormats(const TAppEnv& env, std::string* error) {
  TDataDMS dms(env.LocalPath, TDataDMS::Family::PartsList);
  std::vector<TDmsFormat> out;
  if (dms.IsOpen())
    for (TDmsFormat& f : dms.ListFormats())
      if (f.Enabled) out.push_back(std::move(f));
  if (error) *error = dms.LastError();
  return out;
}

TDmsTransferResult TDataDmsTransfer::TransferByFormat(int no, bool start) const {
  TDmsTransferResult result;
  // Clearing Files means a failed result lists no written files.
  const auto fail = [&](std::string message) {
    result.Status = TDmsTransferStatus::Failed;
    result.Error = std::move(message);
    result.Files.clear();
    return result;
  };

  TDataDMS dms(env_.LocalPath, TDataDMS::Family::PartsList);
  std::optional<TDmsFormat> format;
  if (dms.IsOpen()) format = dms.Format(no);
  if (!format) {
    result.Error = dms.LastError();  // a format that no longer exists does nothing
    return result;
  }
  // An untransferred type returns the Nothing status with no error.
  if (!IsFileInterface(format->Type) && !IsLinkType(format->Type)) return result;
  // Nothing is built unless at least one line is checked; this is checked before any folder is
  // looked at.
  if (std::none_of(checked_.begin(), checked_.end(), [](bool b) { return b; }))
    return fail(TranslatedText("TFormPartsList", QT_TRANSLATE_NOOP("TFormPartsList", "Please select part")));

  // A folder of the settings with a drive letter names no folder here.
  const auto folder = [&](const std::string& configured) -> fs::path {
    // The output folder set for tests and scripts replaces both SavePath and InstallPath.
    if (!out_.empty()) return out_;
    const std::string f(Trim(configured));
    // A drive-letter folder gives an empty path, which later means Nothing for the link way or a
    // path error when a stored name needs it.
    if (f.size() >= 2 && f[1] == ':') return {};
    return fs::path(f);
  };
  const fs::path save = folder(env_.SavePath);
  const bool link = IsLinkType(format->Type);
  fs::path programFolder = programs_;
  if (link) {
    const fs::path install = folder(env_.InstallPath);
    // The link way needs both folders; without either, the result is Nothing with no files
    // written.
    if (save.empty() || install.empty()) return result;
    if (programFolder.empty())
      programFolder = out_.empty() ? platform::FindNoCase(install, "BIN").value_or(install / "BIN") : out_;
  }

  const TDmsFormatDefinition def{*format, dms.Files(no), dms.Items(no)};
  TDmsTransferPlan plan;
  try {
    // The code page comes from the SIMUKE setting through SystemCodePage, and each of the three
    // caught errors returns before any file is written.
    plan = BuildDmsTransfer(def, lines_, checked_, context_, save, platform::SystemCodePage(env_.SIMUKE));
  } catch (const TUnwritableCharacter& u) {
    return fail(TranslatedText(kContext,
                               QT_TRANSLATE_NOOP("TDataDmsTransfer",
                                                 "The character \"%s\" cannot be written in the code page of the "
                                                 "transfer files."),
                               u.character) +
                " (" + u.codePage + ")");
  } catch (const TDmsPathError& e) {
    return fail(TranslatedText(
        kContext, QT_TRANSLATE_NOOP("TDataDmsTransfer", "The file name \"%s\" of the linkage names no folder here."),
        e.path));
  } catch (const platform::CodePageError& e) {
    return fail(e.what());
  }

  // The views point into plan.Files, which lives until the end of this call.
  std::vector<std::pair<fs::path, std::string_view>> writes;
  for (const auto& [path, bytes] : plan.Files) writes.emplace_back(path, bytes);
  std::string error;
  // Every file goes to WriteFilesReplacing in one call, and a failure returns before stale files
  // are removed or any program is started.
  if (!platform::WriteFilesReplacing(writes, &error)) return fail(error);
  // The link program reads the files of the kinds its format has; older files of other kinds go.
  for (const fs::path& stale : plan.Stale)
    if (!platform::RemoveTree(stale, &error)) return fail(error);
  for (const auto& [path, bytes] : plan.Files) result.Files.push_back(path);
  result.Status = TDmsTransferStatus::Done;

  std::string program;
  if (link) {
    // The link program always gets the format number as its only argument.
    program = ProgramFileName(AppProgram::DmsBridge);
    result.Arguments = {std::to_string(no)};
  } else {
    std::vector<std::string> words = SplitCommandLine(plan.Command);
    // An empty command leaves the transfer Done with no program.
    if (words.empty()) return result;
    program = words.front();
    result.Arguments.assign(words.begin() + 1, words.end());
  }
  result.Program = program;
  // With start false, Program holds the name as configured, not a found path.
  if (!start) return result;

  std::optional<fs::path> found;
  // A name with a folder part is used only when it is absolute and an existing regular file; a
  // relative path with folders is never found.
  if (fs::path(program).has_parent_path()) {
    if (fs::path(program).is_absolute() && fs::is_regular_file(program)) found = fs::path(program);
  } else {
    // A bare name is looked for in the program folder, then, on the link way, beside the running
    // application, and on the File Interface way in the PATH folders.
    if (!programFolder.empty()) found = FindWindowsProgram(programFolder, program);
    if (!found && link && QCoreApplication::instance())
      found = FindProgram(QCoreApplication::applicationDirPath().toStdString(), program);
    if (!found && !link) found = FindWindowsProgram({}, program);
  }
  const auto startFailed = [&](std::string why) {
    result.Status = TDmsTransferStatus::StartFailed;
    result.Error = std::move(why);
    return result;
  };
  // When the program is not found, Error holds just its name.
  if (!found) return startFailed(program);
  result.Program = found->string();
  if (link) {
    result.Waited = true;
    // The link program runs in its own folder and is waited for; only whether it started decides
    // the status.
    const platform::ProcessResult r = platform::RunAndWait(*found, result.Arguments, found->parent_path());
    if (!r.started) return startFailed(r.error);
    return result;
  }
  // A File Interface program is started in its own folder and not waited for.
  if (!platform::StartDetached(*found, result.Arguments, found->parent_path(), &error)) return startFailed(error);
  return result;
}

}  // namespace tarvo
