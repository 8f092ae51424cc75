/*
 * Tests the settings logic without the dialog. Lists are read from the two install files, the
 * stored settings are shown as a form, the form is checked, and it is stored. Each test follows
 * the same order: Load() builds the env from the settings file, TDataSetting wraps that env,
 * LoadLists() reads the country and language files, and then ShowSettings() or Ok(form) runs. Ok
 * applies its checks in a fixed order, and only the first failure is shown; on failure nothing is
 * written. On success it writes only the dialog's keys, leaves keys other programs wrote in place,
 * and updates the env. The free parsers ParseTaxRate and ParseSignificantFigure are also covered.
 */
#include "viewer/datasetup/tdatasetting.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/files.h"
#include "support/names.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"
#include "settingfixture.h"

namespace tarvo {
namespace {

using test::ScopedScript;
using test::SettingsFile;

// Every "Section/Key" of a settings file with its value, as the file holds it.
std::map<std::string, std::string> FileKeys(const std::filesystem::path& file) {
  // Keys are "Section/Key" strings. Lines before any section header get "/Key", and a repeated key
  // keeps its last value. For example, "[Tax]\r\nTax1Rate=17.5" gives "Tax/Tax1Rate" with "17.5".
  std::map<std::string, std::string> keys;
  std::string section;
  std::string text = test::ReadFile(file);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    // A last line with no newline still counts; setting at past the end below then ends the loop.
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(at, nl - at);
    at = nl + 1;
    // The '\r' is dropped so files written with CRLF compare the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[') && line.ends_with(']')) {
      section = line.substr(1, line.size() - 2);
    } else if (const auto eq = line.find('='); eq != std::string::npos) {
      // The split is at the first '=', so a value may itself contain '='.
      keys[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return keys;
}

// The settings of an installation with the two list files.
class Setting : public test::SettingFixture {
protected:
  // A form that passes every check outside Japan.
  static TSettingForm Filled() {
    // Tax2 is unticked with a junk rate, to show that an unticked rate is never checked. The
    // ticked Renkei box with no kind is stored as "DMS" outside the home market.
    return {.Country = "GB",
            .Language1 = "1",
            .Language2 = "2",
            .Tax1 = true,
            .Tax1Rate = "17.5",
            .Tax2 = false,
            .Tax2Rate = "junk",
            .Tax2onTax1 = true,
            .Rounding = 2,
            .SignificantFigure = "2",
            .Renkei = true,
            .Hiseibi = false};
  }
};

// ---------------------------------------------------------------- checks

struct CheckCase {
  const char* name;
  void (*change)(TSettingForm&);
  // The test expects Ok to return false and show exactly this text; for nullptr it expects true
  // and no message.
  const char* message;  // nullptr: the form passes
};

// Cases that break two fields at once show the check order: Country, First Language, Secondary
// Language, Tax1, Tax2, Significant Figure. A country or language must also be in the loaded lists
// ("XX", "9"). The Tax1 rate accepts 100 but not 100.5, a minus sign or an exponent. In Japan, the
// tax and figure fields are not checked at all, but the languages still are.
const CheckCase kCheckCases[] = {
    {"Filled", [](TSettingForm&) {}, nullptr},
    {"NothingChosen", [](TSettingForm& f) { f = {}; }, "Please input Country."},
    {"NoCountry", [](TSettingForm& f) { f.Country.clear(); }, "Please input Country."},
    {"CountryNotInList", [](TSettingForm& f) { f.Country = "XX"; }, "Please input Country."},
    {"NoCountryNorLanguages",
     [](TSettingForm& f) {
       f.Country.clear();
       f.Language1.clear();
       f.Language2.clear();
     },
     "Please input Country."},
    {"NoFirstLanguage", [](TSettingForm& f) { f.Language1.clear(); }, "Please input First Language."},
    {"NoLanguage",
     [](TSettingForm& f) {
       f.Language1.clear();
       f.Language2.clear();
     },
     "Please input First Language."},
    {"FirstLanguageNotInList", [](TSettingForm& f) { f.Language1 = "9"; }, "Please input First Language."},
    {"NoSecondLanguage", [](TSettingForm& f) { f.Language2.clear(); }, "Please input Secondary Language."},
    {"NoSecondLanguageAndBadTax",
     [](TSettingForm& f) {
       f.Language2.clear();
       f.Tax1Rate = "abc";
     },
     "Please input Secondary Language."},
    {"Tax1NotANumber", [](TSettingForm& f) { f.Tax1Rate = "abc"; }, "Please input Tax1."},
    {"Tax1Empty", [](TSettingForm& f) { f.Tax1Rate.clear(); }, "Please input Tax1."},
    {"Tax1Over100", [](TSettingForm& f) { f.Tax1Rate = "100.5"; }, "Please input Tax1."},
    {"Tax1Negative", [](TSettingForm& f) { f.Tax1Rate = "-1"; }, "Please input Tax1."},
    {"Tax1Exponent", [](TSettingForm& f) { f.Tax1Rate = "1e1"; }, "Please input Tax1."},
    {"Tax1Is100", [](TSettingForm& f) { f.Tax1Rate = "100"; }, nullptr},
    {"Tax1UntickedJunk",
     [](TSettingForm& f) {
       f.Tax1 = false;
       f.Tax1Rate = "abc";
     },
     nullptr},
    {"Tax2NotANumber",
     [](TSettingForm& f) {
       f.Tax2 = true;
       f.Tax2Rate = "x";
     },
     "Please input Tax2."},
    {"BothTaxesBad",
     [](TSettingForm& f) {
       f.Tax1Rate = "x";
       f.Tax2 = true;
       f.Tax2Rate = "y";
     },
     "Please input Tax1."},
    {"Tax2AndFigureBad",
     [](TSettingForm& f) {
       f.Tax2 = true;
       f.Tax2Rate = "y";
       f.SignificantFigure = "z";
     },
     "Please input Tax2."},
    {"FigureTwoDigits", [](TSettingForm& f) { f.SignificantFigure = "10"; }, "Please input Significant Figure."},
    {"FigureEmpty", [](TSettingForm& f) { f.SignificantFigure.clear(); }, "Please input Significant Figure."},
    {"FigureNegative", [](TSettingForm& f) { f.SignificantFigure = "-1"; }, "Please input Significant Figure."},
    {"JapanJunkInTaxFields",
     [](TSettingForm& f) {
       f.Country = "JP";
       f.Tax1Rate = "abc";
       f.Tax2 = true;
       f.Tax2Rate = "1,2,3";
       f.SignificantFigure = "xy";
     },
     nullptr},
    {"JapanNoSecondLanguage",
     [](TSettingForm& f) {
       f.Country = "JP";
       f.Language2.clear();
     },
     "Please input Secondary Language."},
};

class SettingCheck : public Setting, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SettingCheck, FirstFailingCheckIsShown) {
  TAppEnv env = Load();
  TDataSetting data(env);
  // The lists must be loaded first. Otherwise the "not in list" cases, and even the filled form,
  // would fail the country check.
  ASSERT_TRUE(data.LoadLists());
  TSettingForm form = Filled();
  GetParam().change(form);
  // The snapshot is taken just before Ok, so a failed check can be proven to store nothing.
  const std::string before = test::ReadFile(Ini());

