// tarvo price and tarvo supersession --tree on a small installation.
#include "fixture.h"

#include "cli/cli.h"
#include "support/env.h"
#include "support/names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <sstream>

namespace tarvo::test {
namespace {

using ::testing::HasSubstr;

// Json gives an empty object when stdout is not a JSON object.
struct Result {
  int code;
  std::string out, err;
  QJsonObject Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
};

class CliPrice : public ::testing::Test {
protected:
  void SetUp() override {
    // Tax 1 at 10 % and tax 2 at 5 %, with tax 2 taken on the subtotal plus tax 1 and two
    // significant figures, as the worked totals below rely on.
    inst_.Taxes("10", "5", "1", "2", 2);
    // Local and dealer prices: 9.99 and 9.99 for KS0001, 5 and 4.5 for KS0002.
    inst_.AddLocalPrice("KS0001", "9.99", "9.99");
    inst_.AddLocalPrice("KS0002", "5", "4.5");
    // Written after the taxes are set, so the settings file carries them.
    inst_.WriteSettings(win_.path());
  }
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  Result Price(const std::string& input, bool json = true) {
    // Each call overwrites the same input file.
    WriteFile(win_ / "input.txt", input);
    std::vector<std::string> args{"price", (win_ / "input.txt").string()};
    if (json) args.push_back("--json");
    return Run(args);
  }
  TempWinDir win_;
  // Hiseibi is "Y" here, unlike the fixture's default.
  Installation inst_{{.market = "EUR", .country = "US", .hiseibi = "Y"}};
};

TEST_F(CliPrice, LinesAndTotalsAsDecimalStrings) {
  const Result r = Price("KS00-01,3\r\n\nKS0002,2,1.005\nNOPRICE,1\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = r.Json();
  // 3 x 9.99 + 2 x 1.005 = 31.98; tax 1 3.198 -> 3.20; tax 2 5 % of 35.178 = 1.7589 -> 1.76.
  EXPECT_EQ(o["subtotal"].toString(), "31.98");
  EXPECT_EQ(o["tax1"].toString(), "3.20");
  EXPECT_EQ(o["tax2"].toString(), "1.76");
  // 31.98 + 3.20 + 1.76 = 36.94.
  EXPECT_EQ(o["total"].toString(), "36.94");
  EXPECT_EQ(o["note"].toString(), "");
  const QJsonArray lines = o["lines"].toArray();
  ASSERT_EQ(lines.size(), 3);
  const QJsonObject first = lines[0].toObject();
  EXPECT_EQ(first["partNumber"].toString(), "KS0001");
  EXPECT_EQ(first["price"].toString(), "9.99");
  // 3 x 9.99 = 29.97.
  EXPECT_EQ(first["amount"].toString(), "29.97");
  EXPECT_EQ(first["priceFrom"].toString(), "table");
  const QJsonObject second = lines[1].toObject();
  EXPECT_EQ(second["line"].toInt(), 3);
  EXPECT_EQ(second["price"].toString(), "1.005");
  // 2 x 1.005 = 2.010, shown as 2.01.
  EXPECT_EQ(second["amount"].toString(), "2.01");
  EXPECT_EQ(second["priceFrom"].toString(), "input");
  EXPECT_EQ(lines[2].toObject()["priceFrom"].toString(), "none");

  // The JSON form must give the same total; a quantity may also come as the string "2".
  const Result json =
      Price(R"([{"partNumber": "KS0001", "quantity": 3}, {"partNumber": "KS0002", "quantity": "2", "price": 1.005}])");
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(json.Json()["total"].toString(), "36.94");
  EXPECT_EQ(json.Json()["lines"].toArray()[1].toObject()["price"].toString(), "1.005");
}

struct BadInput {
  const char* name;
  const char* input;
  const char* message;
};
class CliPriceBadInput : public CliPrice, public ::testing::WithParamInterface<BadInput> {};

TEST_P(CliPriceBadInput, NamesTheLineAndFails) {
  const Result r = Price(GetParam().input);
  // Every bad input must fail with cli::kFailed, name its line or item, and print nothing on
  // stdout.
  EXPECT_EQ(r.code, cli::kFailed);
  EXPECT_THAT(r.err, HasSubstr(GetParam().message));
  EXPECT_EQ(r.out, "");
}

constexpr BadInput kBadInputs[] = {
    {"Quantity", "KS0001,1\nKS0002,two\n", "line 2: Invalid numeric input Ord Qty"},
    {"Price", "KS0001,1,9,99\n", "line 1: expected PARTNO,QTY[,PRICE]"},
    {"PriceText", "\n\nKS0001,1,abc\n", "line 3: Invalid numeric input Price"},
    {"PriceDecimals", "KS0001,1,1.23456\n", "line 1: Value of field \"Price\" is out of range"},
    {"PartNumber", "-,1\n", "line 1: Please input part number"},
    {"Fields", "KS0001\n", "line 1: expected PARTNO,QTY[,PRICE]"},
    {"JsonItem", R"([{"partNumber": "KS0001", "quantity": 1}, {"partNumber": "KS0002"}])",
     "item 2: Invalid numeric input Ord Qty"},
    {"JsonSyntax", "[\n{\"partNumber\": \"KS0001\",\n \"quantity\": }]", "line 3: "},
    // the "Add parts" dialog's rules: digits only, at most four for the quantity, no sign
    {"NegativeQuantity", "KS0001,-1\n", "line 1: Invalid numeric input Ord Qty"},
    {"LongQuantity", "KS0001,12345\n", "line 1: Value of field \"Ord Qty\" is out of range"},
    {"NegativePrice", "KS0001,1,-2.50\n", "line 1: Invalid numeric input Price"},
    {"ExponentPrice", "KS0001,1,1e2\n", "line 1: Invalid numeric input Price"},
    {"JsonHugeQuantity", R"([{"partNumber": "KS0001", "quantity": 1e300}])",
     "item 1: Value of field \"Ord Qty\" is out of range"},
    {"JsonNegativeQuantity", R"([{"partNumber": "KS0001", "quantity": -3}])",
     "item 1: Value of field \"Ord Qty\" is out of range"},
    {"JsonNegativePrice", R"([{"partNumber": "KS0001", "quantity": 1, "price": -1}])",
     "item 1: Invalid numeric input Price"},
};
// CaseName gives each instance its test name.
INSTANTIATE_TEST_SUITE_P(Cases, CliPriceBadInput, ::testing::ValuesIn(kBadInputs), CaseName);

// Input that cannot be read is a failure with the system's message, not an abort.
TEST_F(CliPrice, AFolderIsNoInput) {
  // The folder itself is passed as the input file.
  const Result r = Run({"price", win_.path().string()});
  EXPECT_EQ(r.code, cli::kFailed);
  EXPECT_THAT(r.err, HasSubstr("cannot read " + win_.path().string() + ": Is a directory"));
  EXPECT_EQ(r.out, "");
}

TEST_F(CliPrice, JapanHasNoTaxes) {
  // Env() is changed and the settings file rewritten, because the CLI reads its country from that
  // file.
  inst_.Env().Country = "JP";
  inst_.WriteSettings(win_.path());
  const Result r = Price("KS0001,3\n", false);
  ASSERT_EQ(r.code, 0) << r.err;
  // 3 x 9.99 with no tax lines.
  EXPECT_THAT(r.out, HasSubstr("Total : 29.97"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Tax1")));
}

TEST_F(CliPrice, SupersessionTree) {
  // KS0001 has step 1 to KS0002 with quantity 2, then step 2 to KS0003 with quantity 1.
  inst_.AddStep("KS0001", 1, "KS0002", "C", 2);
  inst_.AddStep("KS0001", 2, "KS0003", "C");
  const Result r = Run({"supersession", "KS0001", "--tree", "--quantity", "2", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = r.Json();
  EXPECT_EQ(o["type"].toString(), "C");
  const QJsonObject root = o["tree"].toObject();
  EXPECT_FALSE(root["newest"].toBool());
  const QJsonArray children = root["children"].toArray();
  ASSERT_EQ(children.size(), 2);
  EXPECT_EQ(children[0].toObject()["partNumber"].toString(), "KS0002");
  // The step quantity 2 times --quantity 2 gives 4.
  EXPECT_EQ(children[0].toObject()["quantity"].toInt(), 4);
  // The last step, KS0003, is the newest; the root is not.
  EXPECT_TRUE(children[1].toObject()["newest"].toBool());
  EXPECT_EQ(o["afterTransfer"].toArray().size(), 2);

  const Result text = Run({"supersession", "KS0001", "--tree"});
  ASSERT_EQ(text.code, 0) << text.err;
  // The text form marks the newest part and its order quantity.
  EXPECT_THAT(text.out, HasSubstr("<- newest, order 2"));
}

}  // namespace
}  // namespace tarvo::test
