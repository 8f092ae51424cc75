// The programs the top screen hands over to: the maintenance program's local-data import, the
// dealer system's programs named in "TARVOINI.INI" (UOE menu, Other Brands) and the menu-pricing
// programs named in "MenuPricing.ini". Finding them and what they are given; starting them is the
// screen's (through the platform's process layer).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr char kDealerIni[] = "TARVOINI.INI";
inline constexpr char kDealerProgram_UOE[] = "UOESTRT.EXE";
inline constexpr char kDealerProgram_OtherBrands[] = "OBCT00.EXE";

// The program `name` in `folder`, its name matched without regard to case; nullopt when the
// folder is empty or holds no such file.
std::optional<std::filesystem::path> FindProgram(const std::filesystem::path& folder, std::string_view name);

// A folder named in "TARVOINI.INI" (Windows directory): the value of the key in the section,
// both names given in UTF-8 and looked up in the file's code page (Shift-JIS), the value read in
// it and trimmed. Empty when the key is missing or empty, when its value is not text of that code
// page, and when it names a drive letter ("C:\\...": no such folder here).
std::string DealerIniFolder(std::string_view section, std::string_view key);

// The dealer system's program folder: "APLBIN" of section "TARVO" of "TARVOINI.INI" in the
// Windows directory, trimmed; empty when it is not set.
std::string DealerProgramFolder();

// The vehicle handed to Other Brands. More than two arguments: "1 " and characters 4-9 and 12-17
// of the key built from arguments 2 and 3 (upper-cased); else "1" in start mode "1" and empty
// otherwise.
std::string OtherBrandsVehicle(const std::vector<std::string>& args, const std::string& startMode, bool vinFieldMode);

// Writes the value to "TARVOINI.INI" (Windows directory), section "連携システム", key "車台番号",
// both names in the Shift-JIS code page. false when the file cannot be written.
bool WriteOtherBrandsVehicle(const std::string& value);

// Whether "MenuPricing.ini" is in the Windows directory.
bool MenuPricingInstalled();
// The menu-pricing programs' folder: "BIN" below "InstallPath" of section "Path" of
// "MenuPricing.ini"; empty when the key is not set.
std::filesystem::path MenuPricingProgramFolder();

// The menu-pricing items, in the order of the menu.
enum class TMenuPricingItem { MenuPricing, Quick, QuotationHistory, DataMaintenance, Setup };
struct TProgramCall {
  std::string program;
  std::vector<std::string> args;
};
// The program of an item and its arguments: "Menu Pricing" gets "-C" and the catalogue number
// without an identifier, else "-V", the 17-character key and the catalogue number; "(Quick)"
// the same and "-QUICK".
TProgramCall MenuPricingCall(TMenuPricingItem item, const std::string& vinKey, const std::string& catalogNo);

}  // namespace tarvo
