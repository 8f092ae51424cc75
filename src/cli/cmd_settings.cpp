// tarvo settings set / settings lists: the keys of the viewer's settings dialog changed through
// its own check and store (TDataSetting), and the dialog's lists.
#include "cli/call.h"
#include "cli/texttable.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <ostream>

#include "common/appenv.h"
#include "platform/prompter.h"
#include "platform/qtext.h"
#include "viewer/datasetup/tdatasetting.h"

namespace tarvo::cli {

namespace {

// Gives true or false only on an exact match with on or off. Any other text, including other case
// or added spaces, gives nullopt.
std::optional<bool> Flag(const std::string& value, const char* on, const char* off) {
  if (value == on) return true;
  if (value == off) return false;
  return std::nullopt;
}

std::string EditedKeyList() {
  std::string list;
  // Joins the keys with ", ", for example "Country, Language1", for the unknown-key message.
  for (std::string_view k : TDataSetting::EditedKeys()) list += (list.empty() ? "" : ", ") + std::string(k);
  return list;
}

// codeName lets one shape serve both countries (as "code") and languages (as "number").
QJsonArray Items(const std::vector<TSettingItem>& items, const char* codeName) {
  QJsonArray a;
  for (const TSettingItem& i : items) a.append(QJsonObject{{codeName, Q(i.Code)}, {"name", Q(i.Name)}});
  return a;
}

}  // namespace

// Puts KEY=VALUE into the form as the dialog's control of the key would hold it; the usage error
// when the key is not one of the dialog's or the control cannot hold the value. (tarvo setup save
// takes the same operands.)
std::optional<int> ApplySettingOperand(const Call& call, const TDataSetting& data, const std::string& operand,
                                       TSettingForm& form) {
  // eq == 0 rejects "=X", which has an empty key. An empty value, as in "Country=", is accepted.
  const auto eq = operand.find('=');
  if (eq == std::string::npos || eq == 0) return call.Usage("'" + operand + "' is not KEY=VALUE");
  const std::string key = operand.substr(0, eq), value = operand.substr(eq + 1);
  const auto bad = [&](const std::string& allowed) {
    return call.Usage("the value of " + key + " must be " + allowed + ", not '" + value + "'");
  };
  const auto flag = [&](bool& member, const char* on, const char* off) -> std::optional<int> {
    const auto v = Flag(value, on, off);
    if (!v) return bad(std::string(on) + " or " + off);
    member = *v;
    return std::nullopt;
  };
  // These text keys are copied into the form unchecked. Only the flags, Rounding and Renkei are
  // validated in this function.
  if (key == "Country") {
    form.Country = value;
  } else if (key == "Language1") {
    form.Language1 = value;
  } else if (key == "Language2") {
    form.Language2 = value;
  } else if (key == "Tax1Flag") {
    return flag(form.Tax1, "1", "0");
  } else if (key == "Tax2Flag") {
    return flag(form.Tax2, "1", "0");
  } else if (key == "Tax2onTax1") {
    return flag(form.Tax2onTax1, "1", "0");
  } else if (key == "Tax1Rate") {
    form.Tax1Rate = value;
  } else if (key == "Tax2Rate") {
    form.Tax2Rate = value;
  } else if (key == "SignificantFigure") {
    form.SignificantFigure = value;
  } else if (key == "Rounding") {
    if (value != "0" && value != "1" && value != "2") return bad("0, 1 or 2");
    // The single digit becomes its number, so "2" gives 2.
    form.Rounding = value[0] - '0';
  } else if (key == "Hiseibi") {
    return flag(form.Hiseibi, "Y", "N");
  } else if (key == "Renkei") {
    // "SGL" turns linkage off. A value found in the loaded LinkageKinds turns it on, and the kind
    // is kept only on the home market (elsewhere it is set empty). If the lists did not load,
    // kinds is empty and only SGL is accepted.
    const std::vector<std::string>& kinds = data.Lists().LinkageKinds;
    if (value == "SGL") {
      form.Renkei = false;
    } else if (std::find(kinds.begin(), kinds.end(), value) != kinds.end()) {
      form.Renkei = true;
      form.RenkeiKind = data.HomeMarket() ? value : std::string();
    } else {
      std::string allowed;
      // Example: kinds {"A","B"} gives "A, B, or SGL", and a single kind "A" gives "A or SGL".
      for (const std::string& k : kinds) allowed += k + (kinds.size() > 1 ? ", " : " ");
      return bad(allowed + "or SGL");
    }
  } else {
    return call.Usage("'" + key + "' is not a key of the settings dialog (" + EditedKeyList() + ")");
  }
  // nullopt means the operand was applied. Any int is the usage exit code the caller must return.
  return std::nullopt;
}

// The order matters: load the lists, fill the form from the current settings, apply operands left
// to right (a repeated key keeps its last value), run CheckInput, and stop at --check-only before
// StoreSettings. Only after a successful store are the edited keys read back through SettingText
// and printed.
int RunSettingsSet(Call& call) {
  ScopedErrPrompter prompter(call.err, false);  // the dialog asks no questions
  TAppEnv env(AppProgram::Viewer);
  TDataSetting data(env);
  data.LoadLists();  // a missing list is reported; the check then finds nothing chosen
  TSettingForm form = data.ShowSettings();
  for (const std::string& operand : call.operands)
    if (const std::optional<int> rc = ApplySettingOperand(call, data, operand, form)) return *rc;
  if (!data.CheckInput(form)) return kFailed;
  if (call.Has("--check-only")) return kOk;
  if (!data.StoreSettings(form)) return kFailed;
  if (call.json) {
    QJsonObject o;
    // JSON follows the order of SettingKeys, filtered to the edited keys. The text form below
    // follows the order of EditedKeys.
    for (const SettingKey& k : SettingKeys())
      if (std::ranges::find(TDataSetting::EditedKeys(), k.key) != TDataSetting::EditedKeys().end())
        o.insert(Q(std::string(k.key)), Q(SettingText(env, k)));
    return call.PrintJson(o);
  }
  for (std::string_view key : TDataSetting::EditedKeys())
    for (const SettingKey& k : SettingKeys())
      if (k.key == key) call.out << key << '=' << SettingText(env, k) << '\n';
  return kOk;
}

int RunSettingsLists(Call& call) {
  ScopedErrPrompter prompter(call.err, false);  // the dialog asks no questions
  TAppEnv env(AppProgram::Viewer);
  TDataSetting data(env);
  // The lists are printed even when loading fails, but the exit code is then kFailed.
  const bool ok = data.LoadLists();
  const TSettingLists& lists = data.Lists();
  if (call.json) {
    QJsonArray kinds;
    for (const std::string& k : lists.LinkageKinds) kinds.append(Q(k));
    call.PrintJson(QJsonObject{{"countries", Items(lists.Countries, "code")},
                               {"languages", Items(lists.Languages, "number")},
                               {"linkageKinds", kinds},
                               {"linkageListShown", lists.LinkageListShown}});
    return ok ? kOk : kFailed;
  }
  TextTable t({"List", "Code", "Name"});
  for (const TSettingItem& i : lists.Countries) t.Add({"Country", i.Code, i.Name});
  for (const TSettingItem& i : lists.Languages) t.Add({"Language", i.Code, i.Name});
  for (const std::string& k : lists.LinkageKinds) t.Add({"Linkage", k, ""});
  t.Print(call.out);
  return ok ? kOk : kFailed;
}

}  // namespace tarvo::cli
