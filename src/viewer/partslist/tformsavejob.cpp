/*
 * Builds the "Save Job" dialog from the parts list's current job and, on "&Save", hands the
 * trimmed edits to TDataJobs::SaveJob, then records the vehicle in the history and exports the
 * jobs into SavePath. The constructor lays out four label and value rows and calls RetranslateUi
 * once, because that is the only place the texts are set, so a later language change can refresh
 * them. SaveJob reads the job number from the parts list again after saving, so the label shows
 * the number as it stands after the save. The customer code counts only in the home market.
 * Elsewhere its row is hidden and an empty code is saved.
 */
#include "viewer/partslist/tformsavejob.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/history.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Surrounding blanks are dropped before saving, so a field of only spaces is saved as an empty
// code.
std::string Trimmed(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

}  // namespace

TFormSaveJob::TFormSaveJob(TDataTop& top, TDataPartsList& list, TDataJobs& jobs, QWidget* parent)
    : Retranslating<QDialog>(parent), top_(top), history_(top.History()), list_(list), jobs_(jobs) {
  setObjectName(QStringLiteral("FormSaveJob"));
  const TCurrentJob& job = list_.CurrentJob();
  wJobID = new QLabel(Q(job.JobNo), this);
  wJobID->setObjectName(QStringLiteral("wJobID"));
  wJobID->setMinimumWidth(100);
  // Each edit is owned by the dialog and starts with the job's value; the maximum lengths (8, 6
  // and 20) limit what can be typed, not what the job already held.
  const auto field = [this](const char* name, int maxLength, const std::string& text) {
    auto* e = new QLineEdit(Q(text), this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
  };
  wCustomerCode = field("wCustomerCode", 8, job.CustomerCode);
  wPersonCode = field("wPersonCode", 6, job.PersonCode);
  wRemarks = field("wRemarks", 20, job.Remark);
  wRemarks->setMinimumWidth(220);
  // The buddy lets a label's mnemonic move focus to its edit; wJobID is a QLabel, so the cast
  // fails and the job ID label gets no buddy.
  const auto label = [this](QWidget* buddy) {
    auto* l = new QLabel(this);
    if (auto* e = qobject_cast<QLineEdit*>(buddy)) l->setBuddy(e);
    return l;
  };
  jobIdLabel_ = label(wJobID);
  customerLabel_ = label(wCustomerCode);
  personLabel_ = label(wPersonCode);
  remarksLabel_ = label(wRemarks);
  // SaveJob asks HomeMarket again rather than trusting this visibility, so a hidden customer
  // edit's text is never saved.
  const bool home = top_.Connections().HomeMarket();
  wCustomerCode->setVisible(home);
  customerLabel_->setVisible(home);

  SaveBtn = new QPushButton(this);
  SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
  SaveBtn->setDefault(true);
  CloseBtn = new QPushButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  // Without this, Close could take Enter as an auto-default button; Save stays the button Enter
  // presses.
  CloseBtn->setAutoDefault(false);
  connect(SaveBtn, &QPushButton::clicked, this, &TFormSaveJob::SaveJob);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  int row = 0;
  for (auto [l, w] : {std::pair<QLabel*, QWidget*>{jobIdLabel_, wJobID},
                      {customerLabel_, wCustomerCode},
                      {personLabel_, wPersonCode},
                      {remarksLabel_, wRemarks}}) {
    fields->addWidget(l, row, 0);
    fields->addWidget(w, row, 1);
    ++row;
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  (home ? wCustomerCode : wPersonCode)->setFocus();
  RetranslateUi();
}

void TFormSaveJob::RetranslateUi() {
  setWindowTitle(tr("Save Job"));
  jobIdLabel_->setText(tr("Job ID"));
  customerLabel_->setText(tr("Customer Code"));
  personLabel_->setText(tr("Person in Charge Code"));
  remarksLabel_->setText(tr("Remarks"));
  SaveBtn->setText(tr("&Save"));
  CloseBtn->setText(tr("&Close"));
}

bool TFormSaveJob::SaveJob() {
  const std::string customer = top_.Connections().HomeMarket() ? Trimmed(wCustomerCode) : std::string();
  const TSaveJobResult r = jobs_.SaveJob(list_.CurrentJob().JobNo, customer, Trimmed(wRemarks), Trimmed(wPersonCode));
  // The dialog stays open and returns false with no message.
  if (r == TSaveJobResult::NotFound) return false;  // the job went meanwhile: nothing to say
  if (r == TSaveJobResult::Failed) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormSaveJob",
                   QT_TRANSLATE_NOOP("TFormSaveJob", "Failed to save Job."));
    return false;
  }
  // The list's current job is read again, so the label shows the job number after the save.
  wJobID->setText(Q(list_.CurrentJob().JobNo));
  // A history failure is only shown; the job is already saved, so the export and closing still go
  // ahead.
  try {
    history_.Record(top_.Vehicle().Job());
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  // Without a save folder in the settings there is nowhere to export to.
  if (!top_.Env().SavePath.empty()) {
    const TJobExportResult e = jobs_.ExportJobs(top_.Env().SavePath);
    // An export failure does not stop the dialog from closing with OK, because the save itself
    // succeeded.
    if (!e.ok) ShowMessage(MsgKind::Error, "", e.error);
  }
  accept();
  return true;
}

}  // namespace tarvo
