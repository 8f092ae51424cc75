// tarvo bridge plan: the presses of the link program over the link files, as JSON and as text,
// and its failures with the link program's messages.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "linkinstall.h"
#include "support/runcli.h"

namespace tarvo {
namespace {

// Builds one item of a format; the data defaults to empty.
TDmsItem Item(const char* kind, const char* code, const char* data = "") {
  return TDmsItem{.Kind = kind, .Code = code, .Data = data};
}

class BridgePlan : public ::testing::Test {
protected:
  void SetUp() override {
    // Format 1: ten records a press, window "PARTS ENTRY", an "ORDER" header item, four body items
    // and a trailer item.
    inst_.AddFormat("PARTS", "1", 10, "PARTS ENTRY",
                    {Item("H", "90", "ORDER"), Item("B", "20"), Item("B", "70"), Item("B", "23"), Item("B", "71"),
                     Item("T", "60", "5")});
    std::vector<std::string> lines;
    // 25 tab-separated records, so the plan needs three presses of 10, 10 and 5.
    for (int i = 1; i <= 25; ++i) lines.push_back("P" + std::to_string(i) + "\t" + std::to_string(i));
    // The link files around BRGLINK1 hold a single empty line.
    inst_.WriteLinkFile("BRGLINK0.TXT", {""});
    inst_.WriteLinkFile("BRGLINK1.TXT", lines);
    inst_.WriteLinkFile("BRGLINK2.TXT", {""});
  }
  test::LinkInstallation inst_;
};

TEST_F(BridgePlan, ThreePressesOfTenTenAndFive) {
  const test::CliOutput r = test::RunCli({"bridge", "plan", "1", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["window"].toString(), "PARTS ENTRY");
  EXPECT_EQ(o["total"].toInt(), 25);
  const QJsonArray presses = o["presses"].toArray();
  ASSERT_EQ(presses.size(), 3);
  const char* counters[] = {" 10 /  25", " 20 /  25", " 25 /  25"};
  const char* buttons[] = {"Batch Copy", "Continue", "Continue"};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject p = presses[i].toObject();
    EXPECT_EQ(p["button"].toString(), buttons[i]);
    // Only the last press carries the five remaining records.
    EXPECT_EQ(p["count"].toInt(), i < 2 ? 10 : 5);
    EXPECT_EQ(p["header"].toBool(), i == 0);
    EXPECT_EQ(p["trailer"].toBool(), i == 2);
    EXPECT_EQ(p["counter"].toString(), counters[i]);
    // The button stays enabled after the first two presses only.
    EXPECT_EQ(p["enabledAfter"].toBool(), i < 2);
  }
  const QJsonArray first = presses[0].toObject()["events"].toArray();
  // The header data comes before the first record's text in the first event, and a Tab follows.
  EXPECT_EQ(first[0].toObject()["text"].toString(), "ORDERP1");
  EXPECT_EQ(first[1].toObject()["key"].toString(), "Tab");
  const QJsonArray last = presses[2].toObject()["events"].toArray();
  EXPECT_EQ(last.last().toObject()["key"].toString(), "F5");  // SleepTime 0: no wait after it

  const test::CliOutput text = test::RunCli({"bridge", "plan", "1"});
  // The text form names each press with its record range.
  EXPECT_NE(text.out.find("Press 3 (Continue): records 21-25, trailer last\n"), std::string::npos) << text.out;
}

TEST_F(BridgePlan, FailuresSayWhatTheLinkProgramWouldSay) {
  test::CliOutput r = test::RunCli({"bridge", "plan", "9"});
  // An unknown format number fails with exit code 1 and the link program's message.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "tarvo bridge plan: Invalid startup parameter\n");
  r = test::RunCli({"bridge", "plan", "1", "--dir", (inst_.Save() / "elsewhere").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "tarvo bridge plan: Linkage file does not exist\n");
  r = test::RunCli({"bridge", "plan", "one"});
  // A number that is not numeric is a usage error, with exit code 2.
  EXPECT_EQ(r.code, 2);
}

}  // namespace
}  // namespace tarvo