  const bool ok = data.Ok(form);

  EXPECT_EQ(ok, GetParam().message == nullptr);
  if (GetParam().message)
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{GetParam().message});
  else
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{});
  if (!ok) EXPECT_EQ(test::ReadFile(Ini()), before) << "a failed check stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingCheck, ::testing::ValuesIn(kCheckCases), test::CaseName);

// A rate of nullopt means ParseTaxRate rejects the text. decimalPoint stands for the locale's
// separator, passed in explicitly.
struct RateCase {
  const char* name;
  const char* text;
  char decimalPoint;
  std::optional<float> rate;
};

// Blanks around the number are ignored, and a point is accepted in any locale. A comma is accepted
// only when the decimal point is ','. One separator at most is allowed, with no sign, exponent or
// "inf". The value must lie between 0 and 100 inclusive. Empty text and a lone point fail. For
// example, "8,1" gives 8.1 with ',' but nullopt with '.'.
const RateCase kRateCases[] = {
    {"Integer", "10", '.', 10.0f},
    {"Point", "8.1", '.', 8.1f},
    {"Blanks", " 5.5 ", '.', 5.5f},
    {"LeadingPoint", ".5", '.', 0.5f},
    {"TrailingPoint", "7.", '.', 7.0f},
    {"Zero", "0", '.', 0.0f},
    {"Hundred", "100", '.', 100.0f},
    {"HundredPointZero", "100.0", '.', 100.0f},
    {"OverHundred", "100.01", '.', std::nullopt},
    {"PointInCommaLocale", "8.1", ',', 8.1f},
    {"CommaInCommaLocale", "8,1", ',', 8.1f},
    {"CommaInPointLocale", "8,1", '.', std::nullopt},
    {"TwoSeparators", "1.2.3", '.', std::nullopt},
    {"PointAndComma", "1.2,3", ',', std::nullopt},
    {"Sign", "+5", '.', std::nullopt},
    {"Minus", "-5", '.', std::nullopt},
    {"Exponent", "1e2", '.', std::nullopt},
    {"Letters", "abc", '.', std::nullopt},
    {"OnlyPoint", ".", '.', std::nullopt},
    {"Empty", "", '.', std::nullopt},
    {"Infinity", "inf", '.', std::nullopt},
};

class TaxRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(TaxRate, Reads) { EXPECT_EQ(ParseTaxRate(GetParam().text, GetParam().decimalPoint), GetParam().rate); }

INSTANTIATE_TEST_SUITE_P(Cases, TaxRate, ::testing::ValuesIn(kRateCases), test::CaseName);

TEST(TaxRateLocale, CommaOnlyWhereTheLocaleWritesOne) {
  // A default-built QLocale is a copy of the current default, so it can be restored at the end.
  // EXPECT failures do not return early, so the restore always runs.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The one-argument form takes its decimal point from the default locale: German writes ',' and
  // US English does not.
  EXPECT_EQ(ParseTaxRate("8,5"), 8.5f);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(ParseTaxRate("8,5"), std::nullopt);
  EXPECT_EQ(ParseTaxRate("8.5"), 8.5f);
  QLocale::setDefault(before);
}

TEST(SignificantFigure, OneDigit) {
  EXPECT_EQ(ParseSignificantFigure("0"), 0);
  EXPECT_EQ(ParseSignificantFigure(" 3 "), 3);
  // Only one digit 0–9, with surrounding blanks allowed. An empty string, two digits, a sign or a
  // trailing point are all rejected.
  for (const char* bad : {"", "12", "-1", "x", "1.", "+1"}) EXPECT_EQ(ParseSignificantFigure(bad), std::nullopt) << bad;
}

// ---------------------------------------------------------------- storing

TEST_F(Setting, FilledFormWritesOnlyTheDialogsKeys) {
  // A stored "0" makes the "2" that OK writes a visible change.
  ini_.Set("Tax", "SignificantFigure", "0");
  TAppEnv env = Load();
  // Every key in the file is snapshotted. The expectation below is this snapshot with the twelve
  // dialog keys replaced, so any other key added, removed or changed fails the test.
  const auto before = FileKeys(Ini());
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());

