/*
 * Builds the set-up program's two dialogs over a TDataSetup and moves values both ways between
 * their controls and it. TFormInstType asks for server or client and a data folder, then hands
 * both to FirstInstallation. TFormSetup builds three tab pages in its constructor and records each
 * translatable caption in texts_, so RetranslateUi can set them again. It then loads the data
 * side's lists into the combo boxes and only afterwards shows the stored settings, because
 * selecting a value looks it up among the items already added. Form() reads every control back
 * into a TSetupForm; Ok and CdImport save that through SaveSetup and emit CdImportRequested.
 */
#include "setup/tformsetup.h"

#include "common/messages.h"
#include "platform/qtext.h"
#include "setup/setupmessages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string_view>

namespace tarvo {

namespace {

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// expression.
template <class W>
W* Named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}
// Overload for string literals; the name is read as Latin-1 and passed to the QString version.
template <class W>
W* Named(W* w, const char* name) {
  return Named(w, QString::fromLatin1(name));
}

// Picks the setter by the widget's runtime type: labels get text, any QAbstractButton (push, check
// and radio buttons) gets text, group boxes get a title. A widget of any other type is left
// unchanged without notice.
void SetText(QWidget* w, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(text);
}

// Each item shows Name and carries Code as its data; SelectData and Chosen work on the Code. The
// index is set to -1 so nothing is selected until ShowForm picks a value, and until then Chosen
// returns an empty string.
void FillList(QComboBox* box, const std::vector<TSettingItem>& items) {
  box->clear();
  for (const TSettingItem& item : items) box->addItem(Q(item.Name), Q(item.Code));
  box->setCurrentIndex(-1);
}

// findData gives -1 for a code not in the list, so an unknown code clears the selection instead of
// keeping an earlier one.
void SelectData(QComboBox* box, const QVariant& data) { box->setCurrentIndex(box->findData(data)); }

// Returns the selected item's data as text, for example "S" or "C" for wCSKind, or an empty string
// when no item is selected.
std::string Chosen(const QComboBox* box) {
  return box->currentIndex() < 0 ? std::string() : box->currentData().toString().toStdString();
}

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// Both dialogs use this one title, translated in the TFormSetup context.
QString FolderTitle() { return TFormSetup::tr("Please select data folder"); }

// The 32-pixel width keeps the "..." and "?" buttons narrow beside the fields they serve.
QPushButton* SmallButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = Named(new QPushButton(text, parent), name);
  b->setMaximumWidth(32);
  return b;
}

}  // namespace

// ---- Installation Type

TFormInstType::TFormInstType(TDataSetup& data, QWidget* parent) : Retranslating<QDialog>(parent), data_(data) {
  setObjectName(QStringLiteral("TFormInstType"));
  GroupType = Named(new QGroupBox(this), "GroupType");
  RBtnServer = Named(new QRadioButton(GroupType), "RBtnServer");
  RBtnClient = Named(new QRadioButton(GroupType), "RBtnClient");
  // Server starts checked, so the first guide text is the server one and Next sends Server unless
  // the user changes it.
  RBtnServer->setChecked(true);
  // The client caption wraps over several lines: a label beside a bare radio button.
  auto* type = new QVBoxLayout(GroupType);
  type->addWidget(RBtnServer);
  type->addWidget(RBtnClient);
  LabelDataFolder = Named(new QLabel(this), "LabelDataFolder");
  EditDataFolder = Named(new QLineEdit(this), "EditDataFolder");
  LabelDataFolder->setBuddy(EditDataFolder);
  BrowseBtn = SmallButton(this, QStringLiteral("BrowseBtn"), QStringLiteral("..."));
  LabelGuide = Named(new QLabel(this), "LabelGuide");
  LabelGuide->setWordWrap(true);
  LabelGuide->setMinimumHeight(60);
  NextBtn = Named(new QPushButton(this), "NextBtn");
  // As the default button, Next is pressed by Enter.
  NextBtn->setDefault(true);

  auto* folder = new QHBoxLayout;
  folder->addWidget(EditDataFolder);
  folder->addWidget(BrowseBtn);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(NextBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupType);
  layout->addWidget(LabelDataFolder);
  layout->addLayout(folder);
  layout->addWidget(LabelGuide);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(560, 340);

  // Only the server button is connected: the two are exclusive radio buttons in one group, so
  // choosing client also toggles server off and this one connection sees both changes.
  connect(RBtnServer, &QRadioButton::toggled, this, &TFormInstType::FollowChoice);
  // A cancelled folder dialog returns an empty string, which leaves the typed folder in place.
  connect(BrowseBtn, &QPushButton::clicked, this, [this] {
    const QString chosen = ChooseFolder(EditDataFolder->text());
    if (!chosen.isEmpty()) EditDataFolder->setText(chosen);
  });
  connect(NextBtn, &QPushButton::clicked, this, &TFormInstType::Next);
  // Sets every caption the first time; it ends with FollowChoice, so the guide text matches the
  // checked button.
  RetranslateUi();
}

