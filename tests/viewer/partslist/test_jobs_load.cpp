// Reading a job back on the demo CDs: its vehicle becomes current and its lines the parts list;
// a job whose vehicle cannot be opened leaves the parts list and the vehicle as they were.
#include "viewer/startup/fixture.h"

#include "db/names.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/vehicle.h"

#include <gtest/gtest.h>

namespace tarvo::testing {
namespace {

namespace fld = db::fld;
namespace tbl = db::tbl;

// Compared character for character with the reloaded vehicle, so its leading and inner spaces must
// survive saving the job and reading it back.
constexpr const char* kVin = "   BK5P    199997";  // in catalogue KS2102 of the demo CDs

class LoadJob : public ::testing::Test {
protected:
  // Built on first use and shared by every test of the suite, never freed; the demo CDs are
  // installed only once, so the constructor has to reset whatever each test changes.
  static Installation& Inst() {
    static Installation* inst = [] {
      auto* i = new Installation;
      Install(*i, DemoCds(), "jobs_load");
      return i;
    }();
    return *inst;
  }
  // jobs_ is handed list_, which is declared before it and so is constructed first. The body then
  // resets the shared installation: a fresh prompt script, no open vehicle, and both job tables
  // emptied. After that, each test's first saved job is 00000001, which the tests below rely on.
  LoadJob() : list_(top()), jobs_(top(), list_) {
    Inst().prompts = InstallScript();
    top().ClearVehicle();
    top().Connections().LocalDB().table(tbl::BTCEJB1).removeWhere({});
    top().Connections().LocalDB().table(tbl::BTCEJB2).removeWhere({});
  }
  TDataTop& top() { return *Inst().top; }
  // ASSERT_TRUE inside a void helper ends only this helper on failure; the calling test goes on,
  // so a failed reopen also shows up as later mismatches.
  void Open(const std::string& vin, const std::string& catalogue) {
    TVehicleInput in;
    ASSERT_TRUE(top().ReopenVehicle(in, vin, "", "", catalogue));
  }
  // A line as if picked from the catalogue, with a fixed section, D code and quantity key;
  // quantity, rate and count are narrowed to 16 bits. The first test checks which of these fields
  // survive a save and load: SSType "C" comes back empty.
  static TPartsRec Line(const std::string& partNo, int qty, int rate, int num) {
    TPartsRec l;
    l.PartsNo = partNo;
    l.PartsName = "NAME " + partNo;
    l.SecNo = "011010";
    l.Dcode = "EA1001";
    l.QtyKey = "1";
    l.Qty = static_cast<std::int16_t>(qty);
    l.QtyRate = static_cast<std::int16_t>(rate);
    l.Num = static_cast<std::int16_t>(num);
    l.SSType = "C";
    l.Price = Money::parse("12.5").value();
    return l;
  }

