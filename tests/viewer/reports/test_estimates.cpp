// The printed estimates and the printed parts text: what each band shows per market, the totals,
// and the parts list's print button with its copies.
#include "viewer/reports/textrecorder.h"
#include "viewer/partslist/fixture.h"

#include "support/app.h"
#include "viewer/controls.h"
#include "support/env.h"

#include "common/report/reportprint.h"
#include "viewer/core/moneytext.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tformpartslist.h"
#include "viewer/reports/estimates.h"
#include "viewer/reports/printtext.h"
#include "viewer/startup/chooser.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/vehicle.h"

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <gmock/gmock.h>

#include <cstdlib>

namespace tarvo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Takes the parsed value directly, so every literal passed here must be a valid amount.
Money M(const char* text) { return Money::parse(text).value(); }

// Switches the default locale to US English for the life of the object, so amounts format as
// "1,234.50". before_ is default-constructed before the constructor body runs, so it keeps the
// default that was in force before the switch and restores it on destruction.
class EnglishLocale {
public:
  EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EnglishLocale() { QLocale::setDefault(before_); }

private:
  QLocale before_;
};

// Qty is left unset; the tests drive the printed quantity and amount through Num.
TPartsRec Line(const std::string& partNo, int num, const char* price, const std::string& dcode = "EA1001") {
  TPartsRec l;
  l.PartsNo = partNo;
  l.PartsName = "DAMPER";
  l.Dcode = dcode;
  l.Num = static_cast<std::int16_t>(num);
  l.Price = M(price);
  return l;
}

// Every text of the bands, in order.
std::vector<std::string> Texts(const std::vector<TBand>& bands) {
  // Empty texts are dropped, so the expectations list only what is visible and blank cells do not
  // shift positions.
  std::vector<std::string> out;
  for (const TBand& b : bands)
    for (const TBandText& t : b.texts)
      if (!t.text.isEmpty()) out.push_back(t.text.toStdString());
  return out;
}
std::vector<std::string> Texts(const TBand& band) { return Texts(std::vector<TBand>{band}); }

// ---- estimates --------------------------------------------------------------------------------

TEST(Estimate, EmptyListPrintsTheHeaderAndATotalOfZeroInBothMarkets) {
  EnsureApp();
  EnglishLocale locale;
  TEstimateHeader h;
  h.Vin = "BK3P-101110";
  h.Date = QDate(2026, 12, 13);
  // The third argument of the home report is the note printed under the total; the other market's
  // report takes tax settings there instead.
  const TRepEstimate home(h, {}, "");
  const TRepEstimate2 other(h, {}, TTaxSettings{});
  // Both reports are checked through their common base. The const_casts are needed because
  // ColumnHeader() and Title() are called on non-const objects.
  for (const TEstimateReport* r :
       {static_cast<const TEstimateReport*>(&home), static_cast<const TEstimateReport*>(&other)}) {
    EXPECT_EQ(r->PageCount(), 1);
    EXPECT_TRUE(r->Details().empty());
    EXPECT_THAT(Texts(const_cast<TEstimateReport*>(r)->ColumnHeader()),
                ElementsAre("Part Name", "Part No", "Ord Qty", "Unit Price", "Amount", "D-Code"));
    EXPECT_THAT(Texts(const_cast<TEstimateReport*>(r)->Title()), Contains("Quotation"));
    EXPECT_THAT(Texts(const_cast<TEstimateReport*>(r)->Title()), Contains("BK3P-101110"));
    EXPECT_THAT(Texts(r->Summaries()[0]), ElementsAre("Total", "0.00"));
    EXPECT_TRUE(r->Total().isZero());
  }
  // The date 2026-12-13 prints as "26/12/13" in the home title.
  EXPECT_THAT(Texts(const_cast<TRepEstimate&>(home).Title()), Contains("26/12/13"));  // "yy/mm/dd"
}