  ASSERT_TRUE(data.Ok(Filled()));

  std::map<std::string, std::string> expected = before;
  for (const auto& [key, value] : std::map<std::string, std::string>{{"Option/Renkei", "DMS"},
                                                                     {"Option/Hiseibi", "N"},
                                                                     {"Locale/Country", "GB"},
                                                                     {"Locale/Language1", "1"},
                                                                     {"Locale/Language2", "2"},
                                                                     {"Tax/Tax1Flag", "1"},
                                                                     {"Tax/Tax1Rate", "17.5"},
                                                                     {"Tax/Tax2Flag", "0"},
                                                                     {"Tax/Tax2Rate", "0"},
                                                                     {"Tax/Tax2onTax1", "1"},
                                                                     {"Tax/Rounding", "2"},
                                                                     {"Tax/SignificantFigure", "2"}})
    expected[key] = value;
  EXPECT_EQ(FileKeys(Ini()), expected);
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{});
  // The settings object holds the same at once.
  EXPECT_EQ(env.Country, "GB");
  EXPECT_EQ(env.Tax1Rate, 17.5f);
  EXPECT_EQ(env.SignificantFigure, 2);
  // EditedKeys is compared as an ordered list, so reordering the written keys is caught too.
  EXPECT_EQ(
      std::vector<std::string_view>(TDataSetting::EditedKeys().begin(), TDataSetting::EditedKeys().end()),
      (std::vector<std::string_view>{"Renkei", "Hiseibi", "Country", "Language1", "Language2", "Tax1Flag", "Tax1Rate",
                                     "Tax2Flag", "Tax2Rate", "Tax2onTax1", "Rounding", "SignificantFigure"}));
}