  TDataPartsList list_;
  TDataJobs jobs_;
};

TEST_F(LoadJob, TheJobsVehicleAndLinesBecomeCurrent) {
  Open(kVin, "KS2102");
  list_.AppendLine(Line("KS0001", 2, -3, 5));
  list_.AppendLine(Line("D00155225A12345", 1, 1, 1));
  // SaveJob fills list_.CurrentJob().JobNo, which the next line reads; LastError is streamed only
  // when the assertion fails.
  ASSERT_EQ(jobs_.SaveJob("", "C001", "REMARK", "T01"), TSaveJobResult::Saved) << jobs_.LastError();
  const std::string no = list_.CurrentJob().JobNo;

  // Another vehicle and list meanwhile.
  Open("", "MD3101");
  // Both the lines and the current job are reset, so everything checked below must come from the
  // load.
  list_.ClearLines();
  list_.CurrentJob() = {};
  list_.AppendLine(Line("OTHER", 1, 1, 1));

  ASSERT_TRUE(jobs_.LoadJob(no)) << jobs_.LastError();
  EXPECT_EQ(top().Vehicle().Job().Vin, kVin);
  EXPECT_EQ(top().Vehicle().Job().CatalogNo, "KS2102");
  EXPECT_TRUE(top().Vehicle().Job().Identified);
  EXPECT_EQ(list_.CurrentJob().JobNo, no);
  EXPECT_EQ(list_.CurrentJob().Remark, "REMARK");
  EXPECT_EQ(list_.CurrentJob().CustomerCode, "C001");
  ASSERT_EQ(list_.Count(), 2);
  const TPartsRec& first = list_.Lines()[0];
  EXPECT_EQ(first.PartsNo, "KS0001");
  EXPECT_EQ(first.Qty, 1);  // 2 by -3, as stored
  // A negative rate divides, rounding up (see ScaledQuantity), so 2 by -3 gives 1; the reloaded
  // line carries that result with a rate of 1.
  EXPECT_EQ(first.QtyRate, 1);
  EXPECT_EQ(first.Num, 5);
  // Reloaded lines count as kept, so closing the list afterwards does not drop them.
  EXPECT_TRUE(first.Kept);
  EXPECT_EQ(first.SSType, "");
  EXPECT_EQ(first.Price, Money::parse("12.5").value());
  EXPECT_EQ(list_.Lines()[1].PartsNo, "D00155225A12345");  // the list keeps the whole number
}

// The job is saved while the list is still empty; the line appended afterwards must be cleared by
// loading 00000001, which has no lines.
TEST_F(LoadJob, AJobWithoutLinesEmptiesTheList) {
  Open(kVin, "KS2102");
  ASSERT_EQ(jobs_.SaveJob("", "", "", ""), TSaveJobResult::Saved);
  list_.AppendLine(Line("KS0001", 1, 1, 1));
  ASSERT_TRUE(jobs_.LoadJob("00000001"));
  EXPECT_EQ(list_.Count(), 0);
}

TEST_F(LoadJob, AJobWhoseVehicleCannotBeOpenedChangesNothing) {
  Open(kVin, "KS2102");
  list_.AppendLine(Line("KS0001", 1, 1, 1));
  ASSERT_EQ(jobs_.SaveJob("", "", "GONE", ""), TSaveJobResult::Saved);
  // Clearing the current job makes the next SaveJob create job 00000002 instead of saving over job
  // 00000001.
  list_.CurrentJob() = {};
  ASSERT_EQ(jobs_.SaveJob("", "", "NO VIN", ""), TSaveJobResult::Saved);
  db::Table headers = top().Connections().LocalDB().table(tbl::BTCEJB1);
  // Job 1: its catalogue was removed; job 2: its VIN is in no catalogue.
  headers.updateWhere({"XC26JBNO = ?", {"00000001"}}, {{fld::XC26GPCG, "ZZ9999"}});
  headers.updateWhere({"XC26JBNO = ?", {"00000002"}}, {{fld::VIN, "   ZZ9Z    000001"}});

  // A different vehicle, an empty current job and one line of its own: the state that each failed
  // load below must leave as it is.
  Open("", "MD3101");
  list_.ClearLines();
  list_.CurrentJob() = {};
  list_.AppendLine(Line("MINE", 3, 1, 3));
  // 00000099 was never saved, so this load fails without any vehicle to open.
  for (const char* no : {"00000001", "00000002", "00000099"}) {
    EXPECT_FALSE(jobs_.LoadJob(no)) << no;
    // ASSERT stops the test before Lines()[0] would be read from an emptied list.
    ASSERT_EQ(list_.Count(), 1) << no;
    EXPECT_EQ(list_.Lines()[0].PartsNo, "MINE");
    EXPECT_EQ(list_.CurrentJob().JobNo, "") << no;
    EXPECT_EQ(top().Vehicle().Job().CatalogNo, "MD3101") << no;
  }
}

}  // namespace
}  // namespace tarvo::testing
