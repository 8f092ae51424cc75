// The data side of the viewer's settings dialog ("Setup"): its lists, and showing, checking and
// storing the settings it edits over a plain form state (the dialog's controls are a view of it).
//
// The dialog writes only the keys it edits, each as a single-key write of the settings object, so
// that what another program (the maintenance or set-up program) stored in the settings file since
// the viewer started stays as it is. It never writes the whole settings object back.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/appenv.h"

namespace tarvo {

// One item of a drop-down list: the code stored in the settings and the name shown.
struct TSettingItem {
  std::string Code;
  std::string Name;
  bool operator==(const TSettingItem&) const = default;
};

struct TSettingLists {
  std::vector<TSettingItem> Countries;    // "BTCEDST.DAT": country code, name; in file order
  std::vector<TSettingItem> Languages;    // "BTCEALA.DAT": language number, name; in file order
  std::vector<std::string> LinkageKinds;  // home market "TJB": UOE, HIT, MBS, WEB, EXT; else DMS
  bool LinkageListShown = false;          // the list of kinds is shown in the home market only
};

// What the dialog's controls hold.
struct TSettingForm {
  std::string Country;    // the code of the chosen country; empty when none is chosen
  std::string Language1;  // the number of the chosen first language; empty when none
  std::string Language2;  // the number of the chosen second language; empty when none
  bool Tax1 = false;
  std::string Tax1Rate;  // the rate field as typed
  bool Tax2 = false;
  std::string Tax2Rate;
  bool Tax2onTax1 = false;
  int Rounding = -1;              // 0 round up, 1 round down, 2 round off; -1 none chosen
  std::string SignificantFigure;  // the field as typed
  bool Renkei = false;            // "Enable Parts List Export to DMS System"
  std::string RenkeiKind;         // home market: the chosen linkage kind; empty when none
  bool Hiseibi = false;           // "Enable Part Supersession Search"

  // The tax panel is shown (and its fields checked) for every country but Japan ("JP").
  bool TaxPanelShown() const { return Country != "JP"; }
  bool operator==(const TSettingForm&) const = default;
};

class TDataSetting {
public:
  // Works on the process's settings object (or a test's); the object must outlive this one.
  explicit TDataSetting(TAppEnv& env);

  // Fills the lists from "BTCEDST.DAT" and "BTCEALA.DAT" in InstallPath (names without regard to
  // case). Each file is UTF-8 (a byte order mark is skipped), else it is read in the code page of
  // the market (platform::SystemCodePage). A file that cannot be opened or decoded is reported
  // through the prompter with its reason, and its list stays empty. false after such a report.
  bool LoadLists();
  const TSettingLists& Lists() const { return lists_; }

  // The controls as the settings object sets them: a code the lists do not hold selects nothing,
  // tax boxes are on for "1", rates in their shortest form with ".", a stored rounding outside
  // 0..2 selects nothing; in the home market the stored Renkei selects its kind when it is one of
  // the kinds (the box is on when one is selected), elsewhere the box is on for "DMS".
  TSettingForm ShowSettings() const;

  // The checks, in order: a country, a first and a second language chosen (from the lists); for a
  // country other than "JP" a ticked tax has a rate (ParseTaxRate) and the significant figure is
  // one digit. The first that fails is shown through the prompter as "Please input <caption>."
  // and the result is false.
  bool CheckInput(const TSettingForm& form) const;

  // Stores the form into the settings object and writes each key it edits (EditedKeys) as a
  // single-key write. Renkei: in the home market the chosen kind when the box is on (unchanged
  // when none is chosen), elsewhere "DMS"; "SGL" when the box is off. Hiseibi "Y"/"N"; when it is
  // on and the local folder has no "BTCEHIS.DB", "Please set up Supersession CD." is shown first.
  // For "JP" the taxes are stored off with rates 0, as loading does; elsewhere a ticked tax is "1"
  // with its rate, an unticked one "0" with rate 0. A significant figure that is not one digit,
  // a rate that does not read and "no rounding chosen" keep the stored values. A key that cannot
  // be written is reported through the prompter; false then (every key is still attempted).
  bool StoreSettings(const TSettingForm& form);
  // StoreSettings without the writes: the settings object only (the set-up program writes the
  // whole file afterwards).
  void ApplySettings(const TSettingForm& form);

  // The dialog's OK: CheckInput, then StoreSettings. false when a check failed (nothing is
  // stored) or a write failed.
  bool Ok(const TSettingForm& form);

  // The keys the dialog edits, in the order StoreSettings writes them.
  static std::span<const std::string_view> EditedKeys();
  // Whether the settings are those of the home market "TJB".
  bool HomeMarket() const;

private:
  TAppEnv& env_;
  TSettingLists lists_;
};

// A tax rate as typed: a number from 0 to 100, digits with at most one decimal separator, which
// is "." or, when the locale's decimal point is a comma (decimalPoint ','), also ","; blanks
// around it are ignored. nullopt when it is not one.
std::optional<float> ParseTaxRate(std::string_view text, char decimalPoint);
// The same with the decimal point of the default locale (QLocale()).
std::optional<float> ParseTaxRate(std::string_view text);
// The significant figure as typed: one digit, blanks around it ignored; nullopt otherwise.
std::optional<int> ParseSignificantFigure(std::string_view text);

}  // namespace tarvo