TEST_F(Setting, KeysAnotherProgramWroteAfterStartSurviveOk) {
  // These keys come from the file at start-up. The other program then rewrites them after this env
  // has loaded, and OK must not bring back the old values.
  ini_.Set("ExecEnv", "BkupDir", "/old/backup");
  ini_.Set("ExecEnv", "DataPath1", "A1,/cd/a1");
  ini_.Set("Option", "PaperSize", "9");
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  const TSettingForm form = data.ShowSettings();

  // The maintenance program stores its set-up meanwhile.
  TAppEnv maint(AppProgram::Maint, Ini());
  maint.BkupDir = "/new/backup";
  maint.PaperSize = 11;
  maint.DataPaths.push_back({"B1", "/cd/b1"});
  ASSERT_TRUE(maint.SaveSettings());

  TSettingForm changed = form;
  changed.Country = "DE";
  changed.Language1 = "1";
  changed.Language2 = "1";
  changed.SignificantFigure = "0";
  ASSERT_TRUE(data.Ok(changed));

  // The checks read the file, not env: Ok keeps what the file holds for keys outside the dialog.
  const auto keys = FileKeys(Ini());
  EXPECT_EQ(keys.at("ExecEnv/BkupDir"), "/new/backup");
  EXPECT_EQ(keys.at("Option/PaperSize"), "11");
  EXPECT_EQ(keys.at("ExecEnv/DataPath2"), "B1,/cd/b1");
  EXPECT_EQ(keys.at("Locale/Country"), "DE");
}

TEST_F(Setting, JapanWithJunkInTaxFieldsStoresTaxesOffAndKeepsTheFigure) {
  ini_.Set("Locale", "SIMUKE", "TJB");
  ini_.Set("Locale", "Country", "JP");
  ini_.Set("Tax", "Tax1Flag", "1");
  ini_.Set("Tax", "Tax1Rate", "10");
  ini_.Set("Tax", "Tax2onTax1", "1");
  ini_.Set("Tax", "SignificantFigure", "3");
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  // The form comes from the stored settings, so Country is JP and the tax panel is reported
  // hidden.
  TSettingForm form = data.ShowSettings();
  EXPECT_FALSE(form.TaxPanelShown());
  form.Language1 = "2";
  form.Language2 = "1";
  form.Tax1 = true;
  form.Tax1Rate = "abc";
  form.Tax2 = true;
  form.Tax2Rate = "12%";
  form.Tax2onTax1 = true;
  form.SignificantFigure = "x";

  ASSERT_TRUE(data.Ok(form));

  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{});
  const auto keys = FileKeys(Ini());
  // In Japan the taxes are stored as off with rate "0" whatever the form holds. A figure that is
  // not a digit leaves the stored "3" in place.
  for (const auto& [key, value] : std::map<std::string, std::string>{{"Tax/Tax1Flag", "0"},
                                                                     {"Tax/Tax1Rate", "0"},
                                                                     {"Tax/Tax2Flag", "0"},
                                                                     {"Tax/Tax2Rate", "0"},
                                                                     {"Tax/Tax2onTax1", "0"},
                                                                     {"Tax/SignificantFigure", "3"}})
    EXPECT_EQ(keys.at(key), value) << key;
  EXPECT_EQ(env.SignificantFigure, 3);

  // A digit in the figure's field is stored in Japan too.
  form.SignificantFigure = "1";
  ASSERT_TRUE(data.Ok(form));
  EXPECT_EQ(FileKeys(Ini()).at("Tax/SignificantFigure"), "1");
}

