// The linkage data of start mode "4" on a small catalogue written table by table: requests
// resolved with applicability, colours, conversions and supersession; the supersession choices
// transferred; the illustration selection; the answer file.
#include "../browse/fixture.h"
#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"
#include "viewer/core/displayforms.h"
#include "viewer/linkage/tdatahitrenkei.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::Installation;
using test::Line;
namespace fs = std::filesystem;

TLinkageRequest Req(std::int64_t n, std::string code, std::string part) {
  return {n, std::move(code), std::move(part)};
}

// "kind reqNo section dcode part qty type" of each result row.
std::vector<std::string> Rows(const TDataHitRenkei& d) {
  std::vector<std::string> out;
  for (const TRenkei& r : d.Results())
    out.push_back("[" + r.Kind + "] " + std::to_string(r.ReqNo) + " " + r.PartCode + " " + r.SecNo + " " + r.Dcode +
                  " " + r.PartsNo + " " + std::to_string(r.Num) + " " + r.SSType);
  return out;
}

class HitRenkei : public ::testing::Test {
protected:
  void SetUp() override {
    inst.Vehicle("20040301", {{"J1"}});
    inst.AddSection("011010", "F011010");
    inst.AddSection("022020", "F022020");
    inst.AddSection("033030", "F033030", {.from = "20050101"});  // not yet built: does not apply
    inst.AddSectionName("011010", "ENGINE");
    inst.AddName("EA1001", "OIL FILTER");
  }
  Installation inst;
};

TEST_F(HitRenkei, RequestsResolveIntoTheVehiclesParts) {
  // The same part in two sections; once in a section that does not apply.
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101", .qty = 2});
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101", .qty = 2});  // duplicate: one row
  inst.AddLine("022020", {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddLine("033030", {.dcode = "EA1001", .part = "BK00100101"});
  // A request shorter than nine characters matches only numbers of just that length.
  inst.AddLine("011010", {.dcode = "EA2002", .part = "XX"});
  inst.AddLine("011010", {.dcode = "EA2003", .part = "XXA"});
  // Outside the vehicle's dates: no result, so the request becomes a no-part row.
  inst.AddLine("011010", {.dcode = "EA3003", .part = "OLD0000001", .app = {.to = "20000101"}});
  // Conversion listing the catalogue number too, then supersession of the converted one.
  inst.AddLine("022020", {.dcode = "EA4004", .part = "CV00000001", .qty = 3});
  inst.AddConversion("CV00000001", "CV00000001-X", "1", "L");
  inst.AddStep("CV00000001-X", "CV00000002", "A", 2);
  inst.AddStep("CV00000002", "CV00000003", "C", 1);
  // A negative step quantity divides, rounded up.
  inst.AddLine("022020", {.dcode = "EA5005", .part = "NG00000001", .qty = 3});
  inst.AddStep("NG00000001", "NG00000002", "L", -2);

  TDataHitRenkei d(inst.Top());
  d.Resolve({Req(1, "P001", "BK0010010171"), Req(4294967297, "P002", "XX"), Req(3, "P003", "NOTHING"),
             Req(4, "P004", "OLD0000001"), Req(5, "P005", "CV00000001"), Req(6, "P006", "NG00000001")});
  EXPECT_EQ(Rows(d), (std::vector<std::string>{
                         "[ ] 1 P001 011010 EA1001 BK00100101 2 ",
                         "[ ] 1 P001 022020 EA1001 BK00100101 1 ",
                         "[ ] 4294967297 P002 011010 EA2002 XX 1 ",
                         "[E] 3 P003    0 ",
                         "[E] 4 P004    0 ",
                         "[ ] 5 P005 022020 EA4004 CV00000001 3 ",
                         // CV00000001-X -> CV00000002 (2 each); CV00000002's own row is a "C"
                         "[ ] 5 P005 022020 EA4004 CV00000002 6 C",
                         "[ ] 6 P006 022020 EA5005 NG00000002 2 L",
                     }));
  EXPECT_EQ(d.Results()[0].SecName, "ENGINE");
  EXPECT_EQ(d.Results()[0].PartsName, "OIL FILTER");
  EXPECT_EQ(d.Results()[1].SecName, "");
  // One per request and applicable section and D-code; "E" for the request that matched nothing.
  EXPECT_EQ(d.Candidates().size(), 7u);
  EXPECT_EQ(d.Candidates()[3].Kind, "E");

  // The screen starts with the row of each request that found exactly one part ticked.
  d.TickSingleRows();
  std::vector<bool> ticked;
  for (const TRenkei& r : d.Results()) ticked.push_back(r.Checked);
  EXPECT_EQ(ticked, (std::vector<bool>{false, false, true, false, false, false, false, true}));
}

TEST_F(HitRenkei, AColourPartTakesTheSuffixOfTheVehiclesColour) {
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101", .colourFlag = "1"});
  inst.AddColour("011010", "EA1001", "BK00100101", "71", "00000000", "99999999", "A3F");  // the exterior colour
  inst.AddColour("011010", "EA1001", "BK00100101", "72", "00000000", "99999999", "B99");
  inst.AddColour("011010", "EA1001", "BK00100101", "73", "00000000", "99999999", "K11", "1");  // interior
  TDataHitRenkei d(inst.Top());
  d.Resolve({Req(1, "P001", "BK00100101")});
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"[ ] 1 P001 011010 EA1001 BK0010010171 1 ",
                                               "[ ] 1 P001 011010 EA1001 BK0010010173 1 "}));

  // Without a line-off date no colour can be told: no row, the request has no part.
  inst.Top().Vehicle().Job().LineOffDate.clear();
  d.Resolve({Req(1, "P001", "BK00100101")});
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"[E] 1 P001    0 "}));
}

