/*
 * Edits the program a "Program Kick with Parameter" format starts, kept as the path of the
 * format's "P" file row. Load reads that path, Store checks it and saves it with the format
 * through SaveSetup, and the "..." button fills the field from ChooseFile.
 */
#include "linkfmt/editpgmkickform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "platform/qtext.h"

namespace tarvo {

TFormEditPgmKick::TFormEditPgmKick(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : TDetailDialog(dms, router, parent) {
  setObjectName("TFormEditPgmKick");
  programLabel_ = new QLabel(this);
  program_ = new QLineEdit(this);
  program_->setObjectName("ProgramName");
  program_->setMaxLength(255);
  program_->setMinimumWidth(320);
  programLabel_->setBuddy(program_);
  auto* browse = new QToolButton(this);
  browse->setObjectName("ProgramBrowse");
  browse->setText(QStringLiteral("..."));

  auto* row = new QHBoxLayout;
  row->addWidget(programLabel_);
  row->addWidget(program_, 1);
  row->addWidget(browse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
  layout->addLayout(ButtonRow());

  connect(program_, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString file = ChooseFile(program_->text().trimmed());
    // An empty name means the dialog was cancelled; setText emits no textEdited, so the change is
    // marked here.
    if (file.isEmpty()) return;
    program_->setText(file);
    MarkChanged();
  });
  RetranslateUi();
}

void TFormEditPgmKick::RetranslateUi() {
  TDetailDialog::RetranslateUi();
  setWindowTitle(tr("Program Kick with Parameter"));
  programLabel_->setText(tr("Program Name"));
}

bool TFormEditPgmKick::Load(int no, const std::string& type) {
  // The format is read only to confirm it can be; none of its fields are shown.
  if (!dms_.Format(no)) return ReportFailure();
  no_ = no;
  type_ = type;
  program_->clear();
  // Only the first "P" row is shown; a format without one shows an empty field.
  for (const TDmsFile& f : dms_.Files(no))
    if (f.Kind == "P") {
      program_->setText(Q(f.Path));
      break;
    }
  MarkStored();
  return true;
}

bool TFormEditPgmKick::Store() {
  const std::string path = program_->text().trimmed().toStdString();
  if (path.empty()) return Warn("Please input '%s'", tr("Program Name").toStdString(), program_);
  std::optional<TDmsFormat> f = StoredFormat();
  if (!f) return false;
  GiveDelimitedLayout(*f);
  std::vector<TDmsFile> files = dms_.Files(no_);
  const auto it = std::find_if(files.begin(), files.end(), [](const TDmsFile& x) { return x.Kind == "P"; });
  // The first "P" row takes the new path; the other rows stay as stored.
  if (it != files.end())
    it->Path = path;
  else
    files.push_back(TDmsFile{"P", 1, path, {}});
  if (!dms_.SaveSetup(*f, files)) return ReportFailure();
  MarkStored();
  return true;
}

QString TFormEditPgmKick::ChooseFile(const QString& current) {
  const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  // An open dialog, unlike the File Interface one, so only an existing file can be chosen.
  return QFileDialog::getOpenFileName(this, QString(), folder, tr("All Files (*)"));
}

}  // namespace tarvo
