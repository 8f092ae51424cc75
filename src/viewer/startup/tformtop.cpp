/*
 * The viewer's top screen: vehicle identification fields, search conditions, a job group, a
 * vehicle summary panel and a button bar, all placed by hand in LayOut. Resolve packs the
 * identification fields and their modified flags into a TVehicleInput for the data module. It then
 * writes back what resolution leaves in that input and fills or clears the summary panel.
 * Searches, the section index, bulletins and AIC first resolve the vehicle, then query the data
 * module's searches, record the vehicle in the history, and hand a single hit or a hit list to the
 * screen router. The event filter drives the keyboard flow: Enter resolves or moves focus, and
 * "-", a paste or a full model-code field carry on into the serial.
 */
#include "viewer/startup/tformtop.h"

#include "common/help.h"
#include "common/mdiactivation.h"
#include "common/messages.h"
#include "db/names.h"
#include "db/schema.h"
#include "platform/prompter.h"
#include "viewer/core/halfwidth.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/cdinfo.h"
#include "viewer/startup/qtchooser.h"
#include "viewer/startup/searchmessages.h"
#include "viewer/startup/tdataaic.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "common/appenv.h"
#include "viewer/startup/history.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/startmode.h"
#include "viewer/startup/vehicle.h"
#include "viewer/startup/tdlgselcatalog.h"
#include "viewer/startup/tformaic.h"
#include "viewer/startup/tformcdinfo.h"
#include "viewer/startup/tformtop_internal.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <exception>

namespace tarvo {

namespace fld = db::fld;
namespace tbl = db::tbl;

namespace {

// The field's current text, untrimmed.
std::string S(const QLineEdit* e) { return e->text().toStdString(); }
// A field holding only whitespace counts as blank.
bool Blank(const QLineEdit* e) { return e->text().trimmed().isEmpty(); }

// Width of a text field of the local tables, from the schema registry.
int FieldWidth(const char* table, const char* field, db::Market market, int fallback) {
  // The local edition's definition is tried first, then the market's default definition, then the
  // caller's fallback. For example, with no definition at all the licence plate limit becomes 20.
  if (const db::TableDef* t = db::findTableDef(table, market, db::Edition::Local))
    if (const db::FieldDef* f = t->field(field)) return f->width;
  if (const db::TableDef* t = db::findTableDef(table, market))
    if (const db::FieldDef* f = t->field(field)) return f->width;
  return fallback;
}

// The most characters the user may type into a field. Unlike QLineEdit's own limit it does not cut
// text the screen puts there (the category is shown with its "-"); such a text can only shrink.
class FieldLimit : public QValidator {
public:
  // allowed_ starts equal to the limit and only rises through Allow.
  FieldLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit), allowed_(limit) {}
  State validate(QString& input, int&) const override {
    const int size = static_cast<int>(input.size());
    // An edit that would make the text longer than allowed_ is refused, which stops typing past
    // the limit.
    if (size > allowed_) return Invalid;
    // Example: limit 6 and the screen shows 8 characters through Allow, so allowed_ is 8. Deleting
    // one character makes allowed_ 7, and the text cannot grow back to 8. allowed_ is mutable
    // because validate is const.
    allowed_ = std::max(limit_, size);  // a longer shown text may shrink, never grow again
    return Acceptable;
  }
  // The screen shows a text longer than the limit.
  void Allow(int size) { allowed_ = std::max(limit_, size); }
  int Limit() const { return limit_; }

private:
  int limit_;
  mutable int allowed_;
};

// Puts a text into a field as the screen's own (not subject to the typing limit).
void ShowText(QLineEdit* e, const QString& text) {
  // Only a FieldLimit validator is widened; fields without one just get the text.
  if (auto* limit = dynamic_cast<FieldLimit*>(const_cast<QValidator*>(e->validator())))
    limit->Allow(static_cast<int>(text.size()));
  e->setText(text);
}

void SetLimit(QLineEdit* e, int limit) {
  // Replaces any earlier limit so that SetLimit can run more than once, as SetUpMarketControls
  // does for the identifier in VIN mode.
  delete e->validator();
  e->setValidator(new FieldLimit(e, limit));
}

// Upper-cases the field's text in place, keeping the caret.
void UpperCaseInPlace(QLineEdit* e) {
  const QString text = e->text();
  const QString upper = text.toUpper();
  // Leaving an already upper-case text alone avoids a setText that would move the caret.
  if (text == upper) return;
  const int caret = e->cursorPosition();
  ShowText(e, upper);
  // Upper-casing can change the length, so the old caret is clamped to the new text.
  e->setCursorPosition(std::min(caret, static_cast<int>(e->text().size())));
}

bool IsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

using topscreen::BusyCursor;

// Fixed field widths in pixels.
constexpr int kIdWidth = 100;        // model-code part
constexpr int kSerialWidth = 90;     // serial
constexpr int kCategoryWidth = 200;  // model/category, licence plate, customer; VIN-field identifier
constexpr int kGroupWidth = 640;     // vehicle group and summary panel

// Ten captions in the same order as the value labels built in BuildControls. They are marked for
// extraction here and translated with tr in RetranslateUi.
const char* const kPanelCaptions[10] = {
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Engine"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Displacement"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Transmission"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Body"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Door"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Grade"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Exterior color"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Interior color"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "Air conditioner"),
    QT_TRANSLATE_NOOP("tarvo::TFormTop", "MSC"),
};

}  // namespace

// Returns the base limit of a FieldLimit, not the widened size allowed for shown text; fields
// without one report QLineEdit's maxLength.
int FieldMaxLength(const QLineEdit* field) {
  const auto* limit = dynamic_cast<const FieldLimit*>(field->validator());
  return limit ? limit->Limit() : field->maxLength();
}

