// The viewer's home screen: the vehicle fields (identifier, model/category or licence plate,
// customer), the catalogue choice by model name, the search fields, the vehicle summary panel and
// the buttons that lead on. A thin layer over the vehicle resolution and the searches of TDataTop;
// it reaches the hit lists and the illustration screen through the screen router.
#pragma once

#include "common/retranslate.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/vehiclesummary.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace tarvo {

class QtChooser;
class TDataTop;
class TDlgSelCatalog;
class TFormAIC;
struct TVehicleInput;

// The most characters the user may type into a vehicle field of the top screen.
int FieldMaxLength(const QLineEdit* field);

class TFormTop : public Retranslating<QWidget> {
  Q_OBJECT
public:
  // Creation: history table, empty summary panel, market and settings dependent controls, and
  // the vehicle of the command line (FillFromCommandLine). Installs the dialog chooser in `top`.
  explicit TFormTop(TDataTop& top, QWidget* parent = nullptr);
  ~TFormTop() override;

  // Start modes "1" and "2": the model code and serial of the command line (VIN-field mode: the
  // identifier), upper-cased and marked modified; resolved when the user goes on.
  void FillFromCommandLine();
  // What happens every time the screen becomes active (also called on show and MDI activation).
  void Activate();
  // Empties the vehicle fields, the vehicle and the parts list.
  void ClearScreen();
  // The "Clear Screen" button: ClearScreen, but while the parts list has lines only when the clerk
  // answers Yes to the question that closing the parts list asks.
  void ClearScreenAsked();
  // Resolves the vehicle fields (messages: whether failures are shown). Fills the summary panel
  // and the catalogue name on success.
  bool Resolve(bool messages);
  // "Model Name": choose a catalogue by car name.
  void ChooseCatalogueByName();
  // "AIC": resolve and show the AIC view.
  void ShowAIC();
  // "CD information".
  void ShowCdInformation();

  // The screens the searches lead to; without a router the searches stop after their messages.
  // The buttons of the screens that join later show only when the router offers them (checked
  // again every time the screen is shown).
  void SetRouter(TScreenRouter* router);
  // "Search" (and Enter in a search field that is not empty): resolves the vehicle silently and
  // runs the search of the first search field that is not empty (section, part name, D-code,
  // part number). No applicable hit: the search's message. One: history, that hit chosen and
  // the illustration screen opened. More: history and the hit list (part names: the part-name
  // hit list with the searched text).
  void Search();
  // "All Sections Index": resolves the vehicle (with messages) and lists every section.
  void ShowAllSections();
  // A part number without a vehicle: the search over every imported CD and catalogue with the
  // "Processing" window (its Cancel stops the search), the screen disabled meanwhile; then the
  // catalogue pick list, and the part-number search in the catalogue chosen there.
  void SearchEveryCatalogue(const std::string& number);

  // "Job" group and the free buttons (each only when the router offers its screen).
  void SearchJobs();          // "Job Search"
  void ShowHistory();         // "History"
  void ShowBookmarks();       // "Bookmark": resolves silently, so an open catalogue restricts them
  void ShowPictorialIndex();  // "Pictorial Index"
  void ShowDCodeEntry();      // "Multiple D-Code Search"
  void SaveJob();             // "Save &Job"

  // Programs the screen hands over to. Each shows "Startup error" when its program cannot be
  // started; after a successful hand-off the viewer closes (ExitRequested).
  // "Import local data" (other markets): the maintenance program with "-D", waited for with the
  // screen disabled and the window responsive; then plates and customers are checked again.
  void ImportLocalData();
  // "&UOE Menu" (home market): UOESTRT.EXE of the dealer system's program folder.
  void StartUoeMenu();
  // The items of "&Menu Pricing" (other markets), in the menu's order 0..4.
  void StartMenuPricing(int item);
  // "&Other Brands" (home market): the vehicle written to TARVOINI.INI, then OBCT00.EXE.
  void StartOtherBrands();

  // "L"/"R" when RLType is "B", else empty.
  std::string SteeringSide() const;

  void FillSummaryPanel();
  void ClearSummaryPanel();

  // Shows the fields of a vehicle reopened elsewhere (identifier, model/category or licence
  // plate, customer), then as AdoptCurrentVehicle.
  void PutVehicleFields(const TVehicleInput& in);
  // A job read back elsewhere: its vehicle input in the fields (outside the home market the
  // job's licence plate and customer name), the job's car name, the summary panel.
  void ShowJobVehicle(const TVehicleInput& in);
  // The AIC window as it stands, modal.
  void ShowAicWindow();

  // Remembered by the screen between resolutions.
  // Start modes 11 and 12: opens the catalogue and the vehicle named on the command line. Runs
  // once, after the screen is first shown.
  void OpenFromCommandLine();
  // A vehicle or catalogue restored by another screen (history, bookmark) becomes this screen's:
  // the vehicle fields count as unchanged, the open catalogue and its language are remembered
  // (chosen by name when no identifier is known), the car name and summary panel are shown.
  void AdoptCurrentVehicle();
  const std::string& RememberedCatalogue() const { return catalogNo_; }
  const std::string& RememberedLanguage() const { return language_; }
  bool ChosenByName() const { return chosenByName_; }

