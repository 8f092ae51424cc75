// tarvo job list / show / export on a small installation.
#include "fixture.h"

#include "cli/cli.h"
#include "support/env.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/startup/vehicle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <sstream>

namespace tarvo::test {
namespace {

using ::testing::HasSubstr;

// Json parses stdout; output that is not JSON gives a null document.
struct Result {
  int code;
  std::string out, err;
  QJsonDocument Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)); }
};

class CliJob : public ::testing::Test {
protected:
  // Settings go into win_ first, for the command line. Twelve jobs are then saved through the data
  // module into the same local database that the CLI reads.
  void SetUp() override {
    inst_.WriteSettings(win_.path());
    TDataPartsList list(inst_.Top());
    TDataJobs jobs(inst_.Top(), list);
    // A fixed date, so "updated" can be checked as 2024-05-01.
    jobs.SetToday("2024-05-01");
    inst_.Top().Vehicle().Job().Vin = "JN1BK5P0X00238448";
    for (int i = 1; i <= 12; ++i) {
      // The current job and its lines are cleared before each save. Each SaveJob with an empty
      // number then makes a new job instead of rewriting the last one.
      list.CurrentJob() = {};
      list.ClearLines();
      if (i == 12) {
        // Only job 12 has a line: KS0001 with quantity 3 and price 9.5.
        TPartsRec l = Picked("KS0001", 3);
        l.Price = Money::parse("9.5").value();
        list.AppendLine(l);
      }
      // Customers are C1 to C12. Odd jobs get remark BRAKES and even ones OIL, so remark "OI"
      // finds jobs 2, 4, up to 12.
      ASSERT_EQ(jobs.SaveJob("", "C" + std::to_string(i), i % 2 ? "BRAKES" : "OIL", "T1"), TSaveJobResult::Saved);
    }
  }
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    // The CLI runs in-process against string streams, so stdout, stderr and the exit code are
    // captured directly.
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  std::vector<std::string> Jobs(const Result& r) {
    std::vector<std::string> v;
    for (const QJsonValue& o : r.Json().array()) v.push_back(o.toObject()["job"].toString().toStdString());
    // Sorted before comparison, so the expected lists do not depend on the order the CLI prints.
    std::sort(v.begin(), v.end());
    return v;
  }
  TempWinDir win_;
  Installation inst_;
};

TEST_F(CliJob, ListBySearch) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> jobs;
  } cases[] = {
      {{"--number", "12"}, {"00000012"}},
      {{"--number", "A1"}, {}},
      {{"--remark", "OI"}, {"00000002", "00000004", "00000006", "00000008", "00000010", "00000012"}},
      {{"--number", "3", "--remark", "BRA"}, {"00000003"}},
      // as the job list's boxes take them: blanks around dropped
      {{"--number", " 12 "}, {"00000012"}},
      {{"--number", "\t3\n", "--remark", " BRA "}, {"00000003"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"job", "list", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = Run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // The last argument identifies the failing case.
    EXPECT_EQ(Jobs(r), c.jobs) << c.args.back();
  }
  const Result all = Run({"job", "list", "--json"});
  EXPECT_EQ(all.Json().array().size(), 12);
  const Result text = Run({"job", "list", "--number", "12"});
  EXPECT_THAT(text.out, HasSubstr("00000012"));
  // Job 12 is the only job with a line, so its text row is expected to show "Yes".
  EXPECT_THAT(text.out, HasSubstr("Yes"));
}

TEST_F(CliJob, ShowHeaderAndLines) {
  const Result r = Run({"job", "show", "12", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = r.Json().object();
  EXPECT_EQ(o["job"].toString(), "00000012");
  EXPECT_EQ(o["customerCode"].toString(), "C12");
  EXPECT_EQ(o["vin"].toString(), "JN1BK5P0X00238448");
  // The update date is the one given to SetToday in SetUp.
  EXPECT_EQ(o["updated"].toString(), "2024-05-01");
  const QJsonArray lines = o["lines"].toArray();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].toObject()["partNumber"].toString(), "KS0001");
  EXPECT_EQ(lines[0].toObject()["orderQuantity"].toInt(), 3);
  // The price 9.5 is expected as the two-decimal string "9.50".
  EXPECT_EQ(lines[0].toObject()["price"].toString(), "9.50");

  const Result text = Run({"job", "show", "00000012"});
  EXPECT_THAT(text.out, HasSubstr("Job ID: 00000012"));
  EXPECT_THAT(text.out, HasSubstr("KS0001"));

  const Result missing = Run({"job", "show", "99"});
  // A job that is not there is a failure (1), unlike bad usage (2).
  EXPECT_EQ(missing.code, 1);
  EXPECT_THAT(missing.err, HasSubstr("There is no job 00000099."));
}

TEST_F(CliJob, ExportWritesBothFilesOrSaysWhy) {
  const Result r = Run({"job", "export", "--dir", inst_.Dir().string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(inst_.Dir() / "JOBLST.MT1"));
  // Only the first eight bytes of the control file are compared.
  EXPECT_EQ(ReadFile(inst_.Dir() / "JOBCTL.MST").substr(0, 8), "100121\r\n");
  const Result bad = Run({"job", "export", "--dir", (inst_.Dir() / "missing").string()});
  EXPECT_EQ(bad.code, 1);
  // The system's error text for the missing folder is passed through to stderr.
  EXPECT_THAT(bad.err, HasSubstr("No such file or directory"));
}

TEST_F(CliJob, WrongArguments) {
  // Each argument list is malformed usage, for which every run must exit with code 2.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"job"},
                                             {"job", "open"},
                                             {"job", "show"},
                                             {"job", "show", "X1"},
                                             {"job", "list", "--number"},
                                             {"job", "list", "--dir", "x"},
                                             {"job", "export"},
                                             {"job", "export", "--json", "--dir", "x"}})
    EXPECT_EQ(Run(args).code, 2) << args.back();
}

}  // namespace
}  // namespace tarvo::test