TEST_F(Setting, RateWithLocaleCommaIsStoredWithPoint) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  TSettingForm form = Filled();
  form.Tax1Rate = "7,25";
  // The German default makes "7,25" a valid rate, and Ok writes it with '.'.
  EXPECT_TRUE(data.Ok(form));
  QLocale::setDefault(before);
  EXPECT_EQ(FileKeys(Ini()).at("Tax/Tax1Rate"), "7.25");
}

// market is the SIMUKE key, stored is the Renkei value before OK, and box and kind are the form's
// Renkei fields.
struct RenkeiCase {
  const char* name;
  const char* market;
  const char* stored;  // Renkei before
  bool box;
  const char* kind;
  const char* expected;
};

// Outside the home market, a ticked box is stored as DMS and an unticked one as SGL. In the home
// market, a ticked box stores the chosen kind, or keeps the stored value when no kind is chosen
// (stored MBS, kind "" gives MBS). An unticked box is SGL whatever the kind.
const RenkeiCase kRenkeiCases[] = {
    {"OverseasOn", "ABC", "SGL", true, "", "DMS"},
    {"OverseasOff", "ABC", "DMS", false, "", "SGL"},
    {"OverseasOffFromEmpty", "ABC", "", false, "", "SGL"},
    {"HomeOnWithKind", "TJB", "SGL", true, "HIT", "HIT"},
    {"HomeOnWithoutKindKeeps", "TJB", "MBS", true, "", "MBS"},
    {"HomeOff", "TJB", "UOE", false, "UOE", "SGL"},
};

class SettingRenkei : public Setting, public ::testing::WithParamInterface<RenkeiCase> {};

TEST_P(SettingRenkei, Stored) {
  ini_.Set("Locale", "SIMUKE", GetParam().market);
  ini_.Set("Option", "Renkei", GetParam().stored);
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  TSettingForm form = Filled();
  form.Renkei = GetParam().box;
  form.RenkeiKind = GetParam().kind;
  ASSERT_TRUE(data.Ok(form));
  EXPECT_EQ(FileKeys(Ini()).at("Option/Renkei"), GetParam().expected);
  EXPECT_EQ(env.Renkei, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingRenkei, ::testing::ValuesIn(kRenkeiCases), test::CaseName);

// With Hiseibi ticked and no local btcehis.db, OK shows the CD message but still succeeds and
// stores "Y".
TEST_F(Setting, SupersessionWithoutItsTableAsksForTheCdAndIsStoredAnyway) {
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  TSettingForm form = Filled();
  form.Hiseibi = true;
  ASSERT_TRUE(data.Ok(form));
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Please set up Supersession CD."});
  EXPECT_EQ(FileKeys(Ini()).at("Option/Hiseibi"), "Y");

  // Earlier messages are cleared so the next check sees only what the second OK shows.
  prompts_->shown.clear();
  // An empty file is enough to silence the message, so only the file's existence matters.
  test::WriteFile(dir_ / "local" / "btcehis.db", "");
  ASSERT_TRUE(data.Ok(form));
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{});
}

