// Taxes and totals: the rounding of tax amounts in every mode, the totals per country, and the tax
// settings of the menu-pricing program.
#include "fixture.h"

#include "support/env.h"
#include "support/names.h"
#include "viewer/partslist/menupricing.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

// Turns decimal text into Money through Money::parse, so every case below states its amounts as
// exact decimals and never as floating-point numbers.
Money M(const char* text) { return Money::parse(text).value(); }

// One row of the rounding table: name names the test instance through CaseName, rounding is the
// mode as text, figures is how many decimals are kept (-1 means tens), and amount and expected are
// decimal texts.
struct RoundCase {
  const char* name;
  const char* rounding;
  int figures;
  const char* amount;
  const char* expected;
};
class RoundTaxCase : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTaxCase, ExactOnDecimals) {
  const RoundCase& c = GetParam();
  // Money is compared exactly, so a result one unit off in the last kept figure fails; the input
  // amount is streamed into the failure message.
  EXPECT_EQ(RoundTax(M(c.amount), c.rounding, c.figures), M(c.expected)) << c.amount;
}

// Worked edges of mode "1" at 0 figures: 0.9996 lies 0.0004 below 1 and rounds to 1, 0.9994 lies
// 0.0006 below and falls to 0, and 1.9995 lies exactly 0.0005 below 2 and gives 2, so the
// tolerance bound itself is included. TensUp keeps -1 figures: 11 goes up to 20.
constexpr RoundCase kRoundCases[] = {
    // "0": up
    {"Up0Cent", "0", 0, "0.01", "1"},
    {"Up0Whole", "0", 0, "2", "2"},
    {"Up0Negative", "0", 0, "-1.5", "-1"},
    {"Up2Exact", "0", 2, "1.10", "1.10"},  // binary floating point would give 1.11
    {"Up2", "0", 2, "2.997", "3.00"},
    {"Up2Tenth", "0", 2, "0.0001", "0.01"},
    // "1": down, with a tolerance of 0.0005 in units of the last figure kept
    {"Down0Tolerance", "1", 0, "0.9996", "1"},
    {"Down0BelowTolerance", "1", 0, "0.9994", "0"},
    {"Down0EdgeOfTolerance", "1", 0, "1.9995", "2"},
    {"Down0", "1", 0, "5.75", "5"},
    {"Down2", "1", 2, "1.2399", "1.23"},
    {"Down2Exact", "1", 2, "1.10", "1.10"},
    // "2": to nearest, halves away from zero
    {"Nearest0Half", "2", 0, "2.5", "3"},
    {"Nearest0NegativeHalf", "2", 0, "-2.5", "-3"},
    {"Nearest0Below", "2", 0, "2.4999", "2"},
    {"Nearest2Example", "2", 2, "2.997", "3.00"},
    {"Nearest2ExampleTax2", "2", 2, "1.6484", "1.65"},
    {"Nearest2Half", "2", 2, "1.645", "1.65"},
    {"Nearest2Below", "2", 2, "1.6449", "1.64"},
    // any other number: unchanged; four or more figures: nothing to round
    {"OtherMode", "3", 2, "1.2345", "1.2345"},
    {"NegativeMode", "-1", 0, "1.2345", "1.2345"},
    {"FourFigures", "0", 4, "1.2345", "1.2345"},
    {"TensUp", "0", -1, "11", "20"},
};
// One test per row of kRoundCases.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTaxCase, ::testing::ValuesIn(kRoundCases), CaseName);

// The mode text is read as a number, and text that is not one, including the empty text, throws
// instead of falling into the unchanged branch.
TEST(RoundTax, ModeThatIsNoNumberIsAConversionError) {
  EXPECT_THROW(RoundTax(M("1"), "x", 2), TConversionError);
  EXPECT_THROW(RoundTax(M("1"), "", 2), TConversionError);
  // " 2" is mode 2 at 0 figures, so 1.5 goes to nearest with its half away from zero: 2.
  EXPECT_EQ(RoundTax(M("1.5"), " 2", 0), M("2")) << "blanks around a number are allowed";
}