TEST_F(HitRenkei, ChoicesTransferTheirNumbersWhole) {
  inst.AddLine("011010", {.dcode = "EA1001", .part = "P1"});
  inst.AddStep("P1", "912345678901", "C", 1, "0", 1);  // 12 characters starting with "9"
  inst.AddStep("P1", "Q1", "CG", 1, "0", 2);
  inst.AddStep("Q1", "Q2", "A", 4);
  inst.AddStep("912345678901", "X", "CG", 1, "1");  // not to be superseded
  inst.AddType("C", "CHANGED", "");
  inst.AddLocalPrice("912345678901", "150");
  TDataHitRenkei d(inst.Top());
  d.Resolve({Req(1, "P001", "P1"), Req(2, "P002", "NONE")});
  ASSERT_EQ(d.Results().size(), 2u);
  EXPECT_EQ(d.Results()[0].SSType, "C");

  std::vector<TLinkageChoice> choices = d.ListChoices(0);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].OldCaption, PartNumberDisplay("P1"));
  EXPECT_EQ(choices[1].OldCaption, "");
  EXPECT_EQ(choices[0].SeqNo, "01");
  EXPECT_EQ(choices[1].SeqNo, "02");
  EXPECT_EQ(choices[0].Newest, "912345678901");
  EXPECT_EQ(choices[0].Cause, "CHANGED");
  EXPECT_EQ(choices[1].Newest, "Q2");
  EXPECT_EQ(choices[1].Ratio, 4);
  EXPECT_TRUE(d.ListChoices(1).empty());  // a no-part row

  d.TransferChoices(0, choices);  // nothing ticked: nothing changes
  EXPECT_EQ(d.Results()[0].PartsNo, "P1");
  choices[0].Checked = choices[1].Checked = true;
  d.TransferChoices(0, choices);
  ASSERT_EQ(d.Results().size(), 3u);
  EXPECT_EQ(d.Results()[0].PartsNo, "912345678901");
  EXPECT_EQ(d.Results()[0].SSType, "CG");
  EXPECT_EQ(d.Results()[0].Price, Money::parse("150").value());
  EXPECT_EQ(d.Results()[1].Kind, "");
  EXPECT_EQ(d.Results()[1].PartsNo, "Q2");
  EXPECT_EQ(d.Results()[1].ReqNo, 1);
  EXPECT_EQ(d.Results()[1].SecNo, "011010");
  EXPECT_EQ(d.Results()[2].Kind, "E");

  // The answer keeps the 12-character number whole.
  test::ScratchDir dir("hitrenkei");
  test::ScopedEnv temp("TEMP", dir.path().string());
  d.SetChecked(0, true);
  std::string error;
  ASSERT_TRUE(d.WriteAnswer(&error)) << error;
  const std::string answer = test::ReadFile(dir.path() / kLinkageAnswerFile);
  EXPECT_EQ(answer.substr(0, 27), " 0000000001P001912345678901");
  EXPECT_NE(answer.find("E0000000002P002E001"), std::string::npos);
  EXPECT_EQ(answer.find("E002"), std::string::npos);
}