void TFormInstType::RetranslateUi() {
  setWindowTitle(tr("Installation Type"));
  GroupType->setTitle(tr("Select Installation Type"));
  RBtnServer->setText(tr("Server or Stand alone(Installs catalog data)"));
  RBtnClient->setText(
      tr("Client (Used where EPC has been previously setup on a central server - does not re-install catalog "
         "data)"));
  // The long caption wraps: a radio button's text does not, so it breaks at about the window's width.
  RBtnClient->setStyleSheet(QString());
  // This caption comes from the setup message catalogue (setupmsg::kContext) instead of tr(), so
  // it is the same text the messages use.
  LabelDataFolder->setText(TranslatedText(setupmsg::kContext, setupmsg::kDataFolderLabel).c_str());
  NextBtn->setText(tr("Next >>"));
  // The guide text is translated too and depends on which button is checked, so it is set again
  // here.
  FollowChoice();
}

void TFormInstType::FollowChoice() {
  LabelGuide->setText(
      Q(TranslatedText(setupmsg::kContext, RBtnServer->isChecked() ? setupmsg::kGuideServer : setupmsg::kGuideClient)));
}

// Virtual, so a derived class can supply a folder without opening the system dialog.
QString TFormInstType::ChooseFolder(const QString& start) {
  return QFileDialog::getExistingDirectory(this, FolderTitle(), start);
}

// FirstInstallation decides: on false the dialog stays open with its values; on true accept()
// closes it with Accepted.
bool TFormInstType::Next() {
  if (!data_.FirstInstallation(RBtnServer->isChecked() ? TInstallKind::Server : TInstallKind::Client,
                               Text(EditDataFolder)))
    return false;
  accept();
  return true;
}

// ---- Vantra Setup

