// tarvo estimate (of a saved job, of lines from a file) and tarvo figure --pdf on the demo CDs,
// in both markets: the PDF's pages, copies, totals and the failures.
#include "cli/cli.h"
#include "support/app.h"
#include "viewer/startup/fixture.h"

#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace tarvo::testing {
namespace {

using ::testing::HasSubstr;

// Kept with its leading and inner spaces exactly as written.
constexpr const char* kVin = "   BK5P    199997";  // in catalogue KS2102 of the demo CDs

// Captures one CLI run. Json() parses stdout as a JSON object, and yields an empty object when
// stdout is not one, so a missing key reads as 0 or "".
struct Result {
  int code;
  std::string out, err;
  QJsonObject Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
};

// Counts page objects by their byte pattern; the trailing newline keeps "/Type /Pages" from
// matching. Returns -1 when the file cannot be opened, which no positive expectation can equal.
int PdfPages(const fs::path& pdf) {
  QFile file(QString::fromStdString(pdf.string()));
  return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count("/Type /Page\n")) : -1;
}

// A demo installation of the market with its settings file and a saved job of 50 lines.
class CliReports : public ::testing::TestWithParam<std::string> {
protected:
  struct Market {
    Installation inst;
    fs::path win;
    std::string job;
  };
  // Builds one Market per parameter on first use and caches it in a function-static map that is
  // never freed, so every test of a market shares one installation and one saved job. TARVO_WINDIR
  // is set on every call, not only when building, because the other market's tests may have
  // pointed it elsewhere in between.
  Market& M() {
    static std::map<std::string, Market*> markets;
    Market*& m = markets[GetParam()];
    if (!m) {
      m = new Market;
      Install(m->inst, DemoCds(GetParam()), "cli_reports_" + GetParam());
      m->win = m->inst.root / "windows";
      // Tax is on at 10 %, and the country is JP for TJB and GB otherwise, which decides whether
      // the estimate reports tax.
      m->inst.base->WriteSettings(
          m->win / "TRVEPC.INI",
          {{"Option", {{"Hiseibi", "N"}}},
           {"Locale", {{"Country", GetParam() == "TJB" ? "JP" : "GB"}}},
           {"Tax", {{"Tax1Flag", "1"}, {"Tax1Rate", "10"}, {"Rounding", "2"}, {"SignificantFigure", "2"}}}});
      TDataTop& top = *m->inst.top;
      TVehicleInput in;
      EXPECT_TRUE(top.ReopenVehicle(in, kVin, "", "", "KS2102"));
      TDataPartsList list(top);
      // The quantity i % 3 cycles 0, 1, 2: sixteen full cycles give 48 pieces, and i = 48 and 49
      // add 0 and 1, making 49 pieces at 2.50, i.e. 122.50.
      for (int i = 0; i < 50; ++i) {
        TPartsRec l;
        l.PartsNo = "KS" + std::to_string(1000 + i);
        l.PartsName = "NAME " + std::to_string(i);
        l.Num = static_cast<std::int16_t>(i % 3);
        l.Qty = 1;
        l.Price = Money::parse("2.50").value();
        list.AppendLine(l);
      }
      TDataJobs jobs(top, list);
      EXPECT_EQ(jobs.SaveJob("", "C001", "BRAKES", "T01"), TSaveJobResult::Saved) << jobs.LastError();
      m->job = list.CurrentJob().JobNo;
    }
    setenv("TARVO_WINDIR", m->win.c_str(), 1);
    return *m;
  }
  // The CLI writes to the given streams, so output and errors are returned instead of printed.
  Result Run(std::vector<std::string> args) {
    test::EnsureApp();
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
};

TEST_P(CliReports, EstimateOfASavedJob) {
  Market& m = M();
  const fs::path pdf = m.inst.root / "job.pdf";
  // Leading zeros are stripped from the saved job number, so --job must accept the short form.
  const Result r = Run({"estimate", "--job", m.job.substr(m.job.find_first_not_of('0')), "--pdf", pdf.string(),
                        "--copies", "2", "--json"});
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const QJsonObject o = r.Json();
  EXPECT_EQ(o["lines"].toInt(), 50);
  EXPECT_EQ(o["total"].toString(), "122.50");  // 49 pieces of 2.50
  const int pages = o["pages"].toInt();
  EXPECT_GE(pages, 2);
  // With --copies 2 the PDF holds every page twice.
  EXPECT_EQ(PdfPages(pdf), 2 * pages);
  EXPECT_EQ(o.contains("tax1"), GetParam() != "TJB");
  // 122.50 plus 10 % tax of 12.25 gives 134.75.
  if (GetParam() != "TJB") EXPECT_EQ(o["totalIncludingTax"].toString(), "134.75");
}

TEST_P(CliReports, EstimateOfLinesFromAFile) {
  Market& m = M();
  const fs::path lines = m.inst.root / "lines.txt", pdf = m.inst.root / "lines.pdf";
  // The part number written with a dash and the zero-quantity line are both kept, 2 lines in all.
  // Only 3 × 1.25 counts toward the 3.75 total.
  test::WriteFile(lines, "KS-1001,3,1.25\nKS1002,0,9.99\n");
  const Result r = Run({"estimate", "--lines", lines.string(), "--model", "BK5P", "--serial", "199997", "--choose", "1",
                        "--pdf", pdf.string(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(r.Json()["lines"].toInt(), 2);
  EXPECT_EQ(r.Json()["total"].toString(), "3.75");
  EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_P(CliReports, EstimateFailures) {
  Market& m = M();
  const fs::path pdf = m.inst.root / "bad.pdf";
  // Exit code 2 for wrong arguments (no --pdf, both --job and --lines, zero copies) and 1 for
  // failures while running (unknown job, unreadable lines file, a directory). Each message must
  // appear in stderr.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"estimate", "--job", "99", "--pdf", pdf.string()}, 1, "Failed to read Job."},
      {{"estimate", "--job", "1"}, 2, "--pdf"},
      {{"estimate", "--job", "1", "--lines", "x", "--pdf", pdf.string()}, 2, "either --job or --lines"},
      {{"estimate", "--lines", (m.inst.root / "none.txt").string(), "--pdf", pdf.string()}, 1, "cannot read"},
      {{"estimate", "--lines", m.inst.root.string(), "--pdf", pdf.string()}, 1, "Is a directory"},
      {{"estimate", "--job", "1", "--copies", "0", "--pdf", pdf.string()}, 2, "--copies"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
  // No failing run, whatever its code, leaves a PDF behind.
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_P(CliReports, FigureTextWithAndWithoutThePicturePage) {
  Market& m = M();
  const fs::path text = m.inst.root / "text.pdf", both = m.inst.root / "both.pdf";
  const Result r = Run({"figure", "--model", "BK5P", "--serial", "199997", "--choose", "1", "--section", "015010",
                        "--pdf", text.string(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const int pages = r.Json()["pages"].toInt();
  EXPECT_GE(pages, 1);
  EXPECT_EQ(PdfPages(text), pages);
  const Result withPicture = Run({"figure", "--model", "BK5P", "--serial", "199997", "--choose", "1", "--section",
                                  "015010", "--pdf", both.string(), "--with-picture"});
  ASSERT_EQ(withPicture.code, 0) << withPicture.err;
  // --with-picture adds exactly one page, the picture page, to the same text.
  EXPECT_EQ(PdfPages(both), pages + 1);
  // --with-picture without --pdf is a usage error.
  EXPECT_EQ(
      Run({"figure", "--model", "BK5P", "--serial", "199997", "--choose", "1", "--section", "015010", "--with-picture"})
          .code,
      2);
}

// Names the instances Home for TJB and Other for EUR.
INSTANTIATE_TEST_SUITE_P(Markets, CliReports, ::testing::Values("TJB", "EUR"), [](const auto& info) {
  return info.param == "TJB" ? std::string("Home") : std::string("Other");
});

}  // namespace
}  // namespace tarvo::testing
