/*
 * Implements the local data set-up screen. It has one row per SetupRows entry, each with a check
 * box, a file field and a browse button, and it imports the checked rows through RunLogged as
 * group "D". The constructor saves the environment's group and switches both it and the common
 * module to "D". StoreFileFields restores that group and saves the file fields exactly once,
 * either when the screen closes or when it is destroyed. While a run is going, SetBusy disables
 * the screen and closeEvent refuses to close it.
 */
#include "maint/setupform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <vector>

#include "common/appenv.h"
#include "common/help.h"
#include "maint/maintlines.h"
#include "maint/maintmessages.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule3.h"
#include "platform/qtext.h"
#include "platform/text.h"

namespace tarvo {

namespace {
constexpr const char* kNoFileName = QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Please specify file name.");
constexpr const char* kNothingSelected = QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Please select local data to import.");
constexpr const char* kDone = QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Local data import successfully completed.");
constexpr const char* kCancelled = QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Local data import cancelled.");
constexpr const char* kFailed = QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Local data import failed.");
// This must equal the context in the QT_TRANSLATE_NOOP marks above, because MaintText is given
// this context together with those texts.
constexpr const char* kContext = "tarvo::TFormSetup";
}  // namespace

TFormSetup::TFormSetup(maint::TDataModule1& common, maint::TDataModule3& local) : common_(common), local_(local) {
  TAppEnv& env = common_.Env();
  savedGroup_ = env.Group;
  // "D" is the same group that RunSetup later passes to RunLogged.
  env.Group = "D";
  common_.CurrentGroup = "D";

  auto* layout = new QVBoxLayout(this);
  const auto& rows = maint::SetupRows();
  // rows and kKeys are indexed up to kRows, so SetupRows must have at least kRows entries.
  for (int i = 0; i < kRows; ++i) {
    const QString n = QString::number(i + 1);
    groups_[i] = new QGroupBox(this);
    groups_[i]->setObjectName("GroupBox" + n);
    auto* row = new QHBoxLayout(groups_[i]);
    checks_[i] = new QCheckBox(groups_[i]);
    checks_[i]->setObjectName("CheckBox" + n);
    files_[i] = new QLineEdit(groups_[i]);
    files_[i]->setObjectName("Edit" + n);
    // Each row names a TAppEnv string field through a pointer to member. The field starts from
    // that setting and is written back to it in StoreFileFields.
    files_[i]->setText(Q(env.*rows[i].setting));
    files_[i]->setMinimumWidth(360);
    browse_[i] = new QPushButton(QStringLiteral("..."), groups_[i]);
    browse_[i]->setObjectName("RefBtn" + n);
    browse_[i]->setFixedWidth(32);
    row->addWidget(checks_[i]);
    row->addWidget(files_[i], 1);
    row->addWidget(browse_[i]);
    layout->addWidget(groups_[i]);
    connect(checks_[i], &QCheckBox::toggled, this, &TFormSetup::UpdateSetupButton);
    // A table the market does not keep has no row (the home market keeps prices, supersession, memos).
    const auto table = maint::MaintTableOfName(rows[i].table);
    // The row is hidden when its table name is unknown, when the local database is not open, or
    // when the market does not keep the table. A hidden row's check box stays unchecked, so that
    // row is never imported.
    groups_[i]->setVisible(table && local_.IsOpen() && local_.Keeps(*table));
    // The row index is captured by value, so each browse button fills its own row.
    connect(browse_[i], &QPushButton::clicked, this, [this, i] { ChooseFile(i); });
  }
  loading_ = new QLabel(this);
  loading_->setObjectName(QStringLiteral("LoadingLabel"));
  loading_->setStyleSheet(QStringLiteral("color: red"));
  loading_->hide();
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("ProgressLabel"));
  progress_->hide();
  auto* status = new QHBoxLayout;
  status->addWidget(loading_);
  status->addWidget(progress_, 1);
  layout->addLayout(status);

  auto* buttons = new QHBoxLayout;
  setupBtn_ = new QPushButton(this);
  setupBtn_->setObjectName(QStringLiteral("SetupBtn"));
  // The Setup button stays disabled until a check box is ticked, and UpdateSetupButton keeps it
  // that way.
  setupBtn_->setEnabled(false);
  cancelBtn_ = new QPushButton(this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  helpBtn_ = new QPushButton(this);
  helpBtn_->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {setupBtn_, cancelBtn_, helpBtn_}) b->setMinimumWidth(96);
  buttons->addStretch(1);
  buttons->addWidget(setupBtn_);
  buttons->addWidget(cancelBtn_);
  buttons->addWidget(helpBtn_);
  layout->addLayout(buttons);
  connect(setupBtn_, &QPushButton::clicked, this, &TFormSetup::RunSetup);
  connect(cancelBtn_, &QPushButton::clicked, this, &QWidget::close);
  connect(helpBtn_, &QPushButton::clicked, this,
          [this] { ShowHelpTopic("VantraM", common_.Env().Language1, "data\\00000009.htm"); });
  // Only Cancel closes the screen.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  RetranslateUi();
}

// The stored_ guard makes this a no-op when closeEvent has already stored the fields.
TFormSetup::~TFormSetup() { StoreFileFields(); }

void TFormSetup::RetranslateUi() {
  setWindowTitle(tr("Local Data Setup"));
  const auto& rows = maint::SetupRows();
  for (int i = 0; i < kRows; ++i) groups_[i]->setTitle(tr(rows[i].caption));
  setupBtn_->setText(tr("Setup"));
  cancelBtn_->setText(tr("Cancel"));
  helpBtn_->setText(tr("Help"));
  loading_->setText(tr("loading..."));
}