// ---------------------------------------------------------------- showing and the lists

TEST_F(Setting, ShowsTheStoredSettings) {
  ini_.Set("Locale", "SIMUKE", "TJB");
  ini_.Set("Locale", "Country", "DE");
  ini_.Set("Locale", "Language1", "2");
  // A Language2 value outside the list is shown as an empty choice.
  ini_.Set("Locale", "Language2", "7");  // not in the list
  // DMS is not a home-market kind, so the form shows the box unticked with an empty kind.
  ini_.Set("Option", "Renkei", "DMS");   // not a kind of the home market
  ini_.Set("Option", "Hiseibi", "Y");
  ini_.Set("Tax", "Tax2Flag", "1");
  ini_.Set("Tax", "Tax2Rate", "8.1");
  ini_.Set("Tax", "Rounding", "1");
  ini_.Set("Tax", "SignificantFigure", "2");
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  EXPECT_EQ(data.ShowSettings(), (TSettingForm{.Country = "DE",
                                               .Language1 = "2",
                                               .Language2 = "",
                                               .Tax1 = false,
                                               .Tax1Rate = "0",
                                               .Tax2 = true,
                                               .Tax2Rate = "8.1",
                                               .Tax2onTax1 = false,
                                               .Rounding = 1,
                                               .SignificantFigure = "2",
                                               .Renkei = false,
                                               .RenkeiKind = "",
                                               .Hiseibi = true}));
  // WEB is a home-market kind, so the box is ticked with WEB. Rounding 5 has no radio button, so
  // the form shows -1.
  ini_.Set("Option", "Renkei", "WEB");
  ini_.Set("Tax", "Rounding", "5");
  TAppEnv env2 = Load();
  TDataSetting data2(env2);
  ASSERT_TRUE(data2.LoadLists());
  const TSettingForm form = data2.ShowSettings();
  EXPECT_TRUE(form.Renkei);
  EXPECT_EQ(form.RenkeiKind, "WEB");
  EXPECT_EQ(form.Rounding, -1);
}

TEST_F(Setting, ListsPerMarket) {
  TAppEnv env = Load();
  TDataSetting data(env);
  ASSERT_TRUE(data.LoadLists());
  // Countries keep the order of the list file.
  EXPECT_EQ(data.Lists().Countries,
            (std::vector<TSettingItem>{{"GB", "United Kingdom"}, {"JP", "Japan"}, {"DE", "Germany"}}));
  EXPECT_EQ(data.Lists().Languages, (std::vector<TSettingItem>{{"1", "English"}, {"2", "Japanese"}}));
  // Outside the home market the only linkage kind is DMS, and the kind list is hidden.
  EXPECT_EQ(data.Lists().LinkageKinds, std::vector<std::string>{"DMS"});
  EXPECT_FALSE(data.Lists().LinkageListShown);

  ini_.Set("Locale", "SIMUKE", "TJB");
  TAppEnv home = Load();
  TDataSetting homeData(home);
  ASSERT_TRUE(homeData.LoadLists());
  EXPECT_EQ(homeData.Lists().LinkageKinds, (std::vector<std::string>{"UOE", "HIT", "MBS", "WEB", "EXT"}));
  EXPECT_TRUE(homeData.Lists().LinkageListShown);
}

struct ListFileCase {
  const char* name;
  const char* market;
  std::string countries;  // the bytes of "BTCEDST.DAT"
  std::string languages;  // the bytes of "BTCEALA.DAT"
  std::vector<TSettingItem> expectedCountries;
  std::vector<TSettingItem> expectedLanguages;
};

