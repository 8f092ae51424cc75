/*
 * Builds the CD import dialog out of a reusable frame. TFrameDataSetting owns the TDataCdImport
 * that PrepareFrame makes, one check box per DataPaths entry and, in the home market, the
 * supersession controls. ReleaseFrame drops the import module and the TAppEnv pointer, after which
 * CheckAccess and ImportSelected return false. TFormDataSetup prepares the frame in its
 * constructor, releases it in its destructor, and on OK runs CheckAccess and then ImportSelected.
 * In the viewer the frame's SelectionChanged signal sets whether OK is enabled; in the set-up
 * program OK is not tied to it.
 */
#include "viewer/datasetup/tformdatasetup.h"

#include "db/schema.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo {

TFrameDataSetting::TFrameDataSetting(QWidget* parent) : Retranslating<QWidget>(parent) {
  setObjectName(QStringLiteral("FrameDataSetting"));
  auto* boxes = new QGridLayout;
  for (std::size_t i = 0; i < CB.size(); ++i) {
    CB[i] = new QCheckBox(this);
    CB[i]->setObjectName(QStringLiteral("CB%1").arg(i + 1));
    CB[i]->setEnabled(false);
    // Boxes fill five rows per column: index i goes to row i % 5 and column i / 5, so the seventh
    // box (i = 6) sits in row 1, column 1. All boxes start disabled until PrepareFrame knows how
    // many CDs there are.
    boxes->addWidget(CB[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
    connect(CB[i], &QCheckBox::toggled, this, [this] { emit SelectionChanged(AnySelected()); });
  }
  HiseibiChkBox = new QCheckBox(this);
  HiseibiChkBox->setObjectName(QStringLiteral("HiseibiChkBox"));
  TPLabel = new QLabel(this);
  TPLabel->setObjectName(QStringLiteral("TPLabel"));
  wTPCmb = new QComboBox(this);
  wTPCmb->setObjectName(QStringLiteral("wTPCmb"));
  wTPCmb->setMinimumWidth(200);
  TPLabel->setBuddy(wTPCmb);
  PassWordLabel = new QLabel(this);
  PassWordLabel->setObjectName(QStringLiteral("PassWordLabel"));
  wPassWord = new QLineEdit(this);
  wPassWord->setObjectName(QStringLiteral("wPassWord"));
  wPassWord->setMaxLength(4);
  wPassWord->setEchoMode(QLineEdit::Password);
  wPassWord->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The validator allows at most four ASCII letters or digits. Upper-casing is done on textEdited,
  // which Qt emits for user edits only, so the setText inside does not call the handler again.
  wPassWord->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,4}")), wPassWord));
  connect(wPassWord, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) wPassWord->setText(t.toUpper());
  });
  PassWordLabel->setBuddy(wPassWord);
  // Toggling Supersession first enables or disables its company and password controls, then
  // reports the selection.
  connect(HiseibiChkBox, &QCheckBox::toggled, this, [this] {
    UpdateSupersessionControls();
    emit SelectionChanged(AnySelected());
  });
  wStatus = new QLabel(this);
  wStatus->setObjectName(QStringLiteral("wStatus"));
  wStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  wStatus->setMinimumWidth(420);

  auto* supersession = new QHBoxLayout;
  supersession->addWidget(HiseibiChkBox);
  supersession->addSpacing(12);
  supersession->addWidget(TPLabel);
  supersession->addWidget(wTPCmb);
  supersession->addSpacing(12);
  supersession->addWidget(PassWordLabel);
  supersession->addWidget(wPassWord);
  supersession->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addLayout(supersession);
  layout->addWidget(wStatus);
  // Called here so the supersession controls start disabled while the box is unchecked.
  UpdateSupersessionControls();
  RetranslateUi();
}

TFrameDataSetting::~TFrameDataSetting() = default;

void TFrameDataSetting::PrepareFrame(const TAppEnv& env, TCdImportHooks hooks) {
  env_ = &env;
  QLabel* status = wStatus;
  auto caller = std::move(hooks.progress);
  // The hook is wrapped so each progress text first lands in the status line, and processEvents
  // lets the label repaint during the long import. The caller's hook, when given, then decides
  // whether to go on; without one the answer is true. status and caller are captured by value
  // because the lambda is stored in the import module.
  hooks.progress = [status, caller](const std::string& text) {
    status->setText(Q(text));
    QApplication::processEvents();
    return caller ? caller(text) : true;
  };
  import_ = std::make_unique<TDataCdImport>(env, std::move(hooks));
  for (std::size_t i = 0; i < CB.size(); ++i) {
    // A box is used only when its index has a DataPaths entry. Every box is unchecked, and unused
    // ones lose their caption.
    const bool used = i < env.DataPaths.size();
    CB[i]->setText(used ? Q(env.DataPaths[i].Id) : QString());
    CB[i]->setEnabled(used);
    CB[i]->setChecked(false);
  }
  // Every row as high as a captioned box, whether its box is used or not.
  QCheckBox sample(QStringLiteral("A1"));
  // The sample exists only for this call; its sizeHint height becomes each box's minimum height.
  for (QCheckBox* b : CB) b->setMinimumHeight(sample.sizeHint().height());
  home_ = db::marketFromSetting(env.SIMUKE) == db::Market::Home;
  const bool home = home_;
  // The supersession controls and the status line are visible only in the home market.
  for (QWidget* w : std::initializer_list<QWidget*>{HiseibiChkBox, TPLabel, wTPCmb, PassWordLabel, wPassWord, wStatus})
    w->setVisible(home);
  wTPCmb->clear();
  companies_.clear();
  if (home) {
    companies_ = import_->PartsCompanies();
    const std::string stored = import_->StoredCompanyCode();
    for (const TPartsCompany& c : companies_) wTPCmb->addItem(Q(c.name), Q(c.code));
    // Each item carries the company code as its data. An empty stored code, or one not among the
    // companies (findData gives -1), leaves nothing selected.
    wTPCmb->setCurrentIndex(stored.empty() ? -1 : wTPCmb->findData(Q(stored)));
  }
  UpdateSupersessionControls();
}