TFormSetup::TFormSetup(TDataSetup& data, bool firstInstallation, QWidget* parent)
    : Retranslating<QDialog>(parent), data_(data), first_(firstInstallation) {
  setObjectName(QStringLiteral("TFormSetup"));
  // A caption of this window, or one that the messages name too (their context).
  const auto text = [this](QWidget* w, const char* source) {
    const bool message =
        std::string_view(source) == setupmsg::kSaveFolder || std::string_view(source) == setupmsg::kLocalFolder ||
        std::string_view(source) == setupmsg::kBulletinFolder || std::string_view(source) == setupmsg::kBackupFolder ||
        std::string_view(source) == setupmsg::kLinkage || std::string_view(source) == setupmsg::kAlias;
    texts_.push_back({w, message ? setupmsg::kContext : "tarvo::TFormSetup", source});
    return w;
  };
  // Creates a label tied to its buddy, which may be null, and registers its caption.
  const auto label = [&](QWidget* parent, const char* source, QWidget* buddy) {
    auto* l = new QLabel(parent);
    l->setBuddy(buddy);
    text(l, source);
    return l;
  };
  PageControl = Named(new QTabWidget(this), "PageControl");
  // The three pages start without a parent; addTab later gives them to the tab widget.
  TabGeneral = Named(new QWidget, "TabGeneral");
  TabTax = Named(new QWidget, "TabTax");
  TabExtended = Named(new QWidget, "TabExtended");

  // General page.
  QWidget* g = TabGeneral;
  wCSKind = Named(new QComboBox(g), "wCSKind");
  wInstall = Named(new QLineEdit(g), "wInstall");
  // The program folder is shown and read back by Form() but cannot be edited here.
  wInstall->setReadOnly(true);
  wSave = Named(new QLineEdit(g), "wSave");
  wLocal = Named(new QLineEdit(g), "wLocal");
  wBulletin = Named(new QCheckBox(g), "wBulletin");
  wBltnDir = Named(new QLineEdit(g), "wBltnDir");
  wBackupKind = Named(new QCheckBox(g), "wBackupKind");
  wBackupDir = Named(new QLineEdit(g), "wBackupDir");
  wCountry = Named(new QComboBox(g), "wCountry");
  wLang1 = Named(new QComboBox(g), "wLang1");
  wLang2 = Named(new QComboBox(g), "wLang2");
  wPaperSize = Named(new QComboBox(g), "wPaperSize");
  // Paper sizes come from PaperSizes(), not from the data side's lists. Their integer Code is the
  // item data that Form() reads with toInt().
  for (const TPaperSize& p : PaperSizes()) wPaperSize->addItem(QString::fromLatin1(p.Name), p.Code);
  wRenkei = Named(new QCheckBox(g), "wRenkei");
  wCmbRenkei = Named(new QComboBox(g), "wCmbRenkei");
  wHiseibi = Named(new QCheckBox(g), "wHiseibi");
  for (QComboBox* box : {wCountry, wLang1, wLang2}) box->setMinimumWidth(200);

  auto* form = new QGridLayout;
  int row = 0;
  // Lays out one folder row: the check box, or else a caption label, in column 0, then the field,
  // "..." and "?". It advances row itself and returns both buttons so the caller can keep them. A
  // null help key hides the "?".
  const auto folderRow = [&](const char* caption, QLineEdit* field, QWidget* check, const char* help,
                             const char* name) {
    if (check)
      form->addWidget(check, row, 0);
    else
      form->addWidget(label(g, caption, field), row, 0);
    form->addWidget(field, row, 1);
    auto* browse = SmallButton(g, QString::fromLatin1(name) + QStringLiteral("BrowseBtn"), QStringLiteral("..."));
    auto* q = SmallButton(g, QString::fromLatin1(name) + QStringLiteral("HelpBtn"), QStringLiteral("?"));
    form->addWidget(browse, row, 2);
    form->addWidget(q, row, 3);
    // The field pointer is captured, so each browse button fills only its own row's field.
    connect(browse, &QPushButton::clicked, this, [this, field] { Browse(field); });
    if (help)
      connect(q, &QPushButton::clicked, this, [this, help] { Help(help); });
    else
      q->hide();
    ++row;
    return std::pair{browse, q};
  };
  // The two fixed rows advance row by hand with row++, while folderRow advances it itself.
  form->addWidget(label(g, QT_TR_NOOP("Installation Type"), wCSKind), row, 0);
  form->addWidget(wCSKind, row++, 1);
  form->addWidget(label(g, QT_TR_NOOP("Program File Location"), wInstall), row, 0);
  form->addWidget(wInstall, row++, 1);
  folderRow(setupmsg::kSaveFolder, wSave, nullptr, setupmsg::kHelpSave, "Save");
  folderRow(setupmsg::kLocalFolder, wLocal, nullptr, setupmsg::kHelpLocal, "Local");
  text(wBulletin, setupmsg::kBulletinFolder);
  // The bulletin row's buttons are kept because the constructor hides them outside the home market
  // and FollowChecks enables the browse button.
  std::tie(BltnBrowseBtn, BltnHelpBtn) = folderRow(nullptr, wBltnDir, wBulletin, setupmsg::kHelpBulletin, "Bltn");
  text(wBackupKind, setupmsg::kBackupFolder);
  folderRow(nullptr, wBackupDir, wBackupKind, setupmsg::kHelpBackup, "Backup");

  auto* lists = new QGridLayout;
  lists->addWidget(label(g, QT_TR_NOOP("Country"), wCountry), 0, 0);
  lists->addWidget(wCountry, 0, 1);
  lists->addWidget(label(g, QT_TR_NOOP("Paper Size"), wPaperSize), 0, 2);
  lists->addWidget(wPaperSize, 0, 3);
  lists->addWidget(label(g, QT_TR_NOOP("Primary Language"), wLang1), 1, 0);
  lists->addWidget(wLang1, 1, 1);
  lists->addWidget(label(g, QT_TR_NOOP("Secondary Language"), wLang2), 2, 0);
  lists->addWidget(wLang2, 2, 1);
  text(wRenkei, setupmsg::kLinkage);
  text(wHiseibi, QT_TR_NOOP("Enable Part Supersession Search"));
  auto* linkage = new QHBoxLayout;
  linkage->addWidget(wRenkei);
  linkage->addWidget(wCmbRenkei);
  linkage->addStretch();

  GroupFolders = Named(new QGroupBox(g), "GroupFolders");
  text(GroupFolders, QT_TR_NOOP("Catalog Data File Location"));
  auto* folders = new QGridLayout(GroupFolders);
  folders->setVerticalSpacing(2);
  // One row per data path, each with an R/L combo, a CD combo of 18 items (A1 to A9, then B1 to
  // B9), a folder field and a browse button. They are placed in blocks of five rows and four
  // columns: i = 7 gives r = 2, c = 4, the third row of the second block.
  for (int i = 0; i < TAppEnv::MaxDataPaths; ++i) {
    const QString n = QString::number(i + 1);
    RLKind[i] = Named(new QComboBox(GroupFolders), QStringLiteral("RLKind") + n);
    RLKind[i]->addItems({QStringLiteral("R"), QStringLiteral("L")});
    CDNo[i] = Named(new QComboBox(GroupFolders), QStringLiteral("CDNo") + n);
    for (const char kind : {'A', 'B'})
      for (int d = 1; d <= 9; ++d) CDNo[i]->addItem(QString(QChar(kind)) + QString::number(d));
    Folder[i] = Named(new QLineEdit(GroupFolders), QStringLiteral("Folder") + n);
    auto* browse = SmallButton(GroupFolders, QStringLiteral("FolderBrowseBtn") + n, QStringLiteral("..."));
    // i is captured by value and Folder[i] is read when clicked, so each button serves its own
    // row.
    connect(browse, &QPushButton::clicked, this, [this, i] { Browse(Folder[i]); });
    const int r = i % 5, c = (i / 5) * 4;
    folders->addWidget(RLKind[i], r, c);
    folders->addWidget(CDNo[i], r, c + 1);
    folders->addWidget(Folder[i], r, c + 2);
    folders->addWidget(browse, r, c + 3);
  }
  // Row 5, column 7 lies below the blocks, which use rows 0 to 4, at the right edge of the second
  // block.
  auto* foldersHelp = SmallButton(GroupFolders, QStringLiteral("FoldersHelpBtn"), QStringLiteral("?"));
  connect(foldersHelp, &QPushButton::clicked, this, [this] { Help(setupmsg::kHelpCatalogue); });
  folders->addWidget(foldersHelp, 5, 7);
  // Columns 2 and 6 hold the folder fields of the first two blocks, so those widen with the
  // window.
  folders->setColumnStretch(2, 1);
  folders->setColumnStretch(6, 1);

  auto* general = new QVBoxLayout(g);
  general->addLayout(form);
  general->addLayout(lists);
  general->addLayout(linkage);
  general->addWidget(wHiseibi);
  general->addWidget(GroupFolders);
  general->addStretch();

  // Tax page.
  QWidget* t = TabTax;
  CheckTax1 = Named(new QCheckBox(t), "CheckTax1");
  wTax1 = Named(new QLineEdit(t), "wTax1");
  CheckTax2 = Named(new QCheckBox(t), "CheckTax2");
  wTax2 = Named(new QLineEdit(t), "wTax2");
  for (QLineEdit* e : {wTax1, wTax2}) {
    // Tax rates are at most six characters, right-aligned like numbers.
    e->setMaxLength(6);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(70);
  }
  CheckTax2on1 = Named(new QCheckBox(t), "CheckTax2on1");
  GroupRounding = Named(new QGroupBox(t), "GroupRounding");
  auto* roundingLayout = new QVBoxLayout(GroupRounding);
  // Button index 0, 1 or 2 is the Setting.Rounding value that ShowForm checks and Form() reads
  // back.
  const char* roundNames[] = {"RoundUp", "RoundDown", "RoundOff"};
  for (int i = 0; i < 3; ++i) {
    rounding_[i] = Named(new QRadioButton(GroupRounding), roundNames[i]);
    roundingLayout->addWidget(rounding_[i]);
  }
  wSignFig = Named(new QLineEdit(t), "wSignFig");
  // The significant figure is a single character.
  wSignFig->setMaxLength(1);
  wSignFig->setMaximumWidth(40);
  text(CheckTax1, QT_TR_NOOP("Tax1"));
  text(CheckTax2, QT_TR_NOOP("Tax2"));
  text(CheckTax2on1, QT_TR_NOOP("Tax2 on Tax1"));
  text(GroupRounding, QT_TR_NOOP("Rounding"));
  text(rounding_[0], QT_TR_NOOP("Round Up"));
  text(rounding_[1], QT_TR_NOOP("Round Down"));
  text(rounding_[2], QT_TR_NOOP("Round Off"));
  auto* tax = new QGridLayout(t);
  tax->addWidget(CheckTax1, 0, 0);
  tax->addWidget(wTax1, 0, 1);
  tax->addWidget(new QLabel(QStringLiteral("%"), t), 0, 2);
  tax->addWidget(CheckTax2, 1, 0);
  tax->addWidget(wTax2, 1, 1);
  tax->addWidget(new QLabel(QStringLiteral("%"), t), 1, 2);
  tax->addWidget(CheckTax2on1, 2, 0, 1, 3);
  // The rounding group spans rows 0 to 2 in column 3, beside both tax rates and the "Tax2 on Tax1"
  // box.
  tax->addWidget(GroupRounding, 0, 3, 3, 1);
  tax->addWidget(label(t, QT_TR_NOOP("Significant Figure"), wSignFig), 3, 0);
  tax->addWidget(wSignFig, 3, 1);
  // This label has no buddy; it spans columns 2 and 3 after the significant-figure field.
  tax->addWidget(label(t, QT_TR_NOOP("Decimal places"), nullptr), 3, 2, 1, 2);
  tax->setColumnStretch(4, 1);
  tax->setRowStretch(4, 1);

  // Extended page.
  QWidget* x = TabExtended;
  wRLType = Named(new QComboBox(x), "wRLType");
  CheckExtDB = Named(new QCheckBox(x), "CheckExtDB");
  GroupExtDB = Named(new QGroupBox(x), "GroupExtDB");
  EditAlias = Named(new QLineEdit(GroupExtDB), "EditAlias");
  EditUser = Named(new QLineEdit(GroupExtDB), "EditUser");
  EditPasswd = Named(new QLineEdit(GroupExtDB), "EditPasswd");
  // The password is typed hidden but read back as plain text by Form().
  EditPasswd->setEchoMode(QLineEdit::Password);
  CheckPrice = Named(new QCheckBox(GroupExtDB), "CheckPrice");
  CheckSS = Named(new QCheckBox(GroupExtDB), "CheckSS");
  text(CheckExtDB, QT_TR_NOOP("Ext Database"));
  text(CheckPrice, QT_TR_NOOP("Price"));
  text(CheckSS, QT_TR_NOOP("SuperSession"));
  auto* ext = new QGridLayout(GroupExtDB);
  ext->addWidget(label(GroupExtDB, setupmsg::kAlias, EditAlias), 0, 0);
  ext->addWidget(EditAlias, 0, 1);
  ext->addWidget(label(GroupExtDB, QT_TR_NOOP("UserID"), EditUser), 1, 0);
  ext->addWidget(EditUser, 1, 1);
  ext->addWidget(label(GroupExtDB, QT_TR_NOOP("Password"), EditPasswd), 2, 0);
  ext->addWidget(EditPasswd, 2, 1);
  ext->addWidget(CheckPrice, 3, 0);
  ext->addWidget(CheckSS, 3, 1);
  auto* extended = new QGridLayout(x);
  extended->addWidget(label(x, QT_TR_NOOP("R/L Type"), wRLType), 0, 0);
  extended->addWidget(wRLType, 0, 1);
  extended->addWidget(CheckExtDB, 1, 0, 1, 2);
  extended->addWidget(GroupExtDB, 2, 0, 1, 3);
  extended->setColumnStretch(2, 1);
  extended->setRowStretch(3, 1);

  // Tab texts are set by index in RetranslateUi. This order fixes index 1 as the tax page
  // (FollowCountry) and index 2 as the extended page (home market).
  PageControl->addTab(TabGeneral, QString());
  PageControl->addTab(TabTax, QString());
  PageControl->addTab(TabExtended, QString());

  OKBtn = Named(new QPushButton(this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(this), "CancelBtn");
  CDImportBtn = Named(new QPushButton(this), "CDImportBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(CDImportBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);
  resize(900, 720);

  connect(OKBtn, &QPushButton::clicked, this, &TFormSetup::Ok);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(CDImportBtn, &QPushButton::clicked, this, &TFormSetup::CdImport);
  connect(wCountry, &QComboBox::currentIndexChanged, this, &TFormSetup::FollowCountry);
  // Every check box here and wRLType call the same FollowChecks, which recomputes all dependent
  // states each time.
  for (QCheckBox* box : {wBulletin, wBackupKind, CheckTax1, CheckTax2, CheckExtDB, wRenkei})
    connect(box, &QCheckBox::toggled, this, &TFormSetup::FollowChecks);
  connect(wRLType, &QComboBox::currentIndexChanged, this, &TFormSetup::FollowChecks);

  // Must run before ShowForm: it adds the wCSKind and wRLType items that SelectData looks up.
  // Their indices are still -1 here, so no item is preselected.
  RetranslateUi();
  // LoadLists runs before Lists() is read, so the combos below are filled from what was just
  // loaded.
  data_.LoadLists();
  const TSettingLists& l = data_.Lists();
  FillList(wCountry, l.Countries);
  FillList(wLang1, l.Languages);
  FillList(wLang2, l.Languages);
  wCmbRenkei->clear();
  // Linkage kinds use the same string as their text and their data.
  for (const std::string& k : l.LinkageKinds) wCmbRenkei->addItem(Q(k), Q(k));
  wCmbRenkei->setVisible(l.LinkageListShown);
  // Outside the home market: the bulletin folder and the extended functions.
  const bool home = data_.HomeMarket();
  for (QWidget* w : {static_cast<QWidget*>(wBulletin), static_cast<QWidget*>(wBltnDir),
                     static_cast<QWidget*>(BltnBrowseBtn), static_cast<QWidget*>(BltnHelpBtn)})
    w->setVisible(!home);
  PageControl->setTabVisible(2, !home);
  // Called last, once every combo holds its items, so each stored code can be found.
  ShowForm(data_.ShowSettings());
  CDImportBtn->setEnabled(data_.CdImportEnabled(first_));
}

// The two fixed combos are rebuilt because their item texts are translated. Their items are
// re-added in the same order with the same codes ("S"/"C", "O"/"B"), so restoring the saved index
// keeps the selection.
void TFormSetup::RetranslateUi() {
  setWindowTitle(tr("Vantra Setup"));
  PageControl->setTabText(0, tr("Vantra Setup"));
  PageControl->setTabText(1, tr("Tax Rates"));
  PageControl->setTabText(2, tr("Extended Function"));
  // Each recorded caption is translated with the context stored for it, so message texts and this
  // window's texts each come from their own catalogue.
  for (const Caption& c : texts_) SetText(c.widget, QCoreApplication::translate(c.context, c.source));
  const int kind = wCSKind->currentIndex();
  wCSKind->clear();
  wCSKind->addItem(tr("Server / Stand-Alone"), QStringLiteral("S"));
  wCSKind->addItem(tr("Client"), QStringLiteral("C"));
  wCSKind->setCurrentIndex(kind);
  const int rl = wRLType->currentIndex();
  wRLType->clear();
  wRLType->addItem(tr("One Side (Right Handle or Left Handle)"), QStringLiteral("O"));
  wRLType->addItem(tr("Both"), QStringLiteral("B"));
  wRLType->setCurrentIndex(rl);
  OKBtn->setText(tr("OK"));
  CancelBtn->setText(tr("Cancel"));
  CDImportBtn->setText(tr("CD import"));
}

void TFormSetup::ShowForm(const TSetupForm& f) {
  // The window always opens on the first page.
  PageControl->setCurrentIndex(0);
  SelectData(wCSKind, Q(f.CS));
  wInstall->setText(Q(f.InstallPath));
  wSave->setText(Q(f.SavePath));
  wLocal->setText(Q(f.LocalPath));
  wBulletin->setChecked(f.Bulletin);
  wBltnDir->setText(Q(f.BulletinDir));
  wBackupKind->setChecked(f.Backup);
  wBackupDir->setText(Q(f.BackupDir));
  SelectData(wCountry, Q(f.Setting.Country));
  SelectData(wLang1, Q(f.Setting.Language1));
  SelectData(wLang2, Q(f.Setting.Language2));
  SelectData(wPaperSize, f.PaperSize);
  wRenkei->setChecked(f.Setting.Renkei);
  // An empty linkage kind gives no selection, and so does one not found in the list (findData
  // returns -1).
  wCmbRenkei->setCurrentIndex(f.Setting.RenkeiKind.empty() ? -1 : wCmbRenkei->findData(Q(f.Setting.RenkeiKind)));
  // With the list hidden the first item is selected instead; Form() ignores this combo in that
  // case.
  if (!data_.Lists().LinkageListShown) wCmbRenkei->setCurrentIndex(0);
  wHiseibi->setChecked(f.Setting.Hiseibi);
  SelectData(wRLType, Q(f.RLType));
  // Rows is indexed against arrays of MaxDataPaths entries, so f.Rows must not hold more rows than
  // that.
  for (std::size_t i = 0; i < f.Rows.size(); ++i) {
    // A side or CD text not among the items gives index -1 and no selection.
    RLKind[i]->setCurrentIndex(RLKind[i]->findText(Q(f.Rows[i].Side)));
    CDNo[i]->setCurrentIndex(CDNo[i]->findText(Q(f.Rows[i].Cd)));
    Folder[i]->setText(Q(f.Rows[i].Folder));
  }
  CheckTax1->setChecked(f.Setting.Tax1);
  wTax1->setText(Q(f.Setting.Tax1Rate));
  CheckTax2->setChecked(f.Setting.Tax2);
  wTax2->setText(Q(f.Setting.Tax2Rate));
  CheckTax2on1->setChecked(f.Setting.Tax2onTax1);
  for (int i = 0; i < 3; ++i) rounding_[i]->setChecked(f.Setting.Rounding == i);
  wSignFig->setText(Q(f.Setting.SignificantFigure));
  CheckExtDB->setChecked(f.External);
  EditAlias->setText(Q(f.Alias));
  EditUser->setText(Q(f.User));
  EditPasswd->setText(Q(f.Password));
  CheckPrice->setChecked(f.Price);
  CheckSS->setChecked(f.SuperSession);
  // Called directly because the setters only emit signals when a value changes; this makes page
  // visibility and enabled states match the loaded values in every case.
  FollowCountry();
  FollowChecks();
}

// Reads every control into a fresh TSetupForm; unselected combos give empty strings and no
// rounding choice gives -1.
TSetupForm TFormSetup::Form() const {
  TSetupForm f;
  f.CS = Chosen(wCSKind);
  f.InstallPath = Text(wInstall);
  f.SavePath = Text(wSave);
  f.LocalPath = Text(wLocal);
  f.Bulletin = wBulletin->isChecked();
  f.BulletinDir = Text(wBltnDir);
  f.Backup = wBackupKind->isChecked();
  f.BackupDir = Text(wBackupDir);
  // -1 when no paper size is selected; otherwise the size's Code.
  f.PaperSize = wPaperSize->currentIndex() < 0 ? -1 : wPaperSize->currentData().toInt();
  f.RLType = Chosen(wRLType);
  for (std::size_t i = 0; i < f.Rows.size(); ++i) {
    // The side is copied only when f.SidesEnabled() holds; otherwise each row keeps its default
    // side.
    if (f.SidesEnabled()) f.Rows[i].Side = RLKind[i]->currentText().toStdString();
    f.Rows[i].Cd = CDNo[i]->currentText().toStdString();
    f.Rows[i].Folder = Text(Folder[i]);
  }
  f.External = CheckExtDB->isChecked();
  f.Alias = Text(EditAlias);
  f.User = Text(EditUser);
  f.Password = Text(EditPasswd);
  f.Price = CheckPrice->isChecked();
  f.SuperSession = CheckSS->isChecked();
  TSettingForm& s = f.Setting;
  s.Country = Chosen(wCountry);
  s.Language1 = Chosen(wLang1);
  s.Language2 = Chosen(wLang2);
  s.Tax1 = CheckTax1->isChecked();
  s.Tax1Rate = Text(wTax1);
  s.Tax2 = CheckTax2->isChecked();
  s.Tax2Rate = Text(wTax2);
  s.Tax2onTax1 = CheckTax2on1->isChecked();
  s.Rounding = -1;
  // Starts at -1 and takes the index of the checked button, so "Round Off" gives 2.
  for (int i = 0; i < 3; ++i)
    if (rounding_[i]->isChecked()) s.Rounding = i;
  s.SignificantFigure = Text(wSignFig);
  s.Renkei = wRenkei->isChecked();
  // Empty while the linkage list is hidden, whatever index ShowForm forced.
  s.RenkeiKind = data_.Lists().LinkageListShown ? Chosen(wCmbRenkei) : std::string();
  s.Hiseibi = wHiseibi->isChecked();
  return f;
}

// The tax page is hidden only for country code "JP"; with no country selected, Chosen is empty and
// the page shows.
void TFormSetup::FollowCountry() { PageControl->setTabVisible(1, Chosen(wCountry) != "JP"); }

// Derives enabled and visible states from the boxes' current values and changes no values. The
// bulletin help button and the backup browse button are not touched.
void TFormSetup::FollowChecks() {
  wBltnDir->setEnabled(wBulletin->isChecked());
  BltnBrowseBtn->setEnabled(wBulletin->isChecked());
  wBackupDir->setEnabled(wBackupKind->isChecked());
  wTax1->setEnabled(CheckTax1->isChecked());
  wTax2->setEnabled(CheckTax2->isChecked());
  // The external database group is hidden, not disabled, while its box is unchecked.
  GroupExtDB->setVisible(CheckExtDB->isChecked());
  wCmbRenkei->setEnabled(wRenkei->isChecked());
  // Side combos are usable only when the R/L type is "B" (Both).
  const bool both = Chosen(wRLType) == "B";
  for (QComboBox* side : RLKind) side->setEnabled(both);
}

// Shared by every browse button; a cancelled dialog returns an empty string and the field keeps
// its text.
void TFormSetup::Browse(QLineEdit* field) {
  const QString chosen = ChooseFolder(field->text());
  if (!chosen.isEmpty()) field->setText(chosen);
}

// source is a message key, shown translated in the setup message context.
void TFormSetup::Help(const char* source) { InformTranslated(setupmsg::kContext, source); }

QString TFormSetup::ChooseFolder(const QString& start) {
  return QFileDialog::getExistingDirectory(this, FolderTitle(), start);
}

// Saves what the controls hold; on failure the dialog stays open and nothing is emitted. After a
// save the CD import button is re-evaluated. A first installation then emits CdImportRequested
// before accept() closes the window.
bool TFormSetup::Ok() {
  if (!data_.SaveSetup(Form()).ok) return false;
  CDImportBtn->setEnabled(data_.CdImportEnabled(first_));
  if (first_) emit CdImportRequested();
  accept();
  return true;
}

// Saves and announces the CD import like Ok, but leaves the dialog open and the button state
// unchanged.
bool TFormSetup::CdImport() {
  if (!data_.SaveSetup(Form()).ok) return false;
  emit CdImportRequested();
  return true;
}

}  // namespace tarvo
