// The start arguments, the database mode and the menu layout of the maintenance tool.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "maint/tdatamodule1.h"
#include "support/names.h"

namespace tarvo::maint {
namespace {

// One start case: the arguments, the database mode, and the start mode expected back.
struct ArgCase {
  const char* name;
  std::vector<std::string> args;
  DbMode mode;
  StartMode expected;
};

// Only the first argument counts, its letter is read in any case and it needs a leading "-". D
// starts setup, A the dealer run and B the distributor run. In central mode only a start without
// arguments is valid.
const ArgCase kArgs[] = {
    {"None", {}, DbMode::Local, StartMode::Menu},
    {"SetUp", {"-D"}, DbMode::Local, StartMode::Setup},
    {"SetUpLowerCase", {"-d"}, DbMode::Local, StartMode::Setup},
    {"SecondArgumentIgnored", {"-D", "-A"}, DbMode::Local, StartMode::Setup},
    {"Dealer", {"-a"}, DbMode::Local, StartMode::UnattendedDealer},
    {"Distributor", {"-B"}, DbMode::Local, StartMode::UnattendedDistributor},
    {"SlashForm", {"/D"}, DbMode::Local, StartMode::Invalid},
    {"Other", {"-X"}, DbMode::Local, StartMode::Invalid},
    {"CentralMenu", {}, DbMode::Central, StartMode::Menu},
    {"CentralUnattended", {"-B"}, DbMode::Central, StartMode::Invalid},
    {"CentralSetUp", {"-D"}, DbMode::Central, StartMode::Invalid},
};

class StartArguments : public ::testing::TestWithParam<ArgCase> {};

// Compares the StartMode that ParseStartArguments returns for each case's arguments and mode.
TEST_P(StartArguments, Mode) { EXPECT_EQ(ParseStartArguments(GetParam().args, GetParam().mode), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, StartArguments, ::testing::ValuesIn(kArgs), test::CaseName);

// Only the whole value "REMOTE", in any case, gives Central; anything else, the empty string
// included, gives Local.
TEST(DbMode, RemoteInAnyCaseIsCentral) {
  EXPECT_EQ(DbModeOf("REMOTE"), DbMode::Central);
  EXPECT_EQ(DbModeOf("remote"), DbMode::Central);
  EXPECT_EQ(DbModeOf("LOCAL"), DbMode::Local);
  EXPECT_EQ(DbModeOf(""), DbMode::Local);
  EXPECT_EQ(DbModeOf("REMOTEX"), DbMode::Local);
}

using B = MenuButton;
// rights is the rights file's text, or nullopt when there is no file; expected lists each button
// with its y position.
struct MenuCase {
  const char* name;
  DbMode mode;
  const char* destination;
  std::optional<std::string> rights;
  std::vector<MenuPlacement> expected;
  int height;
  bool notAuthorized = false;
};

// Buttons start at 12, 32 apart; Close sits 45 below Help, and the height is Close's y plus 62,
// for example 153 + 62 = 215. Without a rights file only Help and Close are shown and the menu is
// not authorized. TJB shows only Memo whatever the rights say. Central mode has its own set,
// including UserAdmin.
const MenuCase kMenus[] = {
    {"RightsSomeOn",
     DbMode::Local,
     "EUR",
     "uX9X0X9X0X0X0X0X0X9",
     {{B::Conversion, 12}, {B::PartsBulletin, 44}, {B::LayoutSettings, 76}, {B::Help, 108}, {B::Close, 153}},
     215},
    {"RightsAllOn",
     DbMode::Local,
     "EUR",
     "uX9X9X9X9X9X9X9X9X9",
     {{B::Conversion, 12},
      {B::ServiceBulletin, 44},
      {B::PartsBulletin, 76},
      {B::Memo, 108},
      {B::LicencePlate, 140},
      {B::PriceMaster, 172},
      {B::Customer, 204},
      {B::Supersession, 236},
      {B::LayoutSettings, 268},
      {B::Help, 300},
      {B::Close, 345}},
     407},
    {"RightsShortLine",
     DbMode::Local,
     "EUR",
     "uX9X9",
     {{B::Conversion, 12}, {B::ServiceBulletin, 44}, {B::Help, 76}, {B::Close, 121}},
     183},
    {"RightsMissing", DbMode::Local, "EUR", std::nullopt, {{B::Help, 12}, {B::Close, 57}}, 119, true},
    {"HomeMarket", DbMode::Local, "TJB", "uX9X9X9X9X9X9X9X9X9", {{B::Memo, 12}, {B::Help, 44}, {B::Close, 89}}, 151},
    {"Central",
     DbMode::Central,
     "EUR",
     std::nullopt,
     {{B::Conversion, 12},
      {B::ServiceBulletin, 44},
      {B::PartsBulletin, 76},
      {B::Memo, 108},
      {B::PriceMaster, 140},
      {B::UserAdmin, 172},
      {B::Help, 204},
      {B::Close, 249}},
     311},
};

class Menu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(Menu, Layout) {
  const MenuCase& c = GetParam();
  int reads = 0;
  // Counts the calls, so the test can check whether the rights were read.
  const MenuLayout layout = LayoutMenu(c.mode, c.destination, [&] {
    ++reads;
    return c.rights;
  });
  EXPECT_EQ(layout.buttons, c.expected);
  EXPECT_EQ(layout.windowHeight, c.height);
  EXPECT_EQ(layout.notAuthorized, c.notAuthorized);
  // Only the rights layout reads the rights file.
  EXPECT_EQ(reads, c.mode == DbMode::Local && std::string(c.destination) != "TJB" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Menu, ::testing::ValuesIn(kMenus), test::CaseName);

// The last argument says which buttons have a screen. The rights here would give Conversion,
// PartsBulletin and LayoutSettings (see RightsSomeOn), but only LayoutSettings has one, so it
// moves up to 12. Help and Close are kept.
TEST(Menu, ButtonsWithoutScreenAreLeftOutOfTheStack) {
  const MenuLayout layout = LayoutMenu(
      DbMode::Local, "EUR", [] { return std::optional<std::string>("uX9X0X9X0X0X0X0X0X9"); },
      [](MenuButton b) { return b == MenuButton::LayoutSettings; });
  EXPECT_EQ(layout.buttons, (std::vector<MenuPlacement>{{B::LayoutSettings, 12}, {B::Help, 44}, {B::Close, 89}}));
}

}  // namespace
}  // namespace tarvo::maint