TEST(Estimate, DetailsShowEachLineAndQuantityZeroAddsNothing) {
  EnsureApp();
  EnglishLocale locale;
  const std::vector<TPartsRec> lines = {Line("BK0A101A01", 3, "1234.5"), Line("9928510647", 0, "99.99", ""),
                                        Line("KS1501A001", 2, "0.25", "EM1001")};
  // Amounts are quantity times price: 3 × 1,234.50 = 3,703.50, 0 × 99.99 = 0.00 and 2 × 0.25 =
  // 0.50, giving the 3,704.00 total. Part numbers come back grouped, e.g. BK0A101A01 as
  // "BK0A-10-1A01 " with a trailing space. The second line has an empty D-code and so shows only
  // five texts.
  const TRepEstimate r({}, lines, "");
  ASSERT_EQ(r.Details().size(), 3u);
  // In column order: part name, part number, quantity, unit price, amount, D-code.
  EXPECT_THAT(Texts(r.Details()[0]), ElementsAre("EA-1001", "DAMPER", "BK0A-10-1A01 ", "3", "1,234.50", "3,703.50"));
  EXPECT_THAT(Texts(r.Details()[1]), ElementsAre("DAMPER", "99285-10647", "0", "99.99", "0.00"));
  EXPECT_EQ(r.Total(), M("3704"));
  EXPECT_THAT(Texts(r.Summaries()[0]), ElementsAre("Total", "3,704.00"));
}

// The home market prints the price-date note under the total, the other markets the tax block
// of the printed sum.
TEST(Estimate, NoteOrTaxBlockUnderTheTotalByMarket) {
  EnsureApp();
  EnglishLocale locale;
  // The sum is 2 × 100.10 + 0.05 = 200.25.
  const std::vector<TPartsRec> lines = {Line("BK0A101A01", 2, "100.10"), Line("BK0A101A02", 1, "0.05")};
  const TRepEstimate home({}, lines, "(2004/06 Current Price. Consumption tax not included.)");
  // Home shows two summary bands, the total and then the note given to the constructor.
  ASSERT_EQ(home.Summaries().size(), 2u);
  EXPECT_THAT(Texts(home.Summaries()[1]), ElementsAre("(2004/06 Current Price. Consumption tax not included.)"));

  // Tax1 is 10 % of 200.25 = 20.025, rounded down at two decimals to 20.02. With tax 2 on tax 1, 5
  // % of 220.275 = 11.01375 gives 11.01, and the total is 200.25 + 20.02 + 11.01 = 231.28.
  // Otherwise 5 % of 200.25 = 10.0125 gives 10.01 and a total of 230.28.
  TTaxSettings taxes;
  taxes.Tax1Flag = "1";
  taxes.Tax1Rate = Rate(10, 0);
  taxes.Tax2Flag = "1";
  taxes.Tax2Rate = Rate(5, 0);
  taxes.Tax2onTax1 = "1";
  taxes.Rounding = "1";  // down
  taxes.SignificantFigure = 2;
  const struct {
    std::string onTax1;
    const char* tax1;
    const char* tax2;
    const char* total;
  } cases[] = {
      {"1", "20.02", "11.01", "231.28"},  // 10 % of 200.25; 5 % of 220.275
      {"0", "20.02", "10.01", "230.28"},  // 5 % of 200.25
  };
  for (const auto& c : cases) {
    // The setting made above is overwritten by each case before the report is built.
    taxes.Tax2onTax1 = c.onTax1;
    const TRepEstimate2 other({}, lines, taxes);
    ASSERT_EQ(other.Summaries().size(), 4u);
    EXPECT_THAT(Texts(other.Summaries()[0]), ElementsAre("Total", "200.25"));
    EXPECT_THAT(Texts(other.Summaries()[1]), ElementsAre("Tax1", c.tax1)) << c.onTax1;
    EXPECT_THAT(Texts(other.Summaries()[2]), ElementsAre("Tax2", c.tax2)) << c.onTax1;
    EXPECT_THAT(Texts(other.Summaries()[3]), ElementsAre("Total (including Tax)", c.total)) << c.onTax1;
  }
}