// One country setup with its expected totals: empty tax1 or tax2 turns that tax off, onTax1 "1"
// charges tax 2 on subtotal plus tax 1 and "0" on the subtotal alone, and the last four texts are
// the expected Money values.
struct TotalsCase {
  const char* name;
  const char* country;
  const char* tax1;  // empty: tax 1 off
  const char* tax2;
  const char* onTax1;
  const char* rounding;
  int figures;
  const char* subtotal;
  const char* tax1Amount;
  const char* tax2Amount;
  const char* total;
};
class Totals : public ::testing::TestWithParam<TotalsCase> {};

// Lines 3 x 9.99 and 2 x 0.005 (a price of more decimals than the currency shows).
TEST_P(Totals, PerCountry) {
  const TotalsCase& c = GetParam();
  // The country decides whether tax is charged; Taxes then sets both rates, the tax-2 base, the
  // rounding mode and the figures kept.
  Installation inst({.market = "EUR", .country = c.country});
  inst.Taxes(c.tax1, c.tax2, c.onTax1, c.rounding, c.figures);
  TDataPartsList list(inst.Top());
  list.AddManualLine("KS0001", "", "", "", M("9.99"), 3);
  // PartExample keeps only 3 x 9.99 = 29.97; every other row adds 2 x 0.005 = 0.01, giving 29.98.
  if (std::string(c.name) != "PartExample") list.AddManualLine("KS0002", "", "", "", M("0.005"), 2);
  const TTotals t = list.ComputeTotals();
  // Only JP is expected untaxed; its row has rates 10 and 5 and still gives zero taxes.
  EXPECT_EQ(t.Taxed, std::string(c.country) != "JP");
  EXPECT_EQ(t.Subtotal, M(c.subtotal));
  EXPECT_EQ(t.Tax1, M(c.tax1Amount));
  EXPECT_EQ(t.Tax2, M(c.tax2Amount));
  EXPECT_EQ(t.Total, M(c.total));
}

// PartExample traced: tax 1 is 10 % of 29.97 = 2.997, to nearest 3.00; tax 2 is 5 % of 29.97 +
// 3.00 = 1.6485, giving 1.65; total 34.62. Tax1Only: 20 % of 29.98 = 5.996, up at 0 figures gives
// 6. Tax2Only: 8.1 % of 29.98 = 2.42838, down gives 2.42.
constexpr TotalsCase kTotalsCases[] = {
    // US, Tax1 10 %, Tax2 5 % on Tax1, to nearest at two figures: 3 x 9.99.
    {"PartExample", "US", "10", "5", "1", "2", 2, "29.97", "3.00", "1.65", "34.62"},
    // Tax 2 on the subtotal alone: 0.05 x 29.98 = 1.499 -> 1.50.
    {"Tax2OnSubtotal", "US", "10", "5", "0", "2", 2, "29.98", "3.00", "1.50", "34.48"},
    {"Tax1Only", "GB", "20", "", "0", "0", 0, "29.98", "6", "0", "35.98"},
    {"Tax2Only", "GB", "", "8.1", "1", "1", 2, "29.98", "0", "2.42", "32.40"},
    {"NoTax", "GB", "", "", "0", "0", 2, "29.98", "0", "0", "29.98"},
    {"JapanNoTax", "JP", "10", "5", "1", "2", 2, "29.98", "0", "0", "29.98"},
};
// One test per row of kTotalsCases.
INSTANTIATE_TEST_SUITE_P(Cases, Totals, ::testing::ValuesIn(kTotalsCases), CaseName);

// ---- menu pricing -----------------------------------------------------------------------------

class MenuPricing : public ::testing::Test {
protected:
  void SetUp() override {
    // Installation values that the menu-pricing table either replaces or, when it cannot be read,
    // leaves in place: 10 %, 5 % on tax 1, to nearest, two figures.
    inst_.Taxes("10", "5", "1", "2", 2);
    // The ini file points LocalPath at the "mp" folder, where Settings puts the table.
    WriteFile(win_ / kMenuPricingIni, "[Path]\nLocalPath=" + (win_ / "mp").string() + "\n");
    std::filesystem::create_directories(win_ / "mp");
  }
  // Creates the table in the "mp" folder and appends one name/value row per pair; a name not
  // passed has no row at all.
  void Settings(const std::vector<std::pair<std::string, std::string>>& rows) {
    db::createTableFile(win_ / "mp", MenuPricingTableDef());
    db::Database d("MP", db::Access::ReadWrite);
    d.setPath(win_ / "mp");
    for (const auto& [name, value] : rows)
      d.table(kMenuPricingTable).append({{kMenuPricingName, name}, {kMenuPricingValue, value}});
  }
  TempWinDir win_;
  Installation inst_{{.market = "EUR", .country = "US"}};
};