// The dialog opens at the text currently in the field and preselects the CSV filter. Cancelling
// returns an empty name, which leaves the field unchanged.
void TFormSetup::ChooseFile(int row) {
  const QString current = files_[row]->text().trimmed();
  const QString folder =
      current.isEmpty() ? QString() : Q(std::filesystem::path(current.toStdString()).parent_path().string());
  QString selected = tr("CSV files (*.CSV)");
  const QString file = QFileDialog::getOpenFileName(this, QString(), current.isEmpty() ? folder : current,
                                                    tr("All files (*.*)") + ";;" + selected, &selected);
  if (!file.isEmpty()) files_[row]->setText(file);
}

void TFormSetup::UpdateSetupButton() {
  bool any = false;
  for (QCheckBox* c : checks_) any = any || c->isChecked();
  setupBtn_->setEnabled(any && !running_);
}

// The override cursor stacks, so each SetBusy(true) must be matched by one SetBusy(false). Every
// return path in RunSetup keeps that pairing.
void TFormSetup::SetBusy(bool busy) {
  running_ = busy;
  cancelBtn_->setEnabled(!busy);
  for (QGroupBox* g : groups_) g->setEnabled(!busy);
  if (busy) {
    setupBtn_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
    UpdateSetupButton();
  }
}

void TFormSetup::RunSetup() {
  const auto& rows = maint::SetupRows();
  SetBusy(true);
  std::vector<maint::TWorkItem> items;
  for (int i = 0; i < kRows; ++i) {
    if (!checks_[i]->isChecked()) continue;
    const QString text = files_[i]->text().trimmed();
    // A checked row with an empty field stops the whole run, before any row is imported.
    if (text.isEmpty()) {
      SetBusy(false);
      ShowMessage(MsgKind::Error, "", maint::MaintText(kContext, kNoFileName));
      files_[i]->setFocus();
      return;
    }
    // For example, "in/PRICE_EN.CSV" with keepSuffix false becomes "in/PRICE". The field then
    // shows that base, and the base is what gets saved.
    const std::filesystem::path base = maint::MakeImportBase(text.toStdString(), rows[i].keepSuffix);
    files_[i]->setText(Q(base.string()));
    items.push_back({rows[i].table, base});
  }
  if (items.empty()) {
    SetBusy(false);
    ShowMessage(MsgKind::Error, "", maint::MaintText(kContext, kNothingSelected));
    return;
  }
  // Any flag other than "Y" leads to the question, and any answer other than Yes ends the run
  // before it starts.
  if (common_.BackupFlag != "Y" &&
      ShowMessage(MsgKind::Question, "", maint::MaintText(maint::msg::kLocal, maint::msg::kBackupNotSpecifiedAsk),
                  MsgButtons::YesNo) != MsgResult::Yes) {
    SetBusy(false);
    return;
  }
  loading_->show();
  progress_->show();
  // Both settings apply only during this run and are cleared afterwards. Pump lets the data module
  // process window events while it works.
  common_.UserPresent = true;
  common_.Pump = [] { QCoreApplication::processEvents(); };
  maint::TDataModule3::RunHooks hooks;
  hooks.askContinue = true;
  // Each item's base is shown as it starts, and pending events are processed so the label
  // repaints.
  hooks.progress = [this](const maint::TWorkItem& item) {
    progress_->setText(Q(item.base.string()));
    QCoreApplication::processEvents();
  };
  // The result stays -1 when RunLogged throws, so an exception ends in the failure message.
  int result = -1;
  try {
    result = local_.RunLogged("D", items, hooks);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  common_.Pump = nullptr;
  common_.UserPresent = false;
  loading_->hide();
  progress_->hide();
  SetBusy(false);
  // A result of 1 means done and 0 means cancelled, and both are shown as information. Any other
  // value, the -1 of an exception included, is reported as a failure.
  const char* text = result == 1 ? kDone : result == 0 ? kCancelled : kFailed;
  ShowMessage(result == 1   ? MsgKind::Info
              : result == 0 ? MsgKind::Info
                            : MsgKind::Error,
              "", maint::MaintText(kContext, text));
  // Only a successful run closes the screen. running_ is already false at this point, so
  // closeEvent accepts the close and stores the fields.
  if (result == 1) close();
}

void TFormSetup::StoreFileFields() {
  // This runs from both closeEvent and the destructor, and the guard makes the group restore and
  // the key writes happen only once.
  if (stored_) return;
  stored_ = true;
  TAppEnv& env = common_.Env();
  env.Group = savedGroup_;
  // Only the seven file keys are written; every other key of the file stays as it is.
  static constexpr const char* kKeys[kRows] = {"SupersessionPath", "LocalPartsPath", "PricePath",
                                               "BulletinPath",     "MemoPath",       "LicencePlatePath",
                                               "CustomerNamePath"};
  const auto& rows = maint::SetupRows();
  for (int i = 0; i < kRows; ++i) {
    // Every field, including those in hidden rows, is trimmed and then saved.
    env.*rows[i].setting = std::string(platform::Trim(files_[i]->text().toStdString()));
    env.SaveKey(kKeys[i]);
  }
}

void TFormSetup::closeEvent(QCloseEvent* event) {
  // Events processed during a run can deliver a close request, and it is refused so that the
  // screen and its data stay in place until the run ends.
  if (running_) {
    event->ignore();
    return;
  }
  StoreFileFields();
  QWidget::closeEvent(event);
}

}  // namespace tarvo