TEST(Estimate, OtherMarketTitleShowsTheCustomerAndThePlate) {
  EnsureApp();
  TEstimateHeader h;
  h.CustomerName = "SMITH JOHN";
  h.ZipCode = "RG1 1AA";
  h.Address = "10 HIGH STREET";
  h.Tel1 = "0118 496 0100";
  h.LicensePlate = "TRV 1001";
  h.ModelYear = "ORVA 2002";
  h.ExtColour = "25D";
  TRepEstimate2 r(h, {}, TTaxSettings{});
  const std::vector<std::string> title = Texts(r.Title());
  // Labels print even where no value was set, as for Tel No2. and Interior Color.
  for (const char* label : {"Zip code", "Address", "Tel No1.", "Tel No2.", "Customer Name", "License Plate No.", "VIN",
                            "Model Year", "Exterior Color", "Interior Color", "Date"})
    EXPECT_THAT(title, Contains(label));
  for (const char* value : {"SMITH JOHN", "RG1 1AA", "10 HIGH STREET", "0118 496 0100", "TRV 1001", "ORVA 2002", "25D"})
    EXPECT_THAT(title, Contains(value));
  EXPECT_THAT(title, Not(Contains("Customer Code")));
}

TEST(Estimate, LongListBreaksPagesWithTheColumnHeaderOnEach) {
  EnsureApp();
  std::vector<TPartsRec> lines;
  // 200 lines are enough to need at least four pages.
  for (int i = 0; i < 200; ++i) lines.push_back(Line("BK0A101A" + std::to_string(10 + i % 90), 1, "1.00"));
  const TRepEstimate2 r({}, lines, TTaxSettings{});
  ASSERT_GE(r.PageCount(), 4);
  for (int page = 0; page < r.PageCount(); ++page) {
    // Each page is painted onto a recorder, and Has() is asked for texts drawn there. The title
    // appears only on page 1 and the tax total only on the last page, while the column header and
    // the one-based "Page : N" appear on every page.
    TextRecorder device;
    QPainter painter(&device);
    r.PaintPage(painter, page);
    painter.end();
    EXPECT_TRUE(device.Has("Part Name")) << "page " << page + 1;
    EXPECT_TRUE(device.Has(QString("Page : %1").arg(page + 1))) << "page " << page + 1;
    EXPECT_EQ(device.Has("Quotation"), page == 0) << "page " << page + 1;
    EXPECT_EQ(device.Has("Total (including Tax)"), page + 1 == r.PageCount()) << "page " << page + 1;
  }
}

// Outside the home market the title takes the vehicle's own plate and customer, else those
// registered for its VIN: one directly, one of several by the chooser, none when it cancels.
class ScriptedChooser : public TChooser {
public:
  // Both plate and customer questions get the same answer, and each question is logged with its
  // hit count. Asking for a vehicle always cancels.
  int answer = -1;
  std::vector<std::string> asked;
  int ChooseVehicle(const std::string&, const std::vector<TVeclRec>&, const std::vector<std::string>&) override {
    return -1;
  }
  int ChooseLicensePlate(const std::string&, const std::vector<TLicenseHitRec>& hits) override {
    asked.push_back("plates " + std::to_string(hits.size()));
    return answer;
  }
  int ChooseCustomer(const std::string&, const std::vector<TCustomerHitRec>& hits) override {
    asked.push_back("customers " + std::to_string(hits.size()));
    return answer;
  }
};

