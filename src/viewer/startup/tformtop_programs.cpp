// The programs the top screen hands over to: "Import local data" of the submenu (the maintenance
// program, waited for), "&UOE Menu" and "&Other Brands" of the dealer system (home market) and
// the "&Menu Pricing" menu (other markets). After a successful hand-off the viewer closes.
#include "viewer/startup/tformtop.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/process.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/externalprograms.h"
#include "viewer/startup/startmode.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/tformtop_internal.h"
#include "viewer/startup/vehicle.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

namespace fs = std::filesystem;

namespace tarvo {

namespace {
// The text is only marked here, under the "TFormTop" context; ShowTranslated translates it when
// the message is shown.
constexpr const char* kStartupError = QT_TRANSLATE_NOOP("TFormTop", "Startup error");
}  // namespace

// Builds the five-item LinkMenu and sets up LinkBtn and OtherBtn by market. In the home market
// LinkBtn starts the UOE menu and OtherBtn the other brands. In other markets LinkBtn pops up
// LinkMenu and OtherBtn stays hidden.
void TFormTop::BuildProgramControls() {
  LinkMenu = new QMenu(this);
  LinkMenu->setObjectName(QStringLiteral("LinkMenu"));
  for (int i = 0; i < 5; ++i) {
    linkMenuItems_[i] = LinkMenu->addAction(QString());
    // i is captured by value, so each action passes its own index, 0 to 4, to StartMenuPricing.
    connect(linkMenuItems_[i], &QAction::triggered, this, [this, i] { StartMenuPricing(i); });
  }
  connect(JobBtn, &QPushButton::clicked, this, &TFormTop::SaveJob);
  JobBtn->hide();
  connect(subMenuItems_[1], &QAction::triggered, this, &TFormTop::ImportLocalData);

  const std::string& mode = top_.Start().ModeString();
  if (home_) {
    OtherBtn->show();
    // The UOE button shows only when the environment's Renkei is "UOE". In the home market the
    // import item of the submenu is hidden.
    LinkBtn->setVisible(top_.Env().Renkei == "UOE");
    subMenuItems_[1]->setVisible(false);
    connect(LinkBtn, &QPushButton::clicked, this, &TFormTop::StartUoeMenu);
    connect(OtherBtn, &QPushButton::clicked, this, &TFormTop::StartOtherBrands);
  } else {
    OtherBtn->hide();
    LinkBtn->setVisible(MenuPricingInstalled());
    // In start modes "11" and "12" the button can still show, but it is disabled.
    LinkBtn->setEnabled(mode != "11" && mode != "12");
    // The menu opens 70 pixels above the button's top-left corner, in screen coordinates.
    connect(LinkBtn, &QPushButton::clicked, this, [this] { LinkMenu->popup(LinkBtn->mapToGlobal(QPoint(0, -70))); });
  }
}

void TFormTop::RetranslatePrograms() {
  LinkBtn->setText(home_ ? tr("&UOE Menu") : tr("&Menu Pricing"));
  OtherBtn->setText(tr("&Other Brands"));
  // The order of the five texts matches the linkMenuItems_ indices that StartMenuPricing receives.
  // The strings are only marked here and translated by tr in the loop below.
  const char* const items[5] = {QT_TR_NOOP("Menu Pricing"), QT_TR_NOOP("Menu Pricing (Quick)"),
                                QT_TR_NOOP("Quotation History"), QT_TR_NOOP("Data Maintenance"), QT_TR_NOOP("Setup")};
  for (int i = 0; i < 5; ++i) linkMenuItems_[i]->setText(tr(items[i]));
}

void TFormTop::StartupError() { ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormTop", kStartupError); }

// A missing program and a failed start both show the same startup error and return false; the
// error text from StartDetached is not shown. The program starts detached, in its own folder.
bool TFormTop::StartProgram(const fs::path& folder, const std::string& program, const std::vector<std::string>& args) {
  const std::optional<fs::path> found = FindProgram(folder, program);
  std::string error;
  if (!found || !platform::StartDetached(*found, args, found->parent_path(), &error)) {
    StartupError();
    return false;
  }
  return true;
}

void TFormTop::ImportLocalData() {
  const std::string name = ProgramFileName(AppProgram::Maint);
  std::optional<fs::path> program = FindProgram(top_.ProgramFolder(), name);
  // The application's own directory is tried only when the program folder has no maintenance
  // program.
  if (!program) program = FindProgram(QCoreApplication::applicationDirPath().toStdString(), name);
  if (!program) {
    StartupError();
    return;
  }
  platform::ProcessResult r;
  {
    // The window keeps repainting while the maintenance program runs; the screen takes no input.
    topscreen::DisabledWhile disabled(this);
    // The program runs with "-D" in its own folder, and the call waits for it to end.
    r = platform::RunAndWait(*program, {"-D"}, program->parent_path());
  }
  // Only a failed start counts as an error; the program's exit result is not checked.
  if (!r.started) {
    StartupError();
    return;
  }
  // After the maintenance program, the customer tables are checked again and the screen is
  // reactivated.
  top_.Connections().CheckCustomerTables();
  Activate();
}

void TFormTop::StartUoeMenu() {
  const std::string folder = DealerProgramFolder();
  // An empty dealer folder ends the click with no message.
  if (folder.empty()) return;
  if (StartProgram(folder, kDealerProgram_UOE, {})) emit ExitRequested();
}

void TFormTop::StartMenuPricing(int item) {
  const auto which = static_cast<TMenuPricingItem>(item);
  std::string vinKey, catalogNo;
  // Only the two pricing items need a resolved vehicle. The other three start with an empty VIN
  // key and catalogue number.
  if (which == TMenuPricingItem::MenuPricing || which == TMenuPricingItem::Quick) {
    if (!Resolve(true)) return;
    vinKey = top_.Vehicle().Job().Vin;
    catalogNo = top_.Vehicle().Job().CatalogNo;
  }
  const TProgramCall call = MenuPricingCall(which, vinKey, catalogNo);
  if (StartProgram(MenuPricingProgramFolder(), call.program, call.args)) emit ExitRequested();
}

void TFormTop::StartOtherBrands() {
  const std::string folder = DealerProgramFolder();
  if (folder.empty()) return;
  // The vehicle is in the dealer system's file before its program starts.
  const std::string vehicle = OtherBrandsVehicle(top_.Start().Args(), top_.Start().ModeString(), vinMode_);
  // If the vehicle cannot be written, the dealer program is never started and the viewer stays
  // open.
  if (!WriteOtherBrandsVehicle(vehicle)) {
    StartupError();
    return;
  }
  if (StartProgram(folder, kDealerProgram_OtherBrands, {})) emit ExitRequested();
}

}  // namespace tarvo
