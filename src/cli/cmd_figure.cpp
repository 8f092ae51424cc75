// tarvo figure: the illustration list of a section and the parts grid of one of its figures for a
// vehicle (or a catalogue without a vehicle), with every detail loaded as printing loads them,
// then the callouts of the picture.
#include "cli/call.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/reports/picturepage.h"
#include "viewer/reports/printtext.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"

#include "common/imageview/picture.h"
#include "platform/qtext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPdfWriter>

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace tarvo::cli {

namespace {

// Plain and superseded part rows both count as "part".
const char* KindName(TPartsRowKind k) {
  switch (k) {
    case TPartsRowKind::Header:
      return "header";
    case TPartsRowKind::Part:
    case TPartsRowKind::SuperPart:
      return "part";
    case TPartsRowKind::Description:
      return "description";
    case TPartsRowKind::Note:
      return "note";
  }
  return "";
}

// The facts of a row the output shows, with its group's D-code and name.
struct RowFacts {
  std::string dcode, name;
  std::string partNumber;    // the number the line lists (before supersession)
  std::string supersededBy;  // the number supersession reached, when it moved
};

// Carries the latest header's D-code and name onto that header and every row after it; rows before
// the first header get empty ones. A superseded row lists ListedNo, and its Key is the number
// reached. For example, listed 123 reaching 456 gives partNumber 123 and supersededBy 456.
// supersededBy is left empty when the two numbers match.
std::vector<RowFacts> Facts(const std::vector<TPartsRowRec>& rows) {
  std::vector<RowFacts> out;
  std::string dcode, name;
  for (const TPartsRowRec& r : rows) {
    if (r.Kind == TPartsRowKind::Header) {
      dcode = r.Key;
      name = r.Cells[ColText];
    }
    RowFacts f{dcode, name, {}, {}};
    if (r.IsPartLine()) {
      f.partNumber = r.Kind == TPartsRowKind::SuperPart ? r.ListedNo : r.Key;
      if (r.Kind == TPartsRowKind::SuperPart && r.Key != r.ListedNo) f.supersededBy = r.Key;
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Ordered as start x, start y, end x, end y.
QJsonArray Rect(const TCalloutRec& r) { return QJsonArray{r.StartX, r.StartY, r.EndX, r.EndY}; }

QJsonArray Callouts(const std::vector<TCalloutItem>& items) {
  QJsonArray a;
  for (const TCalloutItem& c : items)
    a.append(QJsonObject{{"label", Q(c.Name)}, {"text", Q(c.Value)}, {"rectangle", Rect(c.Rect)}});
  return a;
}

// Facts is built from the same rows, so facts[i] belongs to row i. Part-only fields are null on
// other rows. Quantity is null when the quantity cell is empty, and price is null unless the list
// price is above zero. A header's text is its D-code cell; other rows use their text cell.
QJsonObject Json(const TDataImageText& it, int shown, bool special) {
  QJsonArray entries;
  for (const TImgTxtListItem& e : it.Entries())
    entries.append(QJsonObject{{"section", Q(e.SectionNo)},
                               {"figure", Q(e.IllustNo)},
                               {"sectionName", Q(e.SectionName)},
                               {"figureName", Q(e.IllustName)},
                               {"file", Q(e.FileName)},
                               {"applicable", e.Applicable},
                               {"dcodeFilter", Q(e.DcodeFilter)},
                               {"text", Q(e.DisplayText())}});
  QJsonArray rows;
  const std::vector<RowFacts> facts = Facts(it.Rows());
  for (std::size_t i = 0; i < it.Rows().size(); ++i) {
    const TPartsRowRec& r = it.Rows()[i];
    const RowFacts& f = facts[i];
    const bool part = r.IsPartLine();
    QJsonObject o{
        {"kind", KindName(r.Kind)},
        {"dcode", Q(f.dcode)},
        {"partNumber", part ? QJsonValue(Q(f.partNumber)) : QJsonValue()},
        {"catalogueNumber", part ? QJsonValue(Q(r.CatalogueNo)) : QJsonValue()},
        {"name", r.Kind == TPartsRowKind::Header || part ? QJsonValue(Q(f.name)) : QJsonValue()},
        {"quantity", part && !r.Cells[ColQty].empty() ? QJsonValue(ShownQuantity(r.Qty, r.Ratio)) : QJsonValue()},
        {"applicable", part ? QJsonValue(r.Applicable) : QJsonValue()},
        {"price", part && r.ListPrice > Money() ? QJsonValue(Q(r.ListPrice.toString())) : QJsonValue()},
        {"supersededBy", part ? QJsonValue(Q(f.supersededBy)) : QJsonValue()},
        {"supersessionType", part ? QJsonValue(Q(r.SSTypeFollowed)) : QJsonValue()},
        {"marks", part ? QJsonValue(Q(r.InfoMarks())) : QJsonValue()},
        {"text", Q(r.Kind == TPartsRowKind::Header ? r.Cells[ColDcode] : r.Cells[ColText])}};
    rows.append(o);
  }
  const TSectionMarks& m = it.SectionMarks();
  return QJsonObject{
      {"shown", shown},
      {"entries", entries},
      {"rows", rows},
      {"partCallouts", Callouts(it.PartCallouts())},
      {"sectionCallouts", Callouts(it.SectionCallouts())},
      {"sectionMarks",
       QJsonObject{{"partsBulletin", m.PartsBulletin}, {"serviceBulletin", m.ServiceBulletin}, {"memo", m.Memo}}},
      {"specialColour", special}};
}

// Width counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "Ä" (two bytes)
// counts as one. Text at or over the width gets a single space, so Pad("abcd", 3) gives "abcd "
// and columns stay apart.
std::string Pad(const std::string& s, std::size_t width) {
  // Pads by characters, not bytes, so names in any language line up.
  std::size_t chars = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++chars;
  return chars >= width ? s + ' ' : s + std::string(width - chars, ' ');
}

void PrintText(const TDataImageText& it, int shown, bool special, std::ostream& out) {
  out << "Illustration list:\n";
  // The entry being shown is marked with "> ".
  for (std::size_t i = 0; i < it.Entries().size(); ++i) {
    const TImgTxtListItem& e = it.Entries()[i];
    out << (static_cast<int>(i) == shown ? "> " : "  ") << e.DisplayText() << "  [" << e.FileName << "]"
        << (e.Applicable ? "" : "  (does not apply)") << (e.DcodeFilter.empty() ? "" : "  D-codes " + e.DcodeFilter)
        << '\n';
  }
  // shown must index an entry. RunFigure only calls this after FillFromSection returned a
  // non-negative index.
  const TImgTxtListItem& e = it.Entries()[static_cast<std::size_t>(shown)];
  out << "\nFigure " << e.SectionNo << ' ' << e.IllustNo << "  " << e.SectionName << ' ' << e.IllustName
      << "  (picture " << e.FileName << ")\n";
  const TSectionMarks& m = it.SectionMarks();
  out << "Section marks: parts bulletin " << (m.PartsBulletin ? "yes" : "no") << ", service bulletin "
      << (m.ServiceBulletin ? "yes" : "no") << ", memo " << (m.Memo ? "yes" : "no") << '\n';
  if (special) out << "Special colour vehicle (fleet colour)\n";
  out << '\n'
      << Pad("D-code", 9) << Pad("Part number", 17) << Pad("Qty", 5) << Pad("Info", 7) << Pad("Price", 13)
      << "Supersession\n";
  const std::vector<RowFacts> facts = Facts(it.Rows());
  for (std::size_t i = 0; i < it.Rows().size(); ++i) {
    const TPartsRowRec& r = it.Rows()[i];
    switch (r.Kind) {
      case TPartsRowKind::Header:
        // A header row prints its D-code cell and its group text, with its Qty as the part count.
        out << Pad(r.Cells[ColDcode], 9) << r.Cells[ColText] << "  (" << r.Qty << (r.Qty == 1 ? " part" : " parts")
            << ")\n";
        break;
      case TPartsRowKind::Part:
      case TPartsRowKind::SuperPart: {
        std::string ss;
        // A followed supersession type is shown, with "from" and the listed number when the number
        // moved. Otherwise a type that was only read is shown in parentheses. The stop flag
        // appends "stop".
        if (!r.SSTypeFollowed.empty())
          ss = r.SSTypeFollowed + (facts[i].supersededBy.empty() ? "" : " from " + PartNumberDisplay(r.ListedNo));
        else if (!r.SSTypeRead.empty())
          ss = "(" + r.SSTypeRead + ")";
        if (r.StopFlag) ss += ss.empty() ? "stop" : " stop";
        // Rows that do not apply show "  n/a" in the D-code column.
        out << Pad(r.Applicable ? "" : "  n/a", 9) << Pad(r.Cells[ColText], 17) << Pad(r.Cells[ColQty], 5)
            << Pad(r.InfoMarks(), 7) << Pad(r.Cells[ColPrice], 13) << ss << '\n';
        break;
      }
      case TPartsRowKind::Description:
        out << Pad("", 9) << "  " << r.Cells[ColText] << '\n';
        break;
      case TPartsRowKind::Note:
        // " ..." marks a note that has further lines.
        out << Pad("", 9) << "  Note " << r.Key << ": " << r.Cells[ColText] << (r.MoreNoteLines ? " ..." : "") << '\n';
        break;
    }
  }
  out << "\nPart callouts:\n";
  for (const TCalloutItem& c : it.PartCallouts())
    out << "  " << Pad(c.Text(), 40) << '(' << c.Rect.StartX << ',' << c.Rect.StartY << ")-(" << c.Rect.EndX << ','
        << c.Rect.EndY << ")\n";
  out << "Section callouts:\n";
  for (const TCalloutItem& c : it.SectionCallouts())
    out << "  " << Pad(c.Text(), 40) << '(' << c.Rect.StartX << ',' << c.Rect.StartY << ")-(" << c.Rect.EndX << ','
        << c.Rect.EndY << ")\n";
}

// The printed parts text (with the picture page first when asked) as PDF; the pages written, or
// -1 when the file cannot be written.
int WritePdf(TDataTop& top, const TDataImageText& it, const TImgTxtListItem& e, bool withPicture,
             const std::string& pdf) {
  // The picture comes from the "image" folder under the CD folder, or under the root database
  // folder when no CD folder is set. If it cannot be loaded, an empty picture is painted on the
  // front page. The front-page lambda captures picture and notice by reference, so Print must run
  // inside this function while they live.
  TDataPartsList list(top);
  const QString vehicleLine = VehicleTitleLine(top);
  const QString sectionLine = SectionTitleLine(&e);
  TRepPrintText report(it.Rows(), vehicleLine, sectionLine, PrintTextDataMonth(list, top));
  UseReportPaper(report, top.Env());
  std::optional<TPicture> picture;
  const QString notice =
      QCoreApplication::translate("tarvo::TImageTextPicture", "For reference only. Order parts by their part numbers.");
  if (withPicture) {
    const std::filesystem::path cd = top.Connections().CdFolder().empty()
                                         ? top.Connections().RootDB().folder()
                                         : std::filesystem::path(top.Connections().CdFolder());
    picture = LoadPrintPicture(cd / "image", e.FileName);
    report.SetFrontPage([&](QPainter& painter, const QRect& page) {
      PaintPicturePage(painter, page, QGuiApplication::font(), vehicleLine, sectionLine,
                       picture ? *picture : TPicture(), notice);
    });
  }
  QPdfWriter writer(Q(pdf));
  writer.setCreator(QStringLiteral("tarvo"));
  writer.setResolution(300);
  // -1 tells the caller the file could not be written.
  if (!report.Print(writer, 1)) return -1;
  return report.PageCount();
}

}  // namespace

// With --pdf it writes the printed parts text (optionally after a picture page). Otherwise it
// prints the illustration list, the figure's grid and its callouts as text or JSON.
int RunFigure(Call& call) {
  const std::string section = call.Value("--section"), figure = call.Value("--figure"), pdf = call.Value("--pdf");
  const bool json = call.json, withPicture = call.Has("--with-picture");
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  if (section.empty()) return call.Usage("--section is required");
  if (call.Has("--pdf") && pdf.empty()) return call.BadOption("--pdf");
  if (withPicture && pdf.empty()) return call.Usage("--with-picture needs --pdf");
  // The D-code as shown on screen is converted to the stored form before filtering.
  const std::string dcode = FromDisplay(call.Value("--dcode"));  // "EA-1001" as typed from the screen

  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  TDataImageText it(top);
  // The catalogue tables opened here are closed once the PDF or the listing has been produced.
  it.OpenCatalogTables();
  // Returns the index in Entries of the figure to show, or a negative value when no section
  // matches.
  const int shown = it.FillFromSection(section, figure, dcode);
  if (shown < 0) {
    err << TranslatedText("TFormTop", QT_TRANSLATE_NOOP("TFormTop", "No corresponding section exists")) << '\n';
    return kFailed;
  }
  const TImgTxtListItem e = it.Entries()[static_cast<std::size_t>(shown)];
  // The grid is built from the chosen entry's applicability, numbers, D-code filter and picture
  // file, and then every detail of the section is loaded as printing loads them.
  it.BuildPartsText(e.Applicable, e.SectionNo, e.IllustNo, e.DcodeFilter, e.FileName);
  it.LoadAllDetails(e.SectionNo);
  const bool special = it.IsSpecialColourVehicle();
  if (!pdf.empty()) {
    const int pages = WritePdf(top, it, e, withPicture, pdf);
    it.CloseCatalogTables();
    if (pages < 0) {
      err << "tarvo figure: cannot write " << pdf << '\n';
      return kFailed;
    }
    if (json)
      call.PrintJson(QJsonObject{{"pdf", Q(pdf)}, {"pages", pages}});
    else
      out << pages << (pages == 1 ? " page" : " pages") << " written to " << pdf << '\n';
    return kOk;
  }
  if (json)
    call.PrintJson(Json(it, shown, special));
  else
    PrintText(it, shown, special, out);
  // An empty grid is still a success; the translated notice goes to err after the output.
  if (it.Rows().empty())
    err << TranslatedText("TFormImageText",
                          QT_TRANSLATE_NOOP("TFormImageText", "No corresponding appropriate part exists"))
        << '\n';
  it.CloseCatalogTables();
  return kOk;
}

}  // namespace tarvo::cli