TEST(EstimateHeader, PlateAndCustomerOfTheVinChosenWhenSeveral) {
  EnsureApp();
  const std::string vin = "JN1BK5P0X00238448";
  const struct {
    int registered;  // plates and customers registered for the VIN
    int answer;      // the chooser's
    bool own;        // the vehicle was found by its plate and customer
    const char* plate;
    const char* customer;
    std::vector<std::string> asked;
  } cases[] = {
      {1, -1, false, "TRV 1", "SMITH1 JOHN", {}},
      {2, 1, false, "TRV 2", "SMITH2 JOHN", {"plates 2", "customers 2"}},
      {2, -1, false, "", "", {"plates 2", "customers 2"}},
      {2, -1, true, "OWN 1", "SMITH1 JOHN", {}},
  };
  for (const auto& c : cases) {
    // Each case gets its own windows folder and installation, so registrations of one case do not
    // leak into the next.
    TempWinDir win;
    Installation inst;
    db::Database local("W", db::Access::ReadWrite);
    local.setPath(inst.Local());
    for (int i = 1; i <= c.registered; ++i) {
      const std::string n = std::to_string(i);
      local.table(tbl::BTCENLI).append({{fld::XC26LCNO, "TRV " + n}, {fld::XC26EDST, "US"}, {fld::VIN, vin}});
      local.table(tbl::BTCECST)
          .append({{fld::XC26CTNO, "0000000" + n},
                   {fld::XC26LTNM, "SMITH" + n},
                   {fld::XC26FTNM, "JOHN"},
                   {fld::XC26EDST, "US"},
                   {fld::VIN, vin},
                   {fld::XC26POST, "RG1 " + n}});
    }
    // Re-checked after the rows are appended, so the connections see the customer tables just
    // filled.
    inst.Top().Connections().CheckCustomerTables();
    ScriptedChooser chooser;
    chooser.answer = c.answer;
    inst.Top().Resolver().SetChooser(&chooser);
    TJobRec& job = inst.Top().Vehicle().Job();
    job.Vin = vin;
    if (c.own) {
      job.LicensePlate = "OWN 1 ";
      job.CustomerNo = "00000001";
    }
    TDataPartsList list(inst.Top());
    const TEstimateHeader h = EstimateHeaderOf(inst.Top(), list);
    EXPECT_EQ(h.LicensePlate, c.plate) << c.registered << " " << c.answer;
    EXPECT_EQ(h.CustomerName, c.customer) << c.registered << " " << c.answer;
    EXPECT_EQ(chooser.asked, c.asked) << c.registered << " " << c.answer;
    // Detached before the chooser goes out of scope at the end of the iteration.
    inst.Top().Resolver().SetChooser(nullptr);
  }
}

// ---- the printed parts text ----------------------------------------------------------------

TPartsRowRec Row(TPartsRowKind kind, std::initializer_list<std::pair<int, const char*>> cells) {
  // Sets the texts of just the given columns; every other cell keeps its default.
  TPartsRowRec r;
  r.Kind = kind;
  for (const auto& [column, text] : cells) r.Cells[static_cast<std::size_t>(column)] = text;
  return r;
}

