/*
 * Holds the data side of the settings dialog. TDataSetting reads the country and language lists
 * from two files in InstallPath, turns the stored values of the shared TAppEnv into a TSettingForm
 * for the controls, checks a form the controls give back, and stores it. The intended order is
 * LoadLists first, then ShowSettings and CheckInput, which both test codes against the loaded
 * lists. Ok runs CheckInput and, only when it passes, StoreSettings, which applies the form to the
 * settings object and writes each edited key by itself. ParseTaxRate and ParseSignificantFigure
 * are the field rules used by both checking and storing, so a field one accepts is read the same
 * way by the other.
 */
#include "viewer/datasetup/tdatasetting.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "common/applocale.h"
#include "common/messages.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "viewer/core/namevaluefile.h"
#include "viewer/datasetup/settingmessages.h"

namespace tarvo {

namespace fs = std::filesystem;
using namespace settingmsg;

namespace {

constexpr std::string_view kHomeMarket = "TJB";
constexpr std::string_view kJapan = "JP";
constexpr std::string_view kNoLinkage = "SGL";
constexpr std::string_view kDms = "DMS";
// The linkage kinds offered in the home market. ShowSettings treats a stored Renkei as chosen only
// when it is one of these, so any other value shows the box off with no kind.
constexpr std::string_view kHomeKinds[] = {"UOE", "HIT", "MBS", "WEB", "EXT"};

// StoreSettings writes exactly these keys, one SaveKey each, in this order, and EditedKeys hands
// out the same array.
constexpr std::string_view kEditedKeys[] = {"Renkei",    "Hiseibi",    "Country",  "Language1",
                                            "Language2", "Tax1Flag",   "Tax1Rate", "Tax2Flag",
                                            "Tax2Rate",  "Tax2onTax1", "Rounding", "SignificantFigure"};

// The text of a list file in InstallPath as UTF-8; nullopt after reporting why it cannot be had.
std::optional<std::string> ReadListFile(const std::string& installPath, const char* name, std::string_view market) {
  // An empty InstallPath means the current folder. The name is matched without regard to case, and
  // when nothing matches, the plain name under the folder is used so the error message names a
  // concrete path.
  const fs::path dir = installPath.empty() ? fs::path(".") : fs::path(installPath);
  const fs::path path = platform::FindNoCase(dir, name).value_or(dir / name);
  // The read is capped at 16 << 20 bytes (16 MiB). A failed open or any read error is reported
  // with the path, and the result is nullopt.
  platform::FileText read = platform::ReadFileText(path, std::size_t(16) << 20);
  if (!read.opened || !read.error.empty()) {
    ShowMessage(MsgKind::Error, "", TranslatedText(kContext, kCannotOpen, path.string()) + " " + read.error);
    return std::nullopt;
  }
  std::string& text = read.text;
  // A UTF-8 byte order mark is dropped before the validity check, so it never reaches the parsed
  // names.
  if (text.starts_with("\xef\xbb\xbf")) text.erase(0, 3);
  // Text with no invalid UTF-8 sequence is used as it is. Only otherwise is it converted from the
  // market's code page, and a failed conversion is reported like a failed read.
  if (!platform::FirstInvalidUtf8(text)) return std::move(text);
  platform::ConvertResult converted = platform::TryToUtf8(text, platform::SystemCodePage(market));
  if (!converted.ok) {
    ShowMessage(MsgKind::Error, "", TranslatedText(kContext, kNotText, path.string()) + " " + converted.error);
    return std::nullopt;
  }
  return std::move(converted.text);
}

// An empty code is never held, even when a list has an item with an empty code, so an unchosen
// combo box fails CheckInput.
bool Holds(const std::vector<TSettingItem>& items, std::string_view code) {
  return !code.empty() &&
         std::any_of(items.begin(), items.end(), [&](const TSettingItem& i) { return i.Code == code; });
}

// The code as the list selects it: itself when the list holds it, else nothing.
std::string Selected(const std::vector<TSettingItem>& items, const std::string& code) {
  return Holds(items, code) ? code : std::string();
}

bool PleaseInput(const char* caption) {
  ShowMessage(MsgKind::Warning, "", TranslatedText(kContext, kPleaseInput, TranslatedText(kContext, caption)));
  return false;
}

}  // namespace

// Rebuilds the text as digits with '.' as the only separator, then hands it to ParseRate and
// checks the range. With decimalPoint ',' the text "12,5" becomes "12.5" and gives 12.5; with '.'
// the comma is rejected. "1.2.3" fails at its second separator, "." fails for lack of a digit, any
// sign or letter fails at once, "100" passes and "100.5" gives nullopt.
std::optional<float> ParseTaxRate(std::string_view text, char decimalPoint) {
  text = platform::Trim(text);
  if (text.empty()) return std::nullopt;
  std::string number;
  bool separator = false, digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
      number += c;
    } else if ((c == '.' || (c == ',' && decimalPoint == ',')) && !separator) {
      separator = true;
      number += '.';
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const auto rate = ParseRate(number);
  if (!rate || *rate < 0.0f || *rate > 100.0f) return std::nullopt;
  return rate;
}

std::optional<float> ParseTaxRate(std::string_view text) {
  // The decimal point is taken from the default QLocale at each call, so changing the default
  // locale changes which separators are accepted.
  const QString point = QLocale().decimalPoint();
  return ParseTaxRate(text, point == QStringLiteral(",") ? ',' : '.');
}

std::optional<int> ParseSignificantFigure(std::string_view text) {
  text = platform::Trim(text);
  // Exactly one character after trimming is accepted: " 3 " gives 3, while "10" and "" give
  // nullopt.
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

TDataSetting::TDataSetting(TAppEnv& env) : env_(env) {}

std::span<const std::string_view> TDataSetting::EditedKeys() { return kEditedKeys; }

bool TDataSetting::HomeMarket() const { return env_.SIMUKE == kHomeMarket; }

bool TDataSetting::LoadLists() {
  // The lists are reset first, so a second call replaces them rather than appending. A file that
  // fails leaves its list empty, and the other file is still read.
  lists_ = {};
  bool ok = true;
  if (const auto text = ReadListFile(env_.InstallPath, "BTCEDST.DAT", env_.SIMUKE)) {
    for (auto& [code, name] : ParseNameValues(*text))
      lists_.Countries.push_back({std::string(platform::Trim(code)), std::move(name)});
  } else {
    ok = false;
  }
  if (const auto text = ReadListFile(env_.InstallPath, "BTCEALA.DAT", env_.SIMUKE)) {
    for (LanguageName& l : ParseLanguageNames(*text))
      lists_.Languages.push_back({std::move(l.Number), std::move(l.Name)});
  } else {
    ok = false;
  }
  // The linkage list comes from no file. The home market gets the five kinds with the combo box
  // shown; any other market gets "DMS" alone with the list hidden.
  if (HomeMarket()) {
    lists_.LinkageKinds.assign(std::begin(kHomeKinds), std::end(kHomeKinds));
    lists_.LinkageListShown = true;
  } else {
    lists_.LinkageKinds = {std::string(kDms)};
    lists_.LinkageListShown = false;
  }
  return ok;
}

TSettingForm TDataSetting::ShowSettings() const {
  TSettingForm form;
  if (HomeMarket()) {
    // In the home market the box follows whether a kind is selected: a stored "SGL" or an unknown
    // value gives an empty kind and the box off.
    const bool known = std::find(std::begin(kHomeKinds), std::end(kHomeKinds), env_.Renkei) != std::end(kHomeKinds);
    form.RenkeiKind = known ? env_.Renkei : std::string();
    form.Renkei = known;
  } else {
    form.Renkei = env_.Renkei == kDms;
  }
  form.Hiseibi = env_.Hiseibi == "Y";
  form.Country = Selected(lists_.Countries, env_.Country);
  form.Language1 = Selected(lists_.Languages, env_.Language1);
  form.Language2 = Selected(lists_.Languages, env_.Language2);
  form.Tax1 = env_.Tax1Flag == "1";
  form.Tax1Rate = FormatRate(env_.Tax1Rate);
  form.Tax2 = env_.Tax2Flag == "1";
  form.Tax2Rate = FormatRate(env_.Tax2Rate);
  form.Tax2onTax1 = env_.Tax2onTax1 == "1";
  // A rounding that does not parse or lies outside 0..2 shows as -1 with no radio button on; for
  // example, a stored "3" shows nothing chosen.
  const auto rounding = ParseInt32(env_.Rounding);
  form.Rounding = rounding && *rounding >= 0 && *rounding <= 2 ? *rounding : -1;
  form.SignificantFigure = std::to_string(env_.SignificantFigure);
  return form;
}

bool TDataSetting::CheckInput(const TSettingForm& form) const {
  // The checks run in this order and stop at the first failure, which PleaseInput reports and
  // turns into false. The tax and significant-figure checks are skipped for "JP", where the panel
  // is hidden.
  if (!Holds(lists_.Countries, form.Country)) return PleaseInput(kCountry);
  if (!Holds(lists_.Languages, form.Language1)) return PleaseInput(kFirstLanguage);
  if (!Holds(lists_.Languages, form.Language2)) return PleaseInput(kSecondaryLanguage);
  if (form.TaxPanelShown()) {
    if (form.Tax1 && !ParseTaxRate(form.Tax1Rate)) return PleaseInput(kTax1);
    if (form.Tax2 && !ParseTaxRate(form.Tax2Rate)) return PleaseInput(kTax2);
    if (!ParseSignificantFigure(form.SignificantFigure)) return PleaseInput(kSignificantFigure);
  }
  return true;
}

bool TDataSetting::StoreSettings(const TSettingForm& form) {
  ApplySettings(form);
  bool ok = true;
  // SaveKey is called before the &&, so a failed write does not short-circuit the rest: every key
  // is still attempted, and one error message follows.
  for (std::string_view key : kEditedKeys) ok = env_.SaveKey(key) && ok;
  if (!ok) ShowMessage(MsgKind::Error, "", TranslatedText(kContext, kCannotWrite, env_.File().string()));
  return ok;
}

void TDataSetting::ApplySettings(const TSettingForm& form) {
  // With the box off, "SGL" is stored. With the box on outside the home market, "DMS" is stored.
  // In the home market the chosen kind is stored, and with no kind chosen Renkei is left as it
  // was.
  if (!form.Renkei)
    env_.Renkei = kNoLinkage;
  else if (!HomeMarket())
    env_.Renkei = kDms;
  else if (!form.RenkeiKind.empty())
    env_.Renkei = form.RenkeiKind;

  env_.Hiseibi = form.Hiseibi ? "Y" : "N";
  // The note is informational only: Hiseibi is stored as "Y" whether or not "BTCEHIS.DB" is found
  // in LocalPath (the current folder when LocalPath is empty).
  if (form.Hiseibi && !platform::FindNoCase(env_.LocalPath.empty() ? "." : env_.LocalPath, "BTCEHIS.DB"))
    ShowMessage(MsgKind::Info, "", TranslatedText(kContext, kSetUpSupersessionCd));

  env_.Country = form.Country;
  // VinFieldMode is recomputed from the new country through CountryInList on VIN_FIELD, so it must
  // come after Country is set.
  env_.VinFieldMode = CountryInList(env_.VIN_FIELD, env_.Country);
  env_.Language1 = form.Language1;
  env_.Language2 = form.Language2;

  // One tax: ticked with a rate that reads, else off with rate 0 (always off in Japan).
  const auto storeTax = [&](bool ticked, const std::string& field, std::string& flag, float& rate) {
    // The rate is parsed only when the box is ticked and the panel is shown; otherwise typed stays
    // nullopt and the tax is stored off with rate 0.
    const auto typed = ticked && form.TaxPanelShown() ? ParseTaxRate(field) : std::nullopt;
    // Through Ok, CheckInput rejects this case first, so it is reached only when ApplySettings is
    // called directly. For example, Tax1 ticked with "abc" keeps both Tax1Flag and Tax1Rate as
    // stored.
    if (ticked && form.TaxPanelShown() && !typed) return;  // unchecked input: keep the stored tax
    flag = typed ? "1" : "0";
    rate = typed.value_or(0.0f);
  };
  storeTax(form.Tax1, form.Tax1Rate, env_.Tax1Flag, env_.Tax1Rate);
  storeTax(form.Tax2, form.Tax2Rate, env_.Tax2Flag, env_.Tax2Rate);
  env_.Tax2onTax1 = form.Tax2onTax1 && form.TaxPanelShown() ? "1" : "0";
  // Rounding -1 (nothing chosen) and an unreadable significant figure keep the stored values
  // instead of storing a default.
  if (form.Rounding >= 0 && form.Rounding <= 2) env_.Rounding = std::to_string(form.Rounding);
  if (const auto figure = ParseSignificantFigure(form.SignificantFigure)) env_.SignificantFigure = *figure;
}

// StoreSettings runs only when CheckInput passes, so a rejected form changes neither the settings
// object nor the file.
bool TDataSetting::Ok(const TSettingForm& form) { return CheckInput(form) && StoreSettings(form); }

}  // namespace tarvo