void TFrameDataSetting::ReleaseFrame() {
  import_.reset();
  companies_.clear();
  wTPCmb->clear();
  env_ = nullptr;
}

void TFrameDataSetting::SelectAll() {
  for (QCheckBox* b : CB)
    if (b->isEnabled()) b->setChecked(true);
}

bool TFrameDataSetting::AnySelected() const {
  for (const QCheckBox* b : CB)
    if (b->isEnabled() && b->isChecked()) return true;
  // Disabled boxes never count, and Supersession counts only in the home market, where it is
  // visible.
  return home_ && HiseibiChkBox->isChecked();
}

void TFrameDataSetting::UpdateSupersessionControls() {
  const bool on = HiseibiChkBox->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{TPLabel, wTPCmb, PassWordLabel, wPassWord}) w->setEnabled(on);
}

bool TFrameDataSetting::CheckAccess() {
  if (!import_) return false;
  const bool supersession = home_ && HiseibiChkBox->isChecked();
  // supersession is true only for a checked box in the home market. The company code is the item
  // data of the current combo entry.
  return import_->CheckAccess(supersession, wTPCmb->currentData().toString().toStdString(),
                              wPassWord->text().toStdString());
}

bool TFrameDataSetting::ImportSelected(bool& restartNeeded) {
  if (!import_ || !env_) return false;
  std::vector<std::string> ids;
  // The loop stops at the shorter of the boxes and DataPaths, so ids are the CD identifiers of
  // checked boxes in box order.
  for (std::size_t i = 0; i < CB.size() && i < env_->DataPaths.size(); ++i)
    if (CB[i]->isChecked()) ids.push_back(env_->DataPaths[i].Id);
  const bool supersession = home_ && HiseibiChkBox->isChecked();
  // The company is passed empty when supersession is not asked for.
  const std::string company = supersession ? wTPCmb->currentData().toString().toStdString() : std::string();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TCdImportResult r = import_->ImportSelected(ids, company);
  QApplication::restoreOverrideCursor();
  wStatus->clear();
  // restartNeeded is taken from the result whether or not the import succeeded.
  restartNeeded = r.restartNeeded;
  if (r.ok) {
    // Unchecking emits toggled, so SelectionChanged(false) follows and, in the viewer, disables
    // OK.
    for (QCheckBox* b : CB) b->setChecked(false);
    HiseibiChkBox->setChecked(false);
    wPassWord->clear();
  }
  return r.ok;
}

void TFrameDataSetting::RetranslateUi() {
  HiseibiChkBox->setText(tr("Supersession"));
  TPLabel->setText(tr("TP"));
  PassWordLabel->setText(tr("Password"));
}

// ---- the dialog -------------------------------------------------------------------------------------

TFormDataSetup::TFormDataSetup(const TAppEnv& env, TCdImportHooks hooks, QWidget* parent, bool setupProgram,
                               bool selectAll)
    : Retranslating<QDialog>(parent), setupProgram_(setupProgram) {
  setObjectName(QStringLiteral("FormDataSetup"));
  FrameDataSetting = new TFrameDataSetting(this);
  OKBtn = new QPushButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CloseBtn = new QPushButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  connect(OKBtn, &QPushButton::clicked, this, &TFormDataSetup::Ok);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FrameDataSetting);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The frame is prepared before SelectionChanged is connected. SelectAll runs after the
  // connection, so in the viewer its toggles enable OK.
  FrameDataSetting->PrepareFrame(env, std::move(hooks));
  if (!setupProgram_) {
    OKBtn->setEnabled(false);
    connect(FrameDataSetting, &TFrameDataSetting::SelectionChanged, OKBtn, &QPushButton::setEnabled);
  }
  // SelectAll skips disabled boxes, so with no DataPaths nothing gets checked.
  if (selectAll || env.ImportAllCD == "Y") FrameDataSetting->SelectAll();
  RetranslateUi();
}

// Releasing the frame here drops the import module and the TAppEnv pointer together with the
// dialog.
TFormDataSetup::~TFormDataSetup() { FrameDataSetting->ReleaseFrame(); }

void TFormDataSetup::Ok() {
  // A failed access check leaves the buttons and the boxes as they are.
  if (!FrameDataSetting->CheckAccess()) return;
  OKBtn->setEnabled(false);
  CloseBtn->setEnabled(false);
  bool restart = false;
  const bool ok = FrameDataSetting->ImportSelected(restart);
  // Both flags only ever turn on, so repeated OKs in one showing keep an earlier restart request
  // and an earlier successful import.
  restartNeeded_ = restartNeeded_ || restart;
  imported_ = imported_ || ok;
  // OK is re-enabled according to the current selection. After a successful import every box is
  // cleared, so in the viewer OK stays disabled.
  OKBtn->setEnabled(setupProgram_ || FrameDataSetting->AnySelected());
  CloseBtn->setEnabled(true);
  // The programs were updated: the owner restarts through the updater. The set-up program closes
  // after every import.
  if (restartNeeded_ || setupProgram_) accept();
}

void TFormDataSetup::RetranslateUi() {
  setWindowTitle(tr("Load New EPC CD-ROM Data"));
  OKBtn->setText(tr("&OK"));
  CloseBtn->setText(tr("&Close"));
}

}  // namespace tarvo