TEST(PrintText, EachRowPrintsOnceInTheBandOfItsKind) {
  EnsureApp();
  std::vector<TPartsRowRec> rows = {
      Row(TPartsRowKind::Header, {{ColDcode, "EA-1001"}, {ColText, "DAMPER"}}),
      Row(TPartsRowKind::Part, {{ColText, "BK0A-10-1A01"}, {ColQty, "2"}, {ColPrice, "1,234.50"}}),
      Row(TPartsRowKind::SuperPart, {{ColText, "BK0A-10-1A02"}, {ColQty, "1"}, {ColPrice, "99.00"}}),
      Row(TPartsRowKind::Description, {{ColText, "LEFT SIDE"}}),
      Row(TPartsRowKind::Note, {{ColText, "ORDER AS A KIT"}}),
      Row(TPartsRowKind::Header, {{ColDcode, "EA-1002"}, {ColText, "CLIP"}}),
      Row(TPartsRowKind::Description, {{ColText, "ONLY DESCRIBED"}}),
  };
  // These flags add marks to the printed part rows: "P/M" for bulletin plus memo, and "S" with "*"
  // on the superseded row.
  rows[1].PartsBulletin = rows[1].Memo = true;
  rows[2].ServiceBulletin = true;
  const TRepPrintText r(rows, "Model/Year:ORVA 2002", "Section:011010 00010 HEAD", "200406");
  ASSERT_EQ(r.Details().size(), rows.size());
  const std::vector<std::vector<std::string>> expected = {
      {"EA-1001", "DAMPER"},
      {"BK0A-10-1A01", "2", "P/M", "1,234.50"},
      {"BK0A-10-1A02", "1", "S", "*", "99.00"},
      {"LEFT SIDE"},
      {"ORDER AS A KIT"},
      {"EA-1002", "CLIP"},
      {"ONLY DESCRIBED"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Texts(r.Details()[i]), expected[i]) << "row " << i;
  // The data month 200406 becomes the Japanese price-date text shown as the expected value.
  EXPECT_EQ(r.PriceDate().toStdString(), "2004/06現在の価格です。");

  TextRecorder device;
  QPainter painter(&device);
  r.PaintPage(painter, 0);
  painter.end();
  EXPECT_TRUE(device.Has("Model/Year:ORVA 2002"));
  EXPECT_TRUE(device.Has("Section:011010 00010 HEAD"));
  EXPECT_TRUE(device.Has("Page : 1"));
}

// A loaded note prints every line of its text, one band each, in order and under its part line;
// a note row not loaded prints what the row shows.
TEST(PrintText, EveryLineOfALoadedNotePrints) {
  EnsureApp();
  std::vector<TPartsRowRec> rows = {
      Row(TPartsRowKind::Header, {{ColDcode, "EA-1001"}, {ColText, "CYLINDER HEAD"}}),
      Row(TPartsRowKind::Part, {{ColText, "BK00-10-0101"}, {ColQty, "2"}}),
      Row(TPartsRowKind::Note, {{ColText, "REPLACE WITH GASKET"}}),
      Row(TPartsRowKind::Part, {{ColText, "BK00-10-0201"}, {ColQty, "1"}}),
      Row(TPartsRowKind::Note, {{ColText, "N00102"}}),
  };
  // Only a note row with DetailsLoaded prints its NoteLines, one band per line, so five rows yield
  // seven bands. The unloaded note N00102 prints its cell text.
  rows[2].NoteLines = {"REPLACE WITH GASKET", "APPLY SEALANT", "TORQUE 25 NM"};
  rows[2].MoreNoteLines = rows[2].DetailsLoaded = true;
  const TRepPrintText r(rows, "Model/Year:ORVA 2002", "Section:011010 00010 HEAD", "");
  std::vector<std::vector<std::string>> details;
  for (const TBand& b : r.Details()) details.push_back(Texts(b));
  const std::vector<std::vector<std::string>> expected = {
      {"EA-1001", "CYLINDER HEAD"},
      {"BK00-10-0101", "2"},
      {"REPLACE WITH GASKET"},
      {"APPLY SEALANT"},
      {"TORQUE 25 NM"},
      {"BK00-10-0201", "1"},
      {"N00102"},
  };
  EXPECT_EQ(details, expected);

  TextRecorder device;
  QPainter painter(&device);
  r.PaintPage(painter, 0);
  painter.end();
  for (const char* line : {"REPLACE WITH GASKET", "APPLY SEALANT", "TORQUE 25 NM"})
    EXPECT_TRUE(device.Has(line)) << line;
}

TEST(PrintText, PriceDateOnlyWithADataMonth) {
  EnsureApp();
  const struct {
    std::string month;
    const char* footer;
  } cases[] = {{"200406", "2004/06現在の価格です。"}, {"", ""}, {"2004", ""}};
  for (const auto& c : cases) {
    TRepPrintText r({}, "v", "s", c.month);
    EXPECT_EQ(r.PriceDate().toStdString(), c.footer) << c.month;
    EXPECT_EQ(r.PageFooter().height > 0, *c.footer != 0) << c.month;
    EXPECT_EQ(r.PageCount(), 1);
  }
}

// ---- the parts list's print button --------------------------------------------------------

class Router : public TScreenRouter {
public:
  // The flags answer Offers() for estimates and jobs, and calls logs the save-job request so its
  // order against the print dialog and preview can be checked.
  bool estimates = true;
  bool jobs = true;
  std::vector<std::string> calls;
  void ShowTop() override {}
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override {}
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }
  bool Offers(TFeature f) const override {
    return (f == TFeature::Estimates && estimates) || (f == TFeature::Jobs && jobs);
  }
  void ShowSaveJob() override { calls.push_back("save job"); }
};

// copies is what the plugged-in dialog sets, previewPrints is the preview's answer, saveJobFirst
// tells whether the save-job screen comes before the dialog, and copiesPrinted is how many copies
// the PDF must then hold.
struct PrintCase {
  const char* market;
  int copies;
  bool previewPrints;
  bool saveJobFirst;
  int copiesPrinted;
};

class PartsListPrint : public ::testing::TestWithParam<PrintCase> {};

// The parts list screen with the print dialog a test plugs in.
class PrintingPartsList : public TFormPartsList {
public:
  using TFormPartsList::TFormPartsList;
  std::function<bool(QPrinter&)> printDialog;

protected:
  // Replaces the real print dialog with the test's function, which must be set before the print
  // button is clicked.
  bool RunPrintDialog(QPrinter& printer) override { return printDialog(printer); }
};

