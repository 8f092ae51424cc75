// tarvo bulletins: the bulletin register's search of the viewer for a vehicle or catalogue, with
// each document's file and whether it is there. tarvo memos list|add|edit|delete: the memos of a
// section or of one part line of it, changed through the checks and messages of the memo
// registration window.
#include "cli/call.h"
#include "cli/texttable.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/qtext.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/bulletins/bulletinmessages.h"
#include "viewer/bulletins/memoedit.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/core/displayforms.h"
#include "viewer/startup/tdatatop.h"

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <optional>
#include <ostream>

namespace tarvo::cli {

namespace {

namespace fs = std::filesystem;

// The position that --section, --dcode and --part name: the section, or the part line of the
// D-code's group in one of the section's figures. nullopt (said on err) when there is none.
std::optional<TMemoPosition> Position(Call& call, TDataImageText& it) {
  // The section is used as typed, while the D-code and part go through FromDisplay, the same form
  // the group key is compared in further down.
  const std::string section = call.Value("--section");
  const std::string dcode = FromDisplay(call.Value("--dcode")), part = FromDisplay(call.Value("--part"));
  // FillFromSection gives the index of the section's first entry, or a negative value when the
  // section is not there; that index is where the figure scan below starts.
  const int first = it.FillFromSection(section, "", "");
  if (first < 0) {
    call.err << TranslatedText("TFormTop", QT_TRANSLATE_NOOP("TFormTop", "No corresponding section exists")) << '\n';
    return std::nullopt;
  }
  // Without --dcode the memo belongs to the section itself; OnPosition has already made sure
  // --part is then empty too.
  if (dcode.empty()) return SectionMemoPosition(section);
  // Entries of other sections are skipped rather than ending the loop, so every entry from the
  // first one on is looked at; figures are tried in entry order and the first matching line wins.
  for (std::size_t e = static_cast<std::size_t>(first); e < it.Entries().size(); ++e) {
    const TImgTxtListItem entry = it.Entries()[e];
    if (entry.SectionNo != section) continue;
    // Rows() is read only after these two calls have built this figure's parts lines and loaded
    // their details.
    it.BuildPartsText(entry.Applicable, entry.SectionNo, entry.IllustNo, entry.DcodeFilter, entry.FileName);
    it.LoadAllDetails(entry.SectionNo);
    // Reset for each figure; a header row sets the group, and each part line after it belongs to
    // that group until the next header.
    std::string group;
    for (int r = 0; r < static_cast<int>(it.Rows().size()); ++r) {
      const TPartsRowRec& row = it.Rows()[static_cast<std::size_t>(r)];
      if (row.Kind == TPartsRowKind::Header) group = row.Key;
      // The part may be given either as the row's key or as its listed number; r is the row index
      // that RowMemoPosition takes.
      if (row.IsPartLine() && FromDisplay(group) == dcode && (row.Key == part || row.ListedNo == part))
        return RowMemoPosition(it, r, section);
    }
  }
  // Reached when no figure of the section has a matching line, including when the D-code group
  // exists but lacks the part.
  call.err << call.Prefix() << "section " << section << " has no part line " << part << " in D-code " << dcode << '\n';
  return std::nullopt;
}

// Only the memo texts go into the JSON array; the other fields of each TMemoText are left out.
QJsonArray Texts(const std::vector<TMemoText>& v) {
  QJsonArray a;
  for (const TMemoText& t : v) a.append(Q(t.Text));
  return a;
}

// The refusal message from a memo change is translated in the memo window's context, and the
// command fails.
int Failed(Call& call, const char* message) {
  call.err << TranslatedText(bulletinmsg::kMemoContext, message) << '\n';
  return kFailed;
}

// Runs `body` on the position that --section, --dcode and --part name, with the vehicle's
// session and its illustration data; the usage or failure exit code when there is none.
template <class Body>
int OnPosition(Call& call, Body body) {
  // Arguments are checked before any session is opened: --section is required, and --dcode and
  // --part must both be given or both left out, so --dcode alone is a usage error.
  if (call.Value("--section").empty()) return call.Usage("--section is required");
  if (call.Value("--dcode").empty() != call.Value("--part").empty())
    return call.Usage("--dcode and --part go together");
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataImageText it(session.top);
  it.OpenCatalogTables();
  const std::optional<TMemoPosition> pos = Position(call, it);
  // Position has already written the reason on err, so only the exit code is left to give.
  if (!pos) return kFailed;
  return body(session.top, it, *pos);
}

}  // namespace

int RunBulletins(Call& call) {
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataBulletin b(session.top);
  b.SearchBulletins(call.Value("--section"), FromDisplay(call.Value("--part")));
  QJsonArray a;
  TextTable t({"Number", "Section", "Title", "File", "Found"});
  for (const TBulletinEntry& e : b.Bulletins()) {
    // DocumentPath may give no path; then the entry counts as not found and its raw File value is
    // shown instead.
    const std::optional<fs::path> file = b.DocumentPath(e);
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    std::error_code ec;
    const bool found = file && fs::is_regular_file(*file, ec);
    const std::string shown = file ? file->string() : e.File;
    // The JSON also says whether the document is a PDF, which the text table leaves out.
    a.append(QJsonObject{{"number", Q(e.Number)},
                         {"section", Q(e.Section)},
                         {"title", Q(e.Title)},
                         {"file", Q(shown)},
                         {"pdf", e.IsPdf()},
                         {"exists", found}});
    t.Add({e.Number, e.Section, e.Title, shown, found ? "yes" : "no"});
  }
  if (call.json) return call.PrintJson(a);
  t.Print(call.out);
  return kOk;
}

int RunMemosList(Call& call) {
  return OnPosition(call, [&](TDataTop& top, TDataImageText& it, const TMemoPosition& pos) {
    // own is the memo rows stored at this position, with code and ending month; view is the texts
    // currently shown at maker, distributor and dealer level.
    const std::vector<TMemoRowItem> own = ListPositionMemos(it, pos);
    const TMemoLists view = it.ListMemos(pos.Section, pos.DCode, pos.PartNo, pos.QtyKey, pos.Qty, false);
    if (call.json) {
      QJsonArray a;
      for (const TMemoRowItem& m : own)
        a.append(QJsonObject{{"code", Q(m.Code)}, {"text", Q(m.Text)}, {"endMonth", Q(m.EndMonth)}});
      return call.PrintJson(QJsonObject{{"position", QJsonObject{{"section", Q(pos.Section)},
                                                                 {"dcode", Q(pos.DCode)},
                                                                 {"partNumber", Q(pos.PartNo)},
                                                                 {"quantityKey", Q(pos.QtyKey)},
                                                                 {"quantity", pos.Qty}}},
                                        {"own", a},
                                        {"current", QJsonObject{{"maker", Texts(view.Maker)},
                                                                {"distributor", Texts(view.Distributor)},
                                                                {"dealer", Texts(view.Dealer)}}}});
    }
    call.out << "Memos of group " << top.Env().Group << ":\n";
    TextTable t({"Code", "Memo Description", "Ending date"});
    for (const TMemoRowItem& m : own) t.Add({m.Code, m.Text, m.EndMonth});
    t.Print(call.out);
    call.out << "Current memos shown:\n";
    // Pointers keep the three lists uncopied while each is printed under its label.
    for (const auto& [name, list] : {std::pair{"Maker", &view.Maker}, std::pair{"Distributor", &view.Distributor},
                                     std::pair{"Dealer", &view.Dealer}})
      for (const TMemoText& m : *list) call.out << "  " << name << ": " << m.Text << '\n';
    return kOk;
  });
}

int RunMemosAdd(Call& call) {
  return OnPosition(call, [&](TDataTop&, TDataImageText& it, const TMemoPosition& pos) {
    // AddMemo applies the registration window's checks; a non-null Message is the refusal, and
    // then nothing else of the change is printed.
    const TMemoChange c = AddMemo(it, pos, call.Value("--text"), call.Value("--until"));
    if (c.Message) return Failed(call, c.Message);
    if (call.json)
      return call.PrintJson(QJsonObject{{"code", Q(c.Code)},
                                        {"text", Q(c.Text)},
                                        {"endMonth", Q(FormatMemoMonth(c.YearMonth))},
                                        {"marked", RefreshMemoMark(it, pos)}});
    call.out << "Added memo " << c.Code << " until " << FormatMemoMonth(c.YearMonth) << '\n';
    return kOk;
  });
}

int RunMemosEdit(Call& call) {
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataImageText it(session.top);
  // Editing needs no position: the memo is found by the code given as the first operand, with only
  // the session and illustration data opened.
  const TMemoChange c = EditMemo(it, call.operands.at(0), call.Value("--text"), call.Value("--until"));
  if (c.Message) return Failed(call, c.Message);
  if (call.json)
    return call.PrintJson(
        QJsonObject{{"code", Q(c.Code)}, {"text", Q(c.Text)}, {"endMonth", Q(FormatMemoMonth(c.YearMonth))}});
  call.out << "Saved memo " << c.Code << " until " << FormatMemoMonth(c.YearMonth) << '\n';
  return kOk;
}

int RunMemosDelete(Call& call) {
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataImageText it(session.top);
  // Deleting likewise finds the memo by its code alone; the code printed afterwards is the one the
  // change reports.
  const TMemoChange c = DeleteMemo(it, call.operands.at(0));
  if (c.Message) return Failed(call, c.Message);
  if (call.json) return call.PrintJson(QJsonObject{{"code", Q(c.Code)}, {"deleted", true}});
  call.out << "Deleted memo " << c.Code << '\n';
  return kOk;
}

}  // namespace tarvo::cli