TEST_F(MenuPricing, PartsRatesApplyWhenTheTaxFlagsAreOff) {
  // Tax1Flag is 0 but Tax1PartsFlag is 1, so tax 1 is expected on at the Tax1Parts rate 8.5, not
  // the 99 of Tax1; Tax2Flag is 1, so tax 2 takes Tax2 (2) and not Tax2Parts (77).
  Settings({{"Tax1Flag", "0"},
            {"Tax1PartsFlag", "1"},
            {"Tax1Parts", "8.5"},
            {"Tax1", "99"},
            {"Tax2Flag", "1"},
            {"Tax2", "2"},
            {"Tax2PartsFlag", "1"},
            {"Tax2Parts", "77"},
            {"Rounding", "0"},
            {"SignificantFigure", "1"}});
  TDataPartsList list(inst_.Top());
  list.LoadTaxSettings();
  const TTaxSettings t = list.TaxSettings();
  EXPECT_EQ(t.Tax1Flag, "1");
  EXPECT_EQ(t.Tax1Rate.toString(), "8.5");
  EXPECT_EQ(t.Tax2Flag, "1");
  EXPECT_EQ(t.Tax2Rate.toString(), "2");
  EXPECT_EQ(t.Tax2onTax1, "0") << "a missing name gives its default";
  EXPECT_EQ(t.Rounding, "0");
  EXPECT_EQ(t.SignificantFigure, 1);
  EXPECT_EQ(inst_.Env().Tax1Rate, 8.5f) << "the settings object shows the values";
  EXPECT_EQ(inst_.Env().Tax2onTax1, "0");
  // 10 x 9.99 = 99.90: tax 1 8.4915 -> 8.5, tax 2 1.998 -> 2.0 (up at one figure).
  list.AddManualLine("KS0001", "", "", "", M("9.99"), 10);
  const TTotals totals = list.ComputeTotals();
  EXPECT_EQ(totals.Tax1, M("8.5"));
  EXPECT_EQ(totals.Tax2, M("2"));
  // 99.90 + 8.5 + 2 = 110.4; Tax2onTax1 is "0", so tax 2 is 2 % of 99.90 alone.
  EXPECT_EQ(totals.Total, M("110.4"));
}

TEST_F(MenuPricing, NoFlagsSwitchTheTaxesOff) {
  // With no flag rows at all, both taxes are expected to end "0", replacing the fixture's taxes.
  Settings({{"SignificantFigure", "0"}});
  TDataPartsList list(inst_.Top());
  list.LoadTaxSettings();
  EXPECT_EQ(list.TaxSettings().Tax1Flag, "0");
  EXPECT_EQ(list.TaxSettings().Tax2Flag, "0");
}

// The rate must stay at 10 when the folder has no table, and also when the table exists but the
// ini file that names the folder is gone.
TEST_F(MenuPricing, MissingTableOrFileChangesNothing) {
  TDataPartsList list(inst_.Top());
  list.LoadTaxSettings();  // the folder has no table
  EXPECT_EQ(list.TaxSettings().Tax1Rate.toString(), "10");
  EXPECT_EQ(list.TaxSettings().Rounding, "2");
  std::filesystem::remove(win_ / kMenuPricingIni);
  Settings({{"Tax1Flag", "1"}, {"Tax1", "3"}});
  list.LoadTaxSettings();
  EXPECT_EQ(list.TaxSettings().Tax1Rate.toString(), "10");
}

TEST_F(MenuPricing, ValueThatIsNoNumberIsAConversionErrorAndChangesNothing) {
  Settings({{"Tax1Flag", "1"}, {"Tax1", "ten"}});
  TDataPartsList list(inst_.Top());
  // The test expects the throw to leave the fixture's 10 % in place rather than a partly loaded
  // setting.
  EXPECT_THROW(list.LoadTaxSettings(), TConversionError);
  EXPECT_EQ(list.TaxSettings().Tax1Rate.toString(), "10");
}

}  // namespace
}  // namespace tarvo::test