TFormTop::TFormTop(TDataTop& top, QWidget* parent) : Retranslating<QWidget>(parent), top_(top) {
  setObjectName(QStringLiteral("FormTop"));
  // The VIN-field mode, home market and both-sides flags are read once here and used by every
  // later layout and resolution.
  vinMode_ = top_.Env().VinFieldMode;
  home_ = top_.Connections().HomeMarket();
  bothSides_ = top_.Env().RLType == "B";
  chooser_ = std::make_unique<QtChooser>(top_, this);
  // The resolver asks its questions through this chooser. The destructor unregisters it before
  // chooser_ is destroyed with the form.
  top_.Resolver().SetChooser(chooser_.get());
  // The data module clears the vehicle before every new resolution: the summary goes with it.
  QPointer<TFormTop> self(this);
  // The QPointer lets the callback do nothing if it fires after this form has been destroyed.
  top_.OnVehicleCleared([self] {
    if (self) self->ClearSummaryPanel();
  });

  // Every later step touches widgets, so they are built first.
  BuildControls();
  try {
    // A failure to prepare the history table is reported, but the screen is still built.
    top_.History().EnsureTable();
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  ClearSummaryPanel();
  // Comes before RetranslateUi and FillFromCommandLine because it sets the field limits and the
  // visible fields that those steps rely on.
  SetUpMarketControls();
  RetranslateUi();
  FillFromCommandLine();
}

TFormTop::~TFormTop() { top_.Resolver().SetChooser(nullptr); }

// ---------------------------------------------------------------------------------------------
// Controls

void TFormTop::BuildControls() {
  // Edits are filtered by this form so that eventFilter can handle Enter, "-" and focus changes.
  const auto makeEdit = [this](const char* name, int width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    e->installEventFilter(this);
    return e;
  };
  const auto makeButton = [this](const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, Enter in a field is not taken over by a button.
    b->setAutoDefault(false);
    return b;
  };

  // ---- "Vehicle Identification" ----
  VehicleGroup = new QGroupBox(this);
  VehicleGroup->setObjectName(QStringLiteral("VehicleGroup"));
  wVDS = makeEdit("wVDS", kIdWidth);
  wVIS3 = makeEdit("wVIS3", kSerialWidth);
  wCategory = makeEdit("wCategory", kCategoryWidth);
  wCustomer = makeEdit("wCustomer", kCategoryWidth);
  // Typing limits of 9 for the model part and 8 for the serial; VIN mode later replaces the first
  // with 17.
  SetLimit(wVDS, 9);
  SetLimit(wVIS3, 8);
  wCarName = new QLabel(VehicleGroup);
  wCarName->setObjectName(QStringLiteral("wCarName"));
  wCarName->setFrameShape(QFrame::Panel);
  wCarName->setFrameShadow(QFrame::Sunken);
  // Keeps the name panel as tall as the edits beside it.
  wCarName->setMinimumHeight(wVDS->sizeHint().height());
  CarNameBtn = makeButton("CarNameBtn", VehicleGroup);
  RBTypeL = new QRadioButton(VehicleGroup);
  RBTypeL->setObjectName(QStringLiteral("RBTypeL"));
  RBTypeR = new QRadioButton(VehicleGroup);
  RBTypeR->setObjectName(QStringLiteral("RBTypeR"));
  vinLabel_ = new QLabel(VehicleGroup);
  dashLabel_ = new QLabel(QStringLiteral("-"), VehicleGroup);
  categoryLabel_ = new QLabel(VehicleGroup);
  customerLabel_ = new QLabel(VehicleGroup);
  for (QLabel* l : {vinLabel_, categoryLabel_, customerLabel_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  vinLabel_->setBuddy(wVDS);
  categoryLabel_->setBuddy(wCategory);
  customerLabel_->setBuddy(wCustomer);

  auto* idRow = new QHBoxLayout;
  idRow->setSpacing(4);
  idRow->addWidget(wVDS);
  idRow->addWidget(dashLabel_);
  idRow->addWidget(wVIS3);
  idRow->addStretch();
  auto* sides = new QHBoxLayout;
  sides->addWidget(RBTypeL);
  sides->addWidget(RBTypeR);
  auto* grid = new QGridLayout(VehicleGroup);
  grid->setHorizontalSpacing(8);
  grid->addWidget(vinLabel_, 0, 0);
  grid->addLayout(idRow, 0, 1);
  grid->addLayout(sides, 0, 2, Qt::AlignRight);
  grid->addWidget(categoryLabel_, 1, 0);
  grid->addWidget(wCategory, 1, 1, Qt::AlignLeft);
  grid->addWidget(customerLabel_, 2, 0);
  grid->addWidget(wCustomer, 2, 1, Qt::AlignLeft);
  grid->addWidget(CarNameBtn, 3, 0);
  grid->addWidget(wCarName, 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  // The edits were created on the form, so they are placed in the group like the labels.
  wVDS->setParent(VehicleGroup);
  wVIS3->setParent(VehicleGroup);
  wCategory->setParent(VehicleGroup);
  wCustomer->setParent(VehicleGroup);

  BuildSearchControls();
  BuildJobControls();

  // ---- summary panel ----
  PanelAIC = new QFrame(this);
  PanelAIC->setObjectName(QStringLiteral("PanelAIC"));
  PanelAIC->setFrameShape(QFrame::StyledPanel);
  PanelAIC->setFrameShadow(QFrame::Raised);
  // Pointers to the members, so the loop can store each new label in its field.
  QLabel** values[10] = {&wEngine, &wCC, &wMission, &wBody, &wDoor, &wGrade, &wExtCol, &wIntCol, &wAirCon, &wMSC};
  const char* names[10] = {"wEngine", "wCC",     "wMission", "wBody",   "wDoor",
                           "wGrade",  "wExtCol", "wIntCol",  "wAirCon", "wMSC"};
  auto* panelGrid = new QGridLayout(PanelAIC);
  panelGrid->setHorizontalSpacing(8);
  for (int i = 0; i < 10; ++i) {
    panelCaptions_[i] = new QLabel(PanelAIC);
    panelCaptions_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* v = new QLabel(PanelAIC);
    v->setObjectName(QString::fromLatin1(names[i]));
    v->setFrameShape(QFrame::Panel);
    v->setFrameShadow(QFrame::Sunken);
    v->setMinimumHeight(wVDS->sizeHint().height());
    v->setMinimumWidth(180);
    *values[i] = v;
    // Two columns of five: i = 0..4 use grid columns 0 and 1, and i = 5..9 use columns 2 and 3.
    // For example, i = 7 (interior colour) lands in row 2, caption column 2, value column 3.
    const int row = i % 5, col = (i / 5) * 2;
    panelGrid->addWidget(panelCaptions_[i], row, col);
    panelGrid->addWidget(v, row, col + 1);
  }
  panelGrid->setColumnStretch(1, 1);
  panelGrid->setColumnStretch(3, 1);

  // ---- buttons ----
  buttonBar_ = new QWidget(this);
  AICBtn = makeButton("AICBtn", buttonBar_);
  ClearBtn = makeButton("ClearBtn", buttonBar_);
  SubMenuBtn = makeButton("SubMenuBtn", buttonBar_);
  HelpBtn = makeButton("HelpBtn", buttonBar_);
  ExitBtn = makeButton("ExitBtn", buttonBar_);
  JobBtn = makeButton("JobBtn", buttonBar_);
  BltnBtn = makeButton("BltnBtn", buttonBar_);
  LinkBtn = makeButton("LinkBtn", buttonBar_);
  OtherBtn = makeButton("OtherBtn", buttonBar_);
  auto* bar = new QHBoxLayout(buttonBar_);
  bar->setContentsMargins(0, 0, 0, 0);
  // The bar's visual order differs from the creation order above.
  for (QPushButton* b : {AICBtn, ClearBtn, JobBtn, BltnBtn, SubMenuBtn, LinkBtn, OtherBtn, HelpBtn, ExitBtn}) {
    b->setMinimumWidth(110);
    bar->addWidget(b);
  }
  // "&Bulletin": every bulletin of the vehicle's catalogue; shown when the viewer has the
  // bulletin windows. A vehicle with bulletins goes into the history.
  BltnBtn->hide();
  connect(BltnBtn, &QPushButton::clicked, this, [this] {
    // The feature is checked again at click time, and the vehicle is resolved with messages. The
    // history records the vehicle only when at least one bulletin was found.
    if (!Offers(TScreenRouter::TFeature::PartsBulletins) || !Resolve(true)) return;
    if (router_->SearchBulletins("", "") > 0) RecordHistory();
  });
  SubMenu = new QMenu(this);
  SubMenu->setObjectName(QStringLiteral("SubMenu"));
  // Each action starts without text; RetranslateUi fills them, and index 4 is the CD information
  // entry.
  for (QAction*& item : subMenuItems_) item = SubMenu->addAction(QString());
  cdInfoAction_ = subMenuItems_[4];
  // Import CD, Backup & Reload and Setup show when the router offers their dialogs.
  for (int hidden : {0, 2, 3}) subMenuItems_[hidden]->setVisible(false);
  connect(subMenuItems_[0], &QAction::triggered, this, [this] {
    // router_ may still be null, so every router action is guarded.
    if (router_) router_->ShowImportCd();
  });
  connect(subMenuItems_[2], &QAction::triggered, this, [this] {
    if (router_) router_->ShowBackupReload();
  });
  connect(subMenuItems_[3], &QAction::triggered, this, [this] {
    if (router_) router_->ShowSettings();
  });
  BuildProgramControls();

  connect(CarNameBtn, &QPushButton::clicked, this, &TFormTop::ChooseCatalogueByName);
  connect(ClearBtn, &QPushButton::clicked, this, &TFormTop::ClearScreenAsked);
  connect(AICBtn, &QPushButton::clicked, this, &TFormTop::ShowAIC);
  // The menu opens 70 pixels above the button's top-left corner.
  connect(SubMenuBtn, &QPushButton::clicked, this, [this] { SubMenu->popup(SubMenuBtn->mapToGlobal(QPoint(0, -70))); });
  connect(cdInfoAction_, &QAction::triggered, this, &TFormTop::ShowCdInformation);
  connect(HelpBtn, &QPushButton::clicked, this,
          [this] { ShowHelpTopic("Vantra", top_.Env().Language1, "data\\00000011.htm"); });
  connect(ExitBtn, &QPushButton::clicked, this, &TFormTop::ExitRequested);

  // Typing marks a field modified; the identifier, the serial and the category are kept in upper
  // case (identifiers are stored in upper case, so "bk3p" would never be found).
  connect(wVDS, &QLineEdit::textEdited, this, [this] {
    vdsModified_ = true;
    UpperCaseInPlace(wVDS);
  });
  connect(wVIS3, &QLineEdit::textEdited, this, [this] {
    vis3Modified_ = true;
    UpperCaseInPlace(wVIS3);
  });
  connect(wCategory, &QLineEdit::textEdited, this, [this] {
    categoryModified_ = true;
    UpperCaseInPlace(wCategory);
  });
  // The customer name keeps its case and is only marked modified.
  connect(wCustomer, &QLineEdit::textEdited, this, [this] { customerModified_ = true; });

  // The identifier's context menu pastes through the same split as Ctrl+V.
  wVDS->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wVDS, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The standard menu is owned here and deleted after exec returns.
    std::unique_ptr<QMenu> menu(wVDS->createStandardContextMenu());
    for (QAction* a : menu->actions()) {
      if (a->objectName() != QLatin1String("edit-paste")) continue;
      // Removes the stock paste connection so that the default paste does not also run.
      disconnect(a, &QAction::triggered, nullptr, nullptr);
      connect(a, &QAction::triggered, this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        // Clipboard text that is not in the display form falls back to an ordinary paste.
        if (!PasteIdentifier(text)) wVDS->paste();
      });
    }
    menu->exec(wVDS->mapToGlobal(pos));
  });

  // An explicit chain, because the widgets sit in different parents and were created in a
  // different order. It walks vehicle fields, search fields, job fields, the index buttons, then
  // the bar.
  setTabOrder(wVDS, wVIS3);
  setTabOrder(wVIS3, wCategory);
  setTabOrder(wCategory, wCustomer);
  setTabOrder(wCustomer, RBTypeL);
  setTabOrder(RBTypeL, RBTypeR);
  setTabOrder(RBTypeR, CarNameBtn);
  setTabOrder(CarNameBtn, wSection);
  setTabOrder(wSection, wDCode);
  setTabOrder(wDCode, wPName);
  setTabOrder(wPName, wPNo);
  setTabOrder(wPNo, SearchBtn);
  setTabOrder(SearchBtn, wJID);
  setTabOrder(wJID, wRemark);
  setTabOrder(wRemark, JobSrchBtn);
  setTabOrder(JobSrchBtn, PrevSrchBtn);
  setTabOrder(PrevSrchBtn, BookmarkBtn);
  setTabOrder(BookmarkBtn, PicListBtn);
  setTabOrder(PicListBtn, AllSectionBtn);
  setTabOrder(AllSectionBtn, DCodeSearchBtn);
  setTabOrder(DCodeSearchBtn, AICBtn);
  setTabOrder(AICBtn, ClearBtn);
  setTabOrder(ClearBtn, JobBtn);
  setTabOrder(JobBtn, BltnBtn);
  setTabOrder(BltnBtn, SubMenuBtn);
  setTabOrder(SubMenuBtn, LinkBtn);
  setTabOrder(LinkBtn, OtherBtn);
  setTabOrder(OtherBtn, HelpBtn);
  setTabOrder(HelpBtn, ExitBtn);
}

// "Search Condition": section and D-code above, part name and part number below, which is also
// the order Enter in an empty field walks them.
void TFormTop::BuildSearchControls() {
  SearchGroup = new QGroupBox(this);
  SearchGroup->setObjectName(QStringLiteral("SearchGroup"));
  // A limit of 0 leaves the field without a FieldLimit.
  const auto makeEdit = [this](const char* name, int width, int limit) {
    auto* e = new QLineEdit(SearchGroup);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    e->installEventFilter(this);
    if (limit > 0) SetLimit(e, limit);
    return e;
  };
  // Limits of 6 for section and D-code, 10 for part number and none for part name; widths of 100,
  // 100, 260 and 140 pixels.
  wSection = makeEdit("wSection", kIdWidth, 6);
  wDCode = makeEdit("wDCode", kIdWidth, 6);
  wPName = makeEdit("wPName", kCategoryWidth + 60, 0);
  wPNo = makeEdit("wPNo", kCategoryWidth - 60, 10);
  // D-codes, part names and part numbers are stored in upper case.
  for (QLineEdit* e : {wDCode, wPName, wPNo}) connect(e, &QLineEdit::textEdited, this, [e] { UpperCaseInPlace(e); });
  SearchBtn = new QPushButton(SearchGroup);
  SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
  SearchBtn->setAutoDefault(false);
  SearchBtn->setMinimumWidth(110);
  // Placed on the form rather than in the group, since LayOut positions it under the groups.
  AllSectionBtn = new QPushButton(this);
  AllSectionBtn->setObjectName(QStringLiteral("AllSectionBtn"));
  AllSectionBtn->setAutoDefault(false);
  AllSectionBtn->setMinimumWidth(180);
  PicListBtn = new QPushButton(this);
  PicListBtn->setObjectName(QStringLiteral("PicListBtn"));
  DCodeSearchBtn = new QPushButton(this);
  DCodeSearchBtn->setObjectName(QStringLiteral("DCodeSearchBtn"));
  // Both start hidden.
  for (QPushButton* b : {PicListBtn, DCodeSearchBtn}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(180);
    b->hide();
  }
  sectionLabel_ = new QLabel(SearchGroup);
  pNameLabel_ = new QLabel(SearchGroup);
  dCodeLabel_ = new QLabel(SearchGroup);
  pNoLabel_ = new QLabel(SearchGroup);
  const std::pair<QLabel*, QLineEdit*> pairs[] = {
      {sectionLabel_, wSection}, {dCodeLabel_, wDCode}, {pNameLabel_, wPName}, {pNoLabel_, wPNo}};
  for (const auto& [label, edit] : pairs) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(edit);
  }
  auto* grid = new QGridLayout(SearchGroup);
  grid->setHorizontalSpacing(8);
  grid->addWidget(sectionLabel_, 0, 0);
  grid->addWidget(wSection, 0, 1, Qt::AlignLeft);
  grid->addWidget(dCodeLabel_, 0, 2);
  grid->addWidget(wDCode, 0, 3, Qt::AlignLeft);
  grid->addWidget(pNameLabel_, 1, 0);
  grid->addWidget(wPName, 1, 1, Qt::AlignLeft);
  grid->addWidget(pNoLabel_, 1, 2);
  grid->addWidget(wPNo, 1, 3, Qt::AlignLeft);
  // The search button spans both rows at the group's right edge.
  grid->addWidget(SearchBtn, 0, 4, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
  grid->setColumnStretch(4, 1);

  connect(SearchBtn, &QPushButton::clicked, this, &TFormTop::Search);
  connect(AllSectionBtn, &QPushButton::clicked, this, &TFormTop::ShowAllSections);
  connect(PicListBtn, &QPushButton::clicked, this, &TFormTop::ShowPictorialIndex);
  connect(DCodeSearchBtn, &QPushButton::clicked, this, &TFormTop::ShowDCodeEntry);
}

void TFormTop::SetUpMarketControls() {
  const db::Market market = top_.Connections().Market();
  if (home_) {
    // Home market: the category accepts 9 characters and there is no customer field.
    SetLimit(wCategory, 9);
    wCustomer->hide();
    customerLabel_->hide();
  } else {
    // Other markets: the limits come from the schema widths of the licence plate and customer
    // fields, with fallbacks of 20 and 32767.
    SetLimit(wCategory, FieldWidth(tbl::BTCENLI, fld::XC26LCNO, market, 20));
    SetLimit(wCustomer, FieldWidth(tbl::BTCECST, fld::XC26LTNM, market, 32767));
    wCustomer->show();
    customerLabel_->show();
  }
  RBTypeL->setVisible(bothSides_);
  RBTypeR->setVisible(bothSides_);
  // Any steering value other than "R" selects L.
  if (top_.Env().RLKind == "R")
    RBTypeR->setChecked(true);
  else
    RBTypeL->setChecked(true);
  // VIN mode drops the serial and its dash and widens the identifier to the category width, with
  // 17 characters allowed.
  if (vinMode_) {
    wVIS3->hide();
    dashLabel_->hide();
    wVDS->setFixedWidth(wCategory->width());
    SetLimit(wVDS, 17);
  }
  // The chooser gets the widths of these two fields.
  chooser_->SetKeyFieldWidths(wCategory->width(), wCustomer->width());
}

void TFormTop::RetranslateUi() {
  VehicleGroup->setTitle(tr("Vehicle Identification"));
  vinLabel_->setText(tr("VIN :"));
  // The caption depends on the market read in the constructor.
  categoryLabel_->setText(home_ ? tr("Model/Category :") : tr("License Plate") + QStringLiteral(" :"));
  customerLabel_->setText(tr("Customer Name :"));
  RBTypeL->setText(tr("L"));
  RBTypeR->setText(tr("R"));
  CarNameBtn->setText(tr("Model Name"));
  for (int i = 0; i < 10; ++i) panelCaptions_[i]->setText(tr(kPanelCaptions[i]));
  // The air-conditioner value is a translated word, so it is re-rendered.
  ShowAirCon();
  AICBtn->setText(tr("&AIC"));
  ClearBtn->setText(tr("&Clear Screen"));
  SubMenuBtn->setText(tr("&Submenu"));
  HelpBtn->setText(tr("&Help"));
  SearchGroup->setTitle(tr("Search Condition"));
  sectionLabel_->setText(tr("Section No :"));
  pNameLabel_->setText(tr("Part Name :"));
  dCodeLabel_->setText(tr("D-Code :"));
  pNoLabel_->setText(tr("Part Number :"));
  SearchBtn->setText(tr("Search"));
  AllSectionBtn->setText(tr("All Sections Index"));
  ExitBtn->setText(tr("&Exit"));
  PicListBtn->setText(tr("Pictorial Index"));
  DCodeSearchBtn->setText(tr("Multiple D-Code Search"));
  JobGroup->setTitle(tr("Job"));
  jidLabel_->setText(tr("Job ID :"));
  remarkLabel_->setText(tr("Remarks :"));
  JobSrchBtn->setText(tr("Job Search"));
  PrevSrchBtn->setText(tr("History"));
  BookmarkBtn->setText(tr("Bookmark"));
  JobBtn->setText(tr("Save &Job"));
  BltnBtn->setText(tr("&Bulletin"));
  subMenuItems_[0]->setText(tr("Import CD"));
  subMenuItems_[1]->setText(tr("Import local data"));
  // "&&" shows a literal ampersand in the menu.
  subMenuItems_[2]->setText(tr("Backup && Reload"));
  subMenuItems_[3]->setText(tr("Setup"));
  cdInfoAction_->setText(tr("CD information"));
  RetranslatePrograms();
  // New texts change size hints, so the positions are recomputed.
  LayOut();
}

void TFormTop::changeEvent(QEvent* event) {
  Retranslating<QWidget>::changeEvent(event);
  // Deferred to the next event-loop pass, by which time size hints reflect the new font.
  if (event->type() == QEvent::FontChange) QTimer::singleShot(0, this, &TFormTop::LayOut);
}

// The groups and the panel are centred horizontally, one below the other; "All Sections Index"
// centred below the groups, "Pictorial Index" ending 10 pixels left of it and "Multiple D-Code
// Search" starting 10 pixels right of it; the buttons under the panel.
void TFormTop::LayOut() {
  // isHidden rather than isVisible, so this works before the form is shown.
  const bool jobs = !JobGroup->isHidden();
  // All groups and the panel share one width of at least 640 pixels.
  const int w = std::max({kGroupWidth, VehicleGroup->sizeHint().width(), SearchGroup->sizeHint().width(),
                          jobs ? JobGroup->sizeHint().width() : 0, PanelAIC->sizeHint().width()});
  const int gh = VehicleGroup->sizeHint().height();
  const int sh = SearchGroup->sizeHint().height();
  const int ph = PanelAIC->sizeHint().height();
  const QSize bs = buttonBar_->sizeHint();
  // A button's hint widened to its minimum width, so the index buttons are at least 180 pixels
  // wide.
  const auto size = [](const QPushButton* b) { return b->sizeHint().expandedTo(b->minimumSize()); };
  const QSize as = size(AllSectionBtn);
  int y = 16;
  VehicleGroup->setGeometry((width() - w) / 2, y, w, gh);
  y += gh + 10;
  SearchGroup->setGeometry((width() - w) / 2, y, w, sh);
  y += sh + 10;
  if (jobs) {
    const int jh = JobGroup->sizeHint().height();
    JobGroup->setGeometry((width() - w) / 2, y, w, jh);
    y += jh + 10;
  }
  y += 2;
  // For a 900-pixel form and a 180-pixel button, ax is 360. The pictorial button then ends at 350
  // and the D-code button starts at 550.
  const int ax = (width() - as.width()) / 2;
  AllSectionBtn->setGeometry(ax, y, as.width(), as.height());
  const QSize ps = size(PicListBtn), ds = size(DCodeSearchBtn);
  // Both side buttons take the height of the All Sections button so that the row lines up.
  PicListBtn->setGeometry(ax - 10 - ps.width(), y, ps.width(), as.height());
  DCodeSearchBtn->setGeometry(ax + as.width() + 10, y, ds.width(), as.height());
  y += as.height() + 12;
  PanelAIC->setGeometry((width() - w) / 2, y, w, ph);
  y += ph + 16;
  buttonBar_->setGeometry((width() - bs.width()) / 2, y, bs.width(), bs.height());
  // The minimum size is the widest part plus 20 pixels, and the bar's bottom plus a 16-pixel
  // margin.
  setMinimumSize(std::max(w, bs.width()) + 20, y + bs.height() + 16);
}

void TFormTop::resizeEvent(QResizeEvent* event) {
  Retranslating<QWidget>::resizeEvent(event);
  LayOut();
}

// ---------------------------------------------------------------------------------------------
// Creation from the command line, activation, closing

void TFormTop::FillFromCommandLine() {
  const std::string& mode = top_.Start().ModeString();
  // Only modes "1" and "2" prefill the fields; other modes do nothing here.
  if (mode != "1" && mode != "2") return;
  const auto& args = top_.Start().Args();
  const auto upper = [](const std::string& s) { return Q(s).toUpper(); };
  if (vinMode_) {
    // VIN mode needs argument 1; the split form needs arguments 1 and 2.
    if (args.size() < 2) return;
    ShowText(wVDS, upper(args[1]));
    // Marked modified so that the first resolution treats the text as typed.
    vdsModified_ = true;
  } else {
    if (args.size() < 3) return;
    ShowText(wVDS, upper(args[1]));
    ShowText(wVIS3, upper(args[2]));
    vdsModified_ = vis3Modified_ = true;
  }
}

void TFormTop::SetVehicleFieldsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{wVDS, wVIS3, wCategory, wCustomer, CarNameBtn})
    w->setEnabled(enabled);
}

