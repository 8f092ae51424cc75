#include "linkfmt/editpgmkickform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/appenv.h"
#include "common/help.h"
#include "common/messages.h"
#include "linkfmt/linkfmtrouter.h"
#include "linkfmt/tdatadms.h"
#include "platform/prompter.h"
#include "platform/qtext.h"

namespace tarvo {

namespace {

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TFormEditPgmKick::TFormEditPgmKick(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : Retranslating<QDialog>(parent), dms_(dms), router_(router) {
  setObjectName("TFormEditPgmKick");
  setModal(true);
  programLabel_ = new QLabel(this);
  program_ = new QLineEdit(this);
  program_->setObjectName("ProgramName");
  program_->setMaxLength(255);
  program_->setMinimumWidth(320);
  programLabel_->setBuddy(program_);
  auto* browse = new QToolButton(this);
  browse->setObjectName("ProgramBrowse");
  browse->setText(QStringLiteral("..."));
  okBtn_ = Button(this, "OkBtn");
  okBtn_->setDefault(true);
  closeBtn_ = Button(this, "CloseBtn");
  editBtn_ = Button(this, "EditBtn");
  editBtn_->setVisible(router_.OffersFormatDef());
  helpBtn_ = Button(this, "HelpBtn");

  auto* row = new QHBoxLayout;
  row->addWidget(programLabel_);
  row->addWidget(program_, 1);
  row->addWidget(browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {okBtn_, closeBtn_, editBtn_, helpBtn_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
  layout->addLayout(buttons);

  connect(program_, &QLineEdit::textEdited, this, [this] { changed_ = true; });
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString file = ChooseFile(program_->text().trimmed());
    if (file.isEmpty()) return;
    program_->setText(file);
    changed_ = true;
  });
  connect(okBtn_, &QPushButton::clicked, this, &TFormEditPgmKick::Store);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(editBtn_, &QPushButton::clicked, this, &TFormEditPgmKick::Edit);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
  RetranslateUi();
}

void TFormEditPgmKick::RetranslateUi() {
  setWindowTitle(tr("Program Kick with Parameter"));
  programLabel_->setText(tr("Program Name"));
  okBtn_->setText(tr("OK"));
  closeBtn_->setText(tr("Close"));
  editBtn_->setText(tr("Edit"));
  helpBtn_->setText(tr("Help"));
}

bool TFormEditPgmKick::Load(int no, const std::string& type) {
  if (!dms_.Format(no)) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  no_ = no;
  type_ = type;
  program_->clear();
  for (const TDmsFile& f : dms_.Files(no))
    if (f.Kind == "P") {
      program_->setText(Q(f.Path));
      break;
    }
  changed_ = false;
  return true;
}

bool TFormEditPgmKick::Store() {
  const std::string path = program_->text().trimmed().toStdString();
  if (path.empty()) {
    ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", "Please input '%s'", tr("Program Name").toStdString());
    program_->setFocus();
    return false;
  }
  std::optional<TDmsFormat> f = dms_.Format(no_);
  if (!f) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  // A format chosen as this type before its type is updated may still lack a layout: it gets the
  // one this type writes (delimited by TAB), as a new one would.
  if (f->Layout != "0" && f->Layout != "1") {
    f->Layout = "0";
    f->Delimiter = "\t";
  }
  std::vector<TDmsFile> files = dms_.Files(no_);
  const auto it = std::find_if(files.begin(), files.end(), [](const TDmsFile& x) { return x.Kind == "P"; });
  if (it != files.end())
    it->Path = path;
  else
    files.push_back(TDmsFile{"P", 1, path, {}});
  if (!dms_.SaveSetup(*f, files)) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  changed_ = false;
  return true;
}

void TFormEditPgmKick::Edit() {
  if (changed_ && !Store()) return;
  router_.EditFormatDef(no_, type_);
}

QString TFormEditPgmKick::ChooseFile(const QString& current) {
  const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  return QFileDialog::getOpenFileName(this, QString(), folder, tr("All Files (*)"));
}

}  // namespace tarvo