TEST_P(PartsListPrint, PrintsTheChosenCopiesAfterThePreview) {
  const PrintCase& c = GetParam();
  QApplication* app = EnsureApp();
  (void)app;
  EnglishLocale locale;
  TempWinDir win;
  Settings settings;
  settings.market = c.market;
  settings.country = std::string(c.market) == "TJB" ? "JP" : "US";
  Installation inst(settings);
  TDataPartsList list(inst.Top());
  // Sixty lines make the estimate two pages long.
  for (int i = 0; i < 60; ++i) list.AppendLine(Line("BK0A101A" + std::to_string(10 + i), 1, "10.00"));
  Router router;
  PrintingPartsList form(inst.Top(), list, router);
  form.Refresh();
  EXPECT_FALSE(Control<QPushButton>(form, "PrintBtn")->isHidden());

  const fs::path pdf = inst.Dir() / "estimate.pdf";
  // Sends the print to a PDF with the case's copy count, and answers OK.
  form.printDialog = [&](QPrinter& printer) {
    router.calls.push_back("print dialog");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setCopyCount(c.copies);
    return true;
  };
  int pages = 0;
  std::string kind;
  // The preview step is a replaceable global reached by reference; it is saved here and put back
  // after the click so later tests get the original.
  const TReportPreviewStep preview = ReportPreviewStep();
  ReportPreviewStep() = [&](QWidget*, const TReport& report) {
    router.calls.push_back("preview");
    if (const char* out = std::getenv("TARVO_SCREEN_SHOTS")) {  // pictures for looking at them
      const QString name = QString::fromLatin1(out) + "/estimate-" + c.market;
      form.resize(1200, 500);
      form.grab().save(name + "-partslist.png");
      TReportPreview window(report);
      window.show();
      window.grab().save(name + "-preview.png");
    }
    // The report's dynamic type tells the markets apart: TRepEstimate for the home market,
    // TRepEstimate2 otherwise.
    pages = report.PageCount();
    kind = dynamic_cast<const TRepEstimate*>(&report)    ? "home"
           : dynamic_cast<const TRepEstimate2*>(&report) ? "other"
                                                         : "";
    // The preview's answer decides whether anything is printed; when it is false no PDF is
    // written.
    return c.previewPrints;
  };
  Control<QPushButton>(form, "PrintBtn")->click();
  ReportPreviewStep() = preview;

  std::vector<std::string> expected = {"print dialog", "preview"};
  // Of the cases given, only the TJB one asks to save the job before the print dialog.
  if (c.saveJobFirst) expected.insert(expected.begin(), "save job");
  EXPECT_EQ(router.calls, expected);
  EXPECT_EQ(kind, std::string(c.market) == "TJB" ? "home" : "other");
  EXPECT_EQ(pages, 2);
  QFile file(QString::fromStdString(pdf.string()));
  // A missing PDF counts as 0 pages. Otherwise, for example, 3 copies of 2 pages give 6 page
  // objects.
  const int printed = file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count("/Type /Page\n")) : 0;
  EXPECT_EQ(printed, c.copiesPrinted * pages);
}

INSTANTIATE_TEST_SUITE_P(Markets, PartsListPrint,
                         ::testing::Values(PrintCase{"TJB", 3, true, true, 3}, PrintCase{"EUR", 3, true, false, 3},
                                           PrintCase{"EUR", 1, true, false, 1}, PrintCase{"EUR", 2, false, false, 0}),
                         [](const auto& info) {
                           const PrintCase& c = info.param;
                           // Names such as "EUR_2_closed" come from the market, the copies and the
                           // preview's answer.
                           return std::string(c.market) + "_" + std::to_string(c.copies) +
                                  (c.previewPrints ? "_printed" : "_closed");
                         });

TEST(PartsListPrintButton, HiddenWhileTheViewerHasNoEstimates) {
  EnsureApp();
  TempWinDir win;
  Installation inst;
  TDataPartsList list(inst.Top());
  Router router;
  // With estimates not offered, the print button stays hidden.
  router.estimates = false;
  TFormPartsList form(inst.Top(), list, router);
  EXPECT_TRUE(Control<QPushButton>(form, "PrintBtn")->isHidden());
}

}  // namespace
}  // namespace tarvo::test
