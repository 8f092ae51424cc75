/*
 * Locates the external programs the viewer hands over to and builds what they are given. Folders
 * come from INI files read in the Shift-JIS code page (CP932), and program names are matched
 * without regard to case. The Other Brands vehicle and the menu-pricing command lines are
 * assembled here as text. Nothing here starts a process: callers combine FindProgram with a folder
 * from DealerProgramFolder or MenuPricingProgramFolder and with the TProgramCall.
 */
#include "viewer/startup/externalprograms.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "viewer/core/vehiclecodes.h"

#include <QString>

namespace fs = std::filesystem;

namespace tarvo {

namespace {
std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }
}  // namespace

std::optional<fs::path> FindProgram(const fs::path& folder, std::string_view name) {
  if (folder.empty() || name.empty()) return std::nullopt;
  const auto found = platform::FindNoCase(folder, fs::path(std::string(name)));
  // A directory that carries the program's name gives nullopt as well.
  if (!found || !platform::IsRegularFile(*found)) return std::nullopt;
  return found;
}

std::string DealerIniFolder(std::string_view section, std::string_view key) {
  constexpr const char* kIniCodePage = "CP932";
  const platform::ConvertResult s = platform::TryFromUtf8(section, kIniCodePage);
  const platform::ConvertResult k = platform::TryFromUtf8(key, kIniCodePage);
  // A name that has no CP932 form cannot occur in the file, so the lookup is skipped.
  if (!s.ok || !k.ok) return {};
  const platform::ConvertResult value = platform::TryToUtf8(
      platform::GetProfileString(platform::ProfileFile(kDealerIni), s.text, k.text, ""), kIniCodePage);
  if (!value.ok) return {};
  std::string folder = Trim(value.text);
  // Only an ASCII letter followed by a colon counts, so "C:\TARVO" gives empty while " /opt/tarvo
  // " gives "/opt/tarvo".
  const bool driveLetter = folder.size() >= 2 && folder[1] == ':' &&
                           ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  return driveLetter ? std::string() : folder;
}

std::string DealerProgramFolder() { return DealerIniFolder("TARVO", "APLBIN"); }

std::string OtherBrandsVehicle(const std::vector<std::string>& args, const std::string& startMode, bool vinFieldMode) {
  if (args.size() > 2) {
    const std::string key = MakeVinKey(Upper(args[1]), Upper(args[2]), vinFieldMode);
    const auto six = [&](std::size_t from) {
      std::string part = Mid(key, from, 6);
      // Right-aligns a short piece in six columns: a four-character piece "ABCD" becomes "  ABCD",
      // and the result is "1 " followed by two such fields.
      return std::string(part.size() < 6 ? 6 - part.size() : 0, ' ') + part;  // "%6.6s"
    };
    return "1 " + six(4) + six(12);
  }
  return startMode == "1" ? "1" : "";
}

bool WriteOtherBrandsVehicle(const std::string& value) {
  const std::string section = platform::FromUtf8("連携システム", "CP932");
  const std::string key = platform::FromUtf8("車台番号", "CP932");
  return platform::WriteProfileString(platform::ProfileFile(kDealerIni), section, key, value);
}

bool MenuPricingInstalled() { return platform::IsRegularFile(platform::ProfileFile("MenuPricing.ini")); }

fs::path MenuPricingProgramFolder() {
  const std::string install =
      Trim(platform::GetProfileString(platform::ProfileFile("MenuPricing.ini"), "Path", "InstallPath", ""));
  if (install.empty()) return {};
  // An existing folder is matched in any case ("bin", "Bin"); when none exists, the upper-case
  // name is still returned.
  return platform::FindNoCase(install, "BIN").value_or(fs::path(install) / "BIN");
}

TProgramCall MenuPricingCall(TMenuPricingItem item, const std::string& vinKey, const std::string& catalogNo) {
  switch (item) {
    case TMenuPricingItem::MenuPricing:
    case TMenuPricingItem::Quick: {
      TProgramCall call{"MenuPricing.EXE", {}};
      // A key made only of blanks counts as no identifier. Example: an empty key, catalogue "X"
      // and Quick give "-C", "X", "-QUICK".
      if (Trim(vinKey).empty())
        call.args = {"-C", catalogNo};
      else
        call.args = {"-V", vinKey, catalogNo};
      if (item == TMenuPricingItem::Quick) call.args.push_back("-QUICK");
      return call;
    }
    case TMenuPricingItem::QuotationHistory:
      return {"QuoteHistory.EXE", {}};
    case TMenuPricingItem::DataMaintenance:
      return {"DatMaint.EXE", {}};
    case TMenuPricingItem::Setup:
      return {"PRSETUP.EXE", {}};
  }
  return {};
}

}  // namespace tarvo