void TFormTop::Activate() {
  // While the parts list holds lines, the vehicle cannot be changed here.
  const bool partsListBusy = router_ && router_->PartsListHasLines();
  SetVehicleFieldsEnabled(!partsListBusy);
  // Outside the home market, the plate and customer fields are enabled only when such data exists.
  if (!partsListBusy && !home_) {
    wCategory->setEnabled(top_.Connections().HasLicensePlates());
    wCustomer->setEnabled(top_.Connections().HasCustomers());
  }
  // With no catalogue yet the identifier gets the focus, otherwise the section field.
  if (top_.Vehicle().Job().CatalogNo.empty())
    wVDS->setFocus();
  else
    wSection->setFocus();
}

void TFormTop::showEvent(QShowEvent* event) {
  Retranslating<QWidget>::showEvent(event);
  // Activate runs again through this hook, as well as directly below.
  HookMdiActivation(this, [this] { Activate(); });
  UpdateRouterControls();
  LayOut();
  Activate();
  // A catalogue named on the command line is opened once the screen is up.
  const std::string& mode = top_.Start().ModeString();
  // commandLineDone_ makes this happen once, and only for modes "11" and "12" with more than three
  // arguments.
  if (!commandLineDone_ && (mode == "11" || mode == "12") && top_.Start().Args().size() > 3) {
    commandLineDone_ = true;
    // Queued so that it runs after the show has finished.
    QTimer::singleShot(0, this, &TFormTop::OpenFromCommandLine);
  }
}