  // SubMenu: "Import CD", "Import local data", "Backup && Reload", "Setup", "CD information".
  QAction* SubMenuItem(int index) const { return subMenuItems_[index]; }
  QAction* LinkMenuItem(int index) const { return linkMenuItems_[index]; }

  QtChooser& Chooser() { return *chooser_; }
  // Created on first use and kept.
  TDlgSelCatalog* DlgSelCatalog();
  TFormAIC* FormAIC();

signals:
  // "Exit": the main window closes (and with it this screen).
  void ExitRequested();

protected:
  void RetranslateUi() override;
  // A new interface font (it follows the language) changes every control's size: the screen is
  // laid out again once the groups have taken the new font.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Pastes an identifier given in its display form ("BK3P-101110") into the model and serial
  // fields; false (nothing done) for any other text or in VIN-field mode.
  bool PasteIdentifier(const QString& pasted);
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void SetUpMarketControls();
  void LayOut();
  void ResolveAndGoOn();
  void FocusWhenIdentifierEmpty(QLineEdit* stay);
  bool AnyVehicleInput() const;
  bool IdentifierEmpty() const;
  void SetVehicleFieldsEnabled(bool enabled);
  void ShowAirCon();
  void BuildSearchControls();
  bool SearchFieldKey(QLineEdit* field, bool enter);
  // After a search in the open catalogue: its message, the one hit opened, or the hit list
  // (partNames: the part-name hit list with that key).
  void OpenSearchResult(const char* noneMessage, bool partNames = false, const QString& partNameKey = {});
  void RecordHistory();
  void BuildJobControls();
  void BuildProgramControls();
  void RetranslatePrograms();
  void UpdateRouterControls();
  bool Offers(TScreenRouter::TFeature feature) const;
  // Clears the search hit lists and leaves bookmark mode.
  void ClearSearchLists();
  // Starts `program` of `folder` (found without regard to case); "Startup error" when it cannot.
  bool StartProgram(const std::filesystem::path& folder, const std::string& program,
                    const std::vector<std::string>& args);
  void StartupError();

  // Controls (names of the screen definition; each is its object name, which is how tests
  // reach them).
  QLineEdit* wVDS = nullptr;
  QLineEdit* wVIS3 = nullptr;
  QLineEdit* wCategory = nullptr;
  QLineEdit* wCustomer = nullptr;
  QLabel* wCarName = nullptr;
  QRadioButton* RBTypeL = nullptr;
  QRadioButton* RBTypeR = nullptr;
  QPushButton* CarNameBtn = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* AICBtn = nullptr;
  QPushButton* SubMenuBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  QGroupBox* VehicleGroup = nullptr;
  QGroupBox* SearchGroup = nullptr;
  QLineEdit* wSection = nullptr;
  QLineEdit* wPName = nullptr;
  QLineEdit* wDCode = nullptr;
  QLineEdit* wPNo = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* AllSectionBtn = nullptr;
  QFrame* PanelAIC = nullptr;
  QLabel *wEngine = nullptr, *wCC = nullptr, *wMission = nullptr, *wBody = nullptr, *wDoor = nullptr;
  QLabel *wGrade = nullptr, *wExtCol = nullptr, *wIntCol = nullptr, *wAirCon = nullptr, *wMSC = nullptr;
  QMenu* SubMenu = nullptr;
  QGroupBox* JobGroup = nullptr;
  QLineEdit* wJID = nullptr;
  QLineEdit* wRemark = nullptr;
  QPushButton* JobSrchBtn = nullptr;
  QPushButton* PrevSrchBtn = nullptr;
  QPushButton* BookmarkBtn = nullptr;
  QPushButton* PicListBtn = nullptr;
  QPushButton* DCodeSearchBtn = nullptr;
  QPushButton* JobBtn = nullptr;
  QPushButton* BltnBtn = nullptr;
  QPushButton* LinkBtn = nullptr;
  QPushButton* OtherBtn = nullptr;
  QMenu* LinkMenu = nullptr;

  TDataTop& top_;
  std::unique_ptr<QtChooser> chooser_;
  TDlgSelCatalog* dlgSelCatalog_ = nullptr;
  TScreenRouter* router_ = nullptr;
  TFormAIC* formAIC_ = nullptr;
  bool vinMode_ = false;
  bool home_ = true;
  bool bothSides_ = false;
  // modified since the last resolution
  bool vdsModified_ = false, vis3Modified_ = false, categoryModified_ = false, customerModified_ = false;
  std::string catalogNo_, language_;
  bool chosenByName_ = false;
  AirCon airCon_ = AirCon::Unknown;
  bool commandLineDone_ = false;

  QLabel* vinLabel_ = nullptr;
  QLabel* dashLabel_ = nullptr;
  QLabel* categoryLabel_ = nullptr;
  QLabel* customerLabel_ = nullptr;
  QLabel* sectionLabel_ = nullptr;
  QLabel* pNameLabel_ = nullptr;
  QLabel* dCodeLabel_ = nullptr;
  QLabel* pNoLabel_ = nullptr;
  QWidget* buttonBar_ = nullptr;
  QLabel* panelCaptions_[10] = {};
  QAction* cdInfoAction_ = nullptr;
  QAction* subMenuItems_[5] = {};
  QAction* linkMenuItems_[5] = {};
  QLabel* jidLabel_ = nullptr;
  QLabel* remarkLabel_ = nullptr;
};

}  // namespace tarvo