TEST_F(HitRenkei, TheIllustrationSelectionTicksTheRowOfTheRequestLookedAt) {
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddLine("022020", {.dcode = "EA1001", .part = "BK00100101"});
  TDataHitRenkei d(inst.Top());
  d.Resolve({Req(1, "P001", "BK00100101"), Req(2, "P002", "BK00100101")});
  ASSERT_EQ(d.Results().size(), 4u);
  d.SetIllustrationRequest(2);
  EXPECT_FALSE(d.TakeIllustrationSelection("011010", "EA9999", 1, "BK00100101", "BK00100101"));
  EXPECT_TRUE(d.TakeIllustrationSelection("022020", "EA1001", 70000, "BK00100101", "BK0010010199"));
  EXPECT_FALSE(d.Results()[1].Checked);
  EXPECT_TRUE(d.Results()[3].Checked);
  EXPECT_EQ(d.Results()[3].PartsNo, "BK0010010199");
  EXPECT_EQ(d.Results()[3].Num, 32767);  // kept within the field
}

TEST_F(HitRenkei, AMissingOrMalformedRequestFileFailsAndAnUnknownVehicleAnswersE001) {
  test::ScratchDir dir("hitrenkei_bad");
  test::ScopedEnv temp("TEMP", dir.path().string());
  TDataHitRenkei d(inst.Top());
  std::string error;
  EXPECT_FALSE(d.ReadRequests(&error));
  EXPECT_FALSE(error.empty());
  test::WriteFile(dir.path() / kLinkageRequestFile, "00000000X1P001PART\r\n");
  EXPECT_FALSE(d.ReadRequests(&error));
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101"});
  test::WriteFile(dir.path() / kLinkageRequestFile, "0000000001P001BK00100101\r\n\r\n0000000002P002XX\r\n");
  ASSERT_TRUE(d.ReadRequests(&error)) << error;
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"[ ] 1 P001 011010 EA1001 BK00100101 1 "}));

  // A VIN that cannot be resolved: OK answers "E001" for every request, never an empty file.
  test::WriteFile(dir.path() / kLinkageRequestFile, "0000000001P001BK00100101\r\n0000000002P002XX\r\n");
  ASSERT_TRUE(d.WriteAnswerWithoutVehicle(&error)) << error;
  const std::string answer = test::ReadFile(dir.path() / kLinkageAnswerFile);
  EXPECT_EQ(answer.substr(0, 19), "E0000000001P001E001");
  EXPECT_NE(answer.find("\r\nE0000000002P002E001"), std::string::npos);
  fs::remove(dir.path() / kLinkageAnswerFile);
  fs::remove(dir.path() / kLinkageRequestFile);
  EXPECT_FALSE(d.WriteAnswerWithoutVehicle(&error));
  EXPECT_FALSE(fs::exists(dir.path() / kLinkageAnswerFile));
}

}  // namespace
}  // namespace tarvo