void TFormTop::OpenFromCommandLine() {
  const auto& args = top_.Start().Args();
  // Checked again because this also runs as its own slot.
  if (args.size() <= 3) return;
  const bool mode11 = top_.Start().ModeString() == "11";
  const auto upper = [](const std::string& s) { return Q(s).toUpper().toStdString(); };
  // Mode 11: vehicle in arguments 7 and 8; mode 12: in arguments 5 and 6.
  const std::size_t first = mode11 ? 6 : 4;
  std::string model, serial;
  // Model and serial are read only when both exist. In mode 12 with 5 arguments, size 5 is not
  // greater than 5, so both stay empty.
  if (args.size() > first + 1) {
    model = upper(args[first]);
    serial = upper(args[first + 1]);
  }
  // The language keeps its case; the arguments at indexes 2 and 3 are upper-cased.
  const std::string language = args[1];
  const std::string catalogue = upper(args[3]);
  bool ok = false;
  try {
    ok = top_.OpenFromCommandLine(language, upper(args[2]), catalogue, model, serial);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  // A catalogue in the job is adopted even when the open reported failure.
  if (!top_.Vehicle().Job().CatalogNo.empty()) {
    catalogNo_ = top_.Vehicle().Job().CatalogNo;
    language_ = top_.Vehicle().Job().Language;
  }
  wCarName->setText(Q(top_.Vehicle().Job().DisplayName));
  if (!model.empty() || !serial.empty()) {
    if (vinMode_) {
      ShowText(wVDS, Q(model + serial));
    } else {
      ShowText(wVDS, Q(model));
      ShowText(wVIS3, Q(serial));
    }
    // The fields count as typed only when the open failed, so the next resolution works on them
    // again.
    vdsModified_ = vis3Modified_ = !ok;
    // Only the home market shows the category, in display form.
    if (ok && home_) ShowText(wCategory, Q(CategoryDisplay(top_.Vehicle().Job().Category)));
  }
  if (ok && top_.Vehicle().Job().Identified) FillSummaryPanel();
  // Mode 11: the D-code of the command line, in the sections that start with its section.
  if (!mode11 || args.size() <= 5 || top_.Vehicle().Job().CatalogNo.empty()) return;
  top_.Searches().Lists().Clear();
  top_.Searches().Lists().BookmarkMode = false;
  try {
    BusyCursor busy;
    top_.Searches().SearchDCode(args[5]);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // No hit gives a message, one hit opens its visit directly, and more hits open the hit list.
  const int count = top_.Searches().CountApplicable();
  if (count == 0) {
    InformTranslated(searchmsg::kContext, searchmsg::kNoDCode);
  } else if (count == 1) {
    top_.Searches().SelectFirstApplicable();
    if (router_) router_->OpenVisit(true);
  } else if (router_) {
    router_->ShowHitList(false);
  }
}

void TFormTop::closeEvent(QCloseEvent* event) {
  // The steering side is saved only when both sides are offered.
  if (bothSides_) {
    top_.Env().RLKind = SteeringSide();
    top_.Env().SaveSteeringSide();
  }
  Retranslating<QWidget>::closeEvent(event);
}

std::string TFormTop::SteeringSide() const {
  // An empty side means a single-side installation.
  if (!bothSides_) return {};
  return RBTypeR->isChecked() ? "R" : "L";
}

// ---------------------------------------------------------------------------------------------
// Resolution

void TFormTop::AdoptCurrentVehicle() {
  const TJobRec& job = top_.Vehicle().Job();
  // The fields now match the job, so nothing counts as typed, and a known catalogue counts as
  // chosen by name.
  vdsModified_ = vis3Modified_ = categoryModified_ = customerModified_ = false;
  catalogNo_ = job.CatalogNo;
  language_ = job.Language;
  chosenByName_ = !catalogNo_.empty();
  wCarName->setText(Q(job.DisplayName));
  if (job.Identified)
    FillSummaryPanel();
  else
    ClearSummaryPanel();
}

void TFormTop::PutVehicleFields(const TVehicleInput& in) {
  wVDS->setText(Q(in.Vds));
  wVIS3->setText(Q(in.Serial));
  wCategory->setText(Q(in.Category));
  wCustomer->setText(Q(in.Customer));
  // setText emits no textEdited, so AdoptCurrentVehicle's cleared flags hold.
  AdoptCurrentVehicle();
}

void TFormTop::ShowJobVehicle(const TVehicleInput& in) {
  const TJobRec& v = top_.Vehicle().Job();
  wVDS->setText(Q(in.Vds));
  wVIS3->setText(Q(in.Serial));
  // The home market shows the typed category; other markets show the job's licence plate and last
  // name.
  wCategory->setText(Q(top_.Connections().HomeMarket() ? in.Category : v.LicensePlate));
  wCustomer->setText(Q(top_.Connections().HomeMarket() ? std::string() : v.LastName));
  wCarName->setText(Q(v.DisplayName));
  if (v.Identified)
    FillSummaryPanel();
  else
    ClearSummaryPanel();
}

bool TFormTop::Resolve(bool messages) {
  TVehicleInput in;
  in.Vds = S(wVDS);
  // VIN mode has no serial, and the home market has no customer.
  in.Serial = vinMode_ ? std::string() : S(wVIS3);
  in.Category = S(wCategory);
  in.Customer = home_ ? std::string() : S(wCustomer);
  in.VdsModified = vdsModified_;
  in.SerialModified = vis3Modified_;
  in.CategoryModified = categoryModified_;
  in.CustomerModified = customerModified_;
  in.SteeringSide = SteeringSide();
  in.CatalogNo = catalogNo_;
  in.Language = language_;
  in.ChosenByName = chosenByName_;
  // Taken before resolution, since the fields are rewritten afterwards.
  const bool identifierGiven = !Blank(wVDS) && (vinMode_ || !Blank(wVIS3));

  bool ok = false;
  try {
    // The fields and flags are written back from `in` after this call, so what resolution leaves
    // there becomes the screen state.
    ok = top_.ResolveVehicle(in, messages);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    ok = false;
  }

  // Text that already matches is not rewritten, which keeps the caret and selection. ShowText lets
  // resolved text exceed the typing limit.
  const auto put = [](QLineEdit* e, const std::string& value) {
    if (e->text() != Q(value)) ShowText(e, Q(value));
  };
  put(wVDS, in.Vds);
  // The serial and category are shown upper-cased; the identifier is shown as resolution left it.
  if (!vinMode_) put(wVIS3, Q(in.Serial).toUpper().toStdString());
  put(wCategory, Q(in.Category).toUpper().toStdString());
  vdsModified_ = in.VdsModified;
  vis3Modified_ = in.SerialModified;
  categoryModified_ = in.CategoryModified;
  customerModified_ = in.CustomerModified;
  catalogNo_ = in.CatalogNo;
  language_ = in.Language;
  chosenByName_ = in.ChosenByName;

  wCarName->setText(Q(top_.Vehicle().Job().DisplayName));
  if (ok) {
    FillSummaryPanel();
  } else {
    ClearSummaryPanel();
    // Focus returns to the identifier only when one was typed and messages were shown.
    if (identifierGiven && messages) wVDS->setFocus();
  }
  return ok;
}

void TFormTop::ResolveAndGoOn() {
  if (Resolve(true)) wSection->setFocus();
}

// The serial is not considered; the customer counts only outside the home market.
bool TFormTop::IdentifierEmpty() const { return Blank(wVDS) && Blank(wCategory) && (home_ || Blank(wCustomer)); }

bool TFormTop::AnyVehicleInput() const {
  return !Blank(wVDS) || (!vinMode_ && !Blank(wVIS3)) || !Blank(wCategory) || (!home_ && !Blank(wCustomer));
}

// Enter with nothing to resolve: on to the next field that can identify a vehicle.
void TFormTop::FocusWhenIdentifierEmpty(QLineEdit* stay) {
  // Home market: the category. Otherwise the licence plate field if plates exist, then the
  // customer field if customers exist, else the calling field keeps the focus.
  if (home_)
    wCategory->setFocus();
  else if (top_.Connections().HasLicensePlates())
    wCategory->setFocus();
  else if (top_.Connections().HasCustomers())
    wCustomer->setFocus();
  else
    stay->setFocus();
}

bool TFormTop::PasteIdentifier(const QString& pasted) {
  // VIN mode has no separate serial field to split into.
  if (vinMode_) return false;
  // An identifier in its display form, model part "-" serial, as the viewer shows and prints it.
  static const QRegularExpression displayForm(QStringLiteral("^\\s*([A-Za-z0-9]+)-([A-Za-z0-9]+)\\s*$"));
  // For example, " ab12-345 " gives model "AB12" and serial "345".
  const QRegularExpressionMatch m = displayForm.match(pasted);
  if (!m.hasMatch()) return false;
  const QString model = m.captured(1).toUpper(), serial = m.captured(2).toUpper();
  // Parts longer than the base limits (9 and 8) are refused, and the caller then pastes normally.
  if (model.size() > FieldMaxLength(wVDS) || serial.size() > FieldMaxLength(wVIS3)) return false;
  ShowText(wVDS, model);
  ShowText(wVIS3, serial);
  vdsModified_ = vis3Modified_ = true;
  // Typing then goes on at the end of the serial.
  wVIS3->setFocus();
  wVIS3->setCursorPosition(static_cast<int>(serial.size()));
  return true;
}

bool TFormTop::eventFilter(QObject* watched, QEvent* event) {
  // When the identifier loses focus, the serial (the category in VIN mode) selects its text if it
  // gained the focus; the event is not consumed.
  if (event->type() == QEvent::FocusOut) {
    // Leaving a field selects the whole text of the field that now has the focus.
    QLineEdit* next = nullptr;
    if (watched == wVDS)
      next = vinMode_ ? wCategory : wVIS3;
    else if (watched == wCategory)
      next = vinMode_ ? wVDS : wVIS3;
    if (next && next->hasFocus()) next->selectAll();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Enter with Ctrl or Alt is not treated as Enter.
  const bool enter = IsEnter(key) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Search fields get every key event, but SearchFieldKey consumes only Enter.
  for (QLineEdit* field : {wSection, wDCode, wPName, wPNo})
    if (watched == field) return SearchFieldKey(field, enter);

  if (watched == wVDS) {
    // A paste in display form is consumed; any other paste falls through to the field.
    if (key->matches(QKeySequence::Paste) && PasteIdentifier(QGuiApplication::clipboard()->text())) return true;
    if (enter) {
      // Outside VIN mode, Enter in the model part only moves on to the serial; it does not
      // resolve.
      if (!vinMode_)
        wVIS3->setFocus();
      else if (IdentifierEmpty())
        FocusWhenIdentifierEmpty(wVDS);
      else
        ResolveAndGoOn();
      return true;
    }
    // The "-" of the printed form (model part "-" serial) leads on to the serial, as a paste does.
    if (!vinMode_ && key->text() == QLatin1String("-") &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      wVIS3->setFocus();
      return true;
    }
    if (!vinMode_ && !key->text().isEmpty() && key->text().at(0).isPrint() && key->key() != Qt::Key_Backspace &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const int length = static_cast<int>(wVDS->text().size());
      const int selStart = wVDS->hasSelectedText() ? wVDS->selectionStart() : wVDS->cursorPosition();
      const int selLength = static_cast<int>(wVDS->selectedText().size());
      // replacingAll holds when the selection starts at 0 and covers at least all but one
      // character. For a 9-character text, selecting 8 from the start lets typing replace in
      // place.
      const bool replacingAll = selStart == 0 && selLength >= length - 1;
      // Example: limit 9, the field holds 9 characters and nothing is selected. The key moves
      // focus to the serial and is resent there, so the character lands in the serial.
      if (length >= FieldMaxLength(wVDS) && !replacingAll) {
        wVIS3->setFocus();
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<ushort>(key->count()));
        // The copy is delivered synchronously to the serial field, and the original is consumed.
        QApplication::sendEvent(wVIS3, &copy);
        return true;
      }
    }
    return false;
  }
  // The remaining fields react only to Enter.
  if (!enter) return false;
  if (watched == wVIS3) {
    // Enter in the serial resolves when any identifying field has text.
    if (AnyVehicleInput())
      ResolveAndGoOn();
    else
      FocusWhenIdentifierEmpty(wVIS3);
    return true;
  }
  if (watched == wCategory) {
    // With nothing typed, Enter goes on to the customer field if that can identify a vehicle, else
    // back to the identifier.
    if (AnyVehicleInput())
      ResolveAndGoOn();
    else if (!home_ && top_.Connections().HasCustomers())
      wCustomer->setFocus();
    else
      wVDS->setFocus();
    return true;
  }
  if (watched == wCustomer) {
    if (AnyVehicleInput())
      ResolveAndGoOn();
    else
      wVDS->setFocus();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Summary panel

void TFormTop::ClearSummaryPanel() {
  for (QLabel* l : {wEngine, wCC, wMission, wBody, wDoor, wGrade, wExtCol, wIntCol, wAirCon, wMSC})
    if (l) l->clear();
  // Reset so that a later retranslation does not bring back the old air-conditioner text.
  airCon_ = AirCon::Unknown;
}

void TFormTop::FillSummaryPanel() {
  TVehicleSummary p;
  try {
    // On failure the error is shown and the panel is filled from the default-constructed summary.
    p = BuildVehicleSummary(top_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  wEngine->setText(Q(p.Engine));
  wCC->setText(Q(p.Displacement));
  wMission->setText(Q(p.Transmission));
  wBody->setText(Q(p.Body));
  wDoor->setText(Q(p.Door));
  wGrade->setText(Q(p.Grade));
  wExtCol->setText(Q(p.ExtColour));
  wIntCol->setText(Q(p.IntColour));
  wMSC->setText(Q(p.Msc));
  // Kept as state so that RetranslateUi can render the value in the new language.
  airCon_ = p.AirConditioner;
  ShowAirCon();
}

void TFormTop::ShowAirCon() {
  switch (airCon_) {
    case AirCon::Equipped:
      wAirCon->setText(tr("Equipped"));
      break;
    case AirCon::NotEquipped:
      wAirCon->setText(tr("Not Equipped"));
      break;
    case AirCon::Unknown:
      wAirCon->clear();
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TFormTop::ClearScreen() {
  // The job ID and remark are cleared along with the vehicle fields.
  for (QLineEdit* e : {wVDS, wVIS3, wCategory, wCustomer, wJID, wRemark}) e->clear();
  wCarName->clear();
  vdsModified_ = vis3Modified_ = categoryModified_ = customerModified_ = false;
  chosenByName_ = false;
  catalogNo_.clear();
  language_.clear();
  SetVehicleFieldsEnabled(true);
  ClearSummaryPanel();
  top_.ClearVehicle();
  if (router_) router_->ClearPartsList();
  // Re-enables the fields and moves the focus to the identifier.
  Activate();
}

// The question is asked only when the parts list holds lines, and any answer but Yes keeps the
// screen.
void TFormTop::ClearScreenAsked() {
  // The parts list's own question (its context, so that it reads the same in every language).
  if (router_ && router_->PartsListHasLines() &&
      ShowTranslated(
          MsgKind::Question, MsgButtons::YesNo, "TFormPartsList",
          QT_TRANSLATE_NOOP("TFormPartsList", "All contents since saving the last Job will be discarded.\nOK?")) !=
          MsgResult::Yes)
    return;
  ClearScreen();
}

TDlgSelCatalog* TFormTop::DlgSelCatalog() {
  // Built once on first use and kept, with car names loaded for the steering side at that moment.
  if (!dlgSelCatalog_) {
    dlgSelCatalog_ = new TDlgSelCatalog(top_, this);
    dlgSelCatalog_->LoadCarNames(SteeringSide());
  }
  return dlgSelCatalog_;
}

void TFormTop::ChooseCatalogueByName() {
  // created means the dialog already existed. Its names are reloaded only when both sides are
  // offered, since the side may have changed since.
  const bool created = dlgSelCatalog_ != nullptr;
  TDlgSelCatalog* dlg = DlgSelCatalog();
  if (created && bothSides_) dlg->LoadCarNames(SteeringSide());
  if (dlg->exec() != QDialog::Accepted) return;
  // The screen is cleared before opening, even if the open then fails.
  ClearScreen();
  try {
    // A failed CD open returns quietly, before the catalogue members are set.
    if (!top_.Connections().OpenCD(MakeCdId(dlg->Side(), dlg->Kind(), dlg->Number(), bothSides_))) return;
    catalogNo_ = dlg->CatalogNo();
    language_ = dlg->Language();
    chosenByName_ = true;
    if (!top_.OpenCatalogue(catalogNo_, language_)) return;
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  wCarName->setText(Q(top_.Vehicle().Job().DisplayName));
  wSection->setFocus();
}

TFormAIC* TFormTop::FormAIC() {
  // Created once on first use and kept.
  if (!formAIC_) formAIC_ = new TFormAIC(top_, this);
  return formAIC_;
}

void TFormTop::ShowAicWindow() { FormAIC()->exec(); }

void TFormTop::ShowAIC() {
  if (!Resolve(true)) return;
  // A successful resolution is not enough: a vehicle found by plate or category with a blank
  // identifier gets this message instead.
  if (Blank(wVDS) || (!vinMode_ && Blank(wVIS3))) {
    ShowMessage(MsgKind::Info, "", tr("Please specify VIN").toStdString());
    return;
  }
  try {
    // A history failure is reported, and the AIC window still opens.
    top_.History().Record(top_.Vehicle().Job());
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  FormAIC()->exec();
}

void TFormTop::ShowCdInformation() {
  std::vector<CdInfoRow> rows;
  try {
    // A read failure is reported, and no dialog opens.
    rows = ReadCdInfo(top_.Connections().LocalDB(), bothSides_, home_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // The dialog lives on the stack and is destroyed when exec returns.
  TFormCDinfo dlg(rows, this);
  dlg.exec();
}

// ---------------------------------------------------------------------------------------------
// Searches

// Enter in a search field searches when the field holds something, else moves on in the cycle
// section -> D-code -> part name -> part number -> section.
bool TFormTop::SearchFieldKey(QLineEdit* field, bool enter) {
  if (!enter) return false;
  if (!Blank(field)) {
    Search();
    return true;
  }
  // Cycle: section, D-code, part name, part number, then back to section.
  QLineEdit* next = field == wSection ? wDCode : field == wDCode ? wPName : field == wPName ? wPNo : wSection;
  next->setFocus();
  return true;
}

void TFormTop::RecordHistory() {
  try {
    top_.History().Record(top_.Vehicle().Job());
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
}

void TFormTop::OpenSearchResult(const char* noneMessage, bool partNames, const QString& partNameKey) {
  // The vehicle is recorded in the history only when there is at least one applicable hit.
  const int count = top_.Searches().CountApplicable();
  if (count == 0) {
    InformTranslated(searchmsg::kContext, noneMessage);
    return;
  }
  RecordHistory();
  // One hit opens its visit directly. More hits open the part-name list when partNames is set,
  // otherwise the general hit list.
  if (count == 1) {
    top_.Searches().SelectFirstApplicable();
    if (router_) router_->OpenVisit(true);
  } else if (router_) {
    if (partNames)
      router_->ShowPartNameHits(partNameKey);
    else
      router_->ShowHitList(false);
  }
}

void TFormTop::ClearSearchLists() {
  TSearchLists& lists = top_.Searches().Lists();
  lists.Clear();
  // Leaves bookmark mode so the results are read as a plain search.
  lists.BookmarkMode = false;
}

void TFormTop::Search() {
  ClearSearchLists();
  // No messages here, because a part number alone may still search without a vehicle.
  const bool resolved = Resolve(false);
  const auto trimmed = [](const QLineEdit* e) { return e->text().trimmed().toStdString(); };
  const std::string section = trimmed(wSection), partName = trimmed(wPName);
  const std::string dcode = trimmed(wDCode), partNumber = trimmed(wPNo);
  // Checked before the empty-condition case: with no vehicle and no part number only the
  // identification message appears.
  if (!resolved && partNumber.empty()) {
    InformTranslated("TDataTop",
                     QT_TRANSLATE_NOOP("TDataTop", "Please input the specific vehicle identification information"));
    return;
  }
  if (section.empty() && partName.empty() && dcode.empty() && partNumber.empty()) {
    InformTranslated(searchmsg::kContext, searchmsg::kNoCondition);
    return;
  }
  if (!resolved) {
    // A part number without a vehicle: the search over every catalogue.
    if (partNumber.size() < searchmsg::kMinAllCataloguesNumber) {
      InformTranslated(searchmsg::kContext, searchmsg::kPartNumberTooShort);
      return;
    }
    SearchEveryCatalogue(partNumber);
    return;
  }
  const char* none = nullptr;
  std::string searched;
  try {
    BusyCursor busy;
    // Only one search runs, in the order section, part name, D-code, part number. A section of
    // "12" with a part number runs the section search only.
    if (!section.empty()) {
      top_.Searches().SearchSections(section);
      none = searchmsg::kNoSection;
    } else if (!partName.empty()) {
      // In the home market a full-width part name is converted to half-width before searching.
      searched = top_.Connections().HomeMarket() ? FullToHalfWidth(partName) : partName;
      top_.Searches().SearchPartName(searched);
      none = searchmsg::kNoPartName;
    } else if (!dcode.empty()) {
      top_.Searches().SearchDCode(dcode);
      none = searchmsg::kNoDCode;
    } else {
      top_.Searches().SearchPartNumber(partNumber);
      none = searchmsg::kNoPartNumber;
    }
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // searched is set only in the part-name branch, which selects the part-name hit list.
  OpenSearchResult(none, !searched.empty(), Q(searched));
}

void TFormTop::ShowAllSections() {
  TSearchLists& lists = top_.Searches().Lists();
  lists.Clear();
  lists.BookmarkMode = false;
  // Resolves with messages after the lists are cleared. An empty section string asks for every
  // section.
  if (!Resolve(true)) return;
  try {
    BusyCursor busy;
    top_.Searches().SearchSections("");
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  if (top_.Searches().CountApplicable() == 0) {
    InformTranslated(searchmsg::kContext, searchmsg::kNoSection);
    return;
  }
  RecordHistory();
  // Even a single section goes to the hit list; there is no direct open here.
  if (router_) router_->ShowHitList(false);
}

}  // namespace tarvo