// Lines are KEY=NAME; a language line carries ";number" after its name. A BOM is skipped. Bytes
// without a BOM come out as the expected UTF-8 whether they were already UTF-8 or in the code page
// the case name gives for its market. CRLF endings are accepted. In the last case, " GB =UK"
// becomes key GB, and a line with no '=' is skipped. For languages, an empty key or a non-numeric
// number drops the line, an empty name is kept, and an extra field is ignored. "5=After" never
// reaches the list, so reading ends no later than the blank line before it.
const ListFileCase kListFileCases[] = {
    {"Utf8WithBom",
     "ABC",
     "\xef\xbb\xbf"
     "FR=Fran\xc3\xa7"
     "e\n",
     "\xef\xbb\xbf"
     "3=Fran\xc3\xa7"
     "ais;1036\n",
     {{"FR",
       "Fran\xc3\xa7"
       "e"}},
     {{"3",
       "Fran\xc3\xa7"
       "ais"}}},
    {"Utf8WithoutBom",
     "TJB",
     "JP=\xe6\x97\xa5\xe6\x9c\xac\n",
     "2=\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e;1041\n",
     {{"JP", "\xe6\x97\xa5\xe6\x9c\xac"}},
     {{"2", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}}},
    {"WesternCodePage",
     "ABC",
     "FR=Fran\xe7"
     "e\r\n",
     "3=Fran\xe7"
     "ais;1036\r\n",
     {{"FR",
       "Fran\xc3\xa7"
       "e"}},
     {{"3",
       "Fran\xc3\xa7"
       "ais"}}},
    {"ShiftJisInHomeMarket",
     "TJB",
     "JP=\x93\xfa\x96\x7b\r\n",
     "2=\x93\xfa\x96\x7b\x8c\xea;1041\r\n",
     {{"JP", "\xe6\x97\xa5\xe6\x9c\xac"}},
     {{"2", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}}},
    {"LanguageLinesAsTheLanguageReaderTakesThem",
     "ABC",
     " GB =UK\nno line\n",
     "=x;1\n1=;5\n2=German;1031;Arial\n4=Bad;x\n\n5=After;1033\n",
     {{"GB", "UK"}},
     {{"1", ""}, {"2", "German"}}},
};

class SettingListFiles : public Setting, public ::testing::WithParamInterface<ListFileCase> {};

TEST_P(SettingListFiles, Read) {
  // The files are written before Load(), and the market is set before it too, since the market
  // decides how the bytes are read.
  test::WriteFile(dir_ / "install" / "BTCEDST.DAT", GetParam().countries);
  test::WriteFile(dir_ / "install" / "BTCEALA.DAT", GetParam().languages);
  ini_.Set("Locale", "SIMUKE", GetParam().market);
  TAppEnv env = Load();
  TDataSetting data(env);
  EXPECT_TRUE(data.LoadLists());
  EXPECT_EQ(data.Lists().Countries, GetParam().expectedCountries);
  EXPECT_EQ(data.Lists().Languages, GetParam().expectedLanguages);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingListFiles, ::testing::ValuesIn(kListFileCases), test::CaseName);

TEST_F(Setting, MissingListFileIsReportedAndNothingCanBeChosen) {
  std::filesystem::remove(dir_ / "install" / "BTCEDST.DAT");
  TAppEnv env = Load();
  TDataSetting data(env);
  // A missing country file makes LoadLists return false with one message naming the full path. The
  // language file is still read, so its two entries are there.
  EXPECT_FALSE(data.LoadLists());
  ASSERT_EQ(prompts_->Texts().size(), 1u);
  EXPECT_TRUE(
      prompts_->Texts()[0].starts_with("Cannot open file \"" + (dir_ / "install" / "BTCEDST.DAT").string() + "\"."))
      << prompts_->Texts()[0];
  EXPECT_TRUE(data.Lists().Countries.empty());
  EXPECT_EQ(data.Lists().Languages.size(), 2u);
  prompts_->shown.clear();
  // With no countries loaded, no country can pass, so a form that passes elsewhere fails the first
  // check.
  EXPECT_FALSE(data.Ok(Filled()));
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Please input Country."});
}

}  // namespace
}  // namespace tarvo
