#include "linkfmt/editkbclipform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

TFormEditKBClip::TFormEditKBClip(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : Retranslating<QDialog>(parent), dms_(dms), router_(router) {
  setObjectName("TFormEditKBClip");
  setModal(true);
  windowLabel_ = new QLabel(this);
  window_ = new QLineEdit(this);
  window_->setObjectName("WindowName");
  window_->setMaxLength(255);
  window_->setMinimumWidth(320);
  windowLabel_->setBuddy(window_);
  classLabel_ = new QLabel(this);
  className_ = new QLineEdit(this);
  className_->setObjectName("ControlClassName");
  className_->setMaxLength(255);
  classLabel_->setBuddy(className_);
  linesLabel_ = new QLabel(this);
  lines_ = new QLineEdit(this);
  lines_->setObjectName("LinesPerSend");
  lines_->setMaxLength(5);
  linesLabel_->setBuddy(lines_);
  linesUnit_ = new QLabel(this);
  okBtn_ = Button(this, "OkBtn");
  okBtn_->setDefault(true);
  closeBtn_ = Button(this, "CloseBtn");
  editBtn_ = Button(this, "EditBtn");
  editBtn_->setVisible(router_.OffersFormatDef());
  helpBtn_ = Button(this, "HelpBtn");

  auto* grid = new QGridLayout;
  grid->addWidget(windowLabel_, 0, 0);
  grid->addWidget(window_, 0, 1, 1, 2);
  grid->addWidget(classLabel_, 1, 0);
  grid->addWidget(className_, 1, 1, 1, 2);
  grid->addWidget(linesLabel_, 2, 0);
  grid->addWidget(lines_, 2, 1);
  grid->addWidget(linesUnit_, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {okBtn_, closeBtn_, editBtn_, helpBtn_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);

  for (QLineEdit* e : {window_, className_, lines_})
    connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
  connect(okBtn_, &QPushButton::clicked, this, &TFormEditKBClip::Store);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(editBtn_, &QPushButton::clicked, this, &TFormEditKBClip::Edit);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
  RetranslateUi();
}

bool TFormEditKBClip::IsKeyboard() const { return type_ == "1" || type_ == "B"; }

void TFormEditKBClip::RetranslateUi() {
  setWindowTitle(IsKeyboard() ? tr("Keyboard Interface") : tr("Clipboard Interface"));
  windowLabel_->setText(tr("Window Name"));
  classLabel_->setText(tr("Control Class Name"));
  linesLabel_->setText(tr("Lines per Send"));
  linesUnit_->setText(tr("lines"));
  okBtn_->setText(tr("OK"));
  closeBtn_->setText(tr("Close"));
  editBtn_->setText(tr("Edit"));
  helpBtn_->setText(tr("Help"));
}

bool TFormEditKBClip::Load(int no, const std::string& type) {
  const std::optional<TDmsFormat> f = dms_.Format(no);
  if (!f) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  no_ = no;
  type_ = type;
  RetranslateUi();
  lines_->setText(f->LinesPerSend ? QString::number(*f->LinesPerSend) : QString());
  window_->clear();
  className_->clear();
  for (const TDmsFile& file : dms_.Files(no))
    if (file.Kind == "B") {
      window_->setText(Q(file.Path));
      className_->setText(Q(file.ClassName));
      break;
    }
  window_->setEnabled(IsKeyboard());
  className_->setEnabled(IsKeyboard());
  changed_ = false;
  return true;
}

bool TFormEditKBClip::Store() {
  const std::string window = window_->text().trimmed().toStdString();
  if (IsKeyboard() && window.empty()) {
    ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", "Please input '%s'",
                   TranslatedText("TDataDMS", "Window Name"));
    window_->setFocus();
    return false;
  }
  std::optional<int> lines;
  if (const QString text = lines_->text().trimmed(); !text.isEmpty()) {
    bool ok = false;
    lines = text.toInt(&ok);
    if (!ok || *lines < 1) {
      ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", "Invalid numeric input %s",
                     TranslatedText("TDataDMS", "Lines per Send"));
      lines_->setFocus();
      return false;
    }
  }
  std::optional<TDmsFormat> f = dms_.Format(no_);
  if (!f) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  f->LinesPerSend = lines;
  // A format chosen as this type before its type is updated may still lack a layout: it gets the
  // one this type writes (delimited by TAB), as a new one would.
  if (f->Layout != "0" && f->Layout != "1") {
    f->Layout = "0";
    f->Delimiter = "\t";
  }
  std::vector<TDmsFile> files = dms_.Files(no_);
  auto body = std::find_if(files.begin(), files.end(), [](const TDmsFile& x) { return x.Kind == "B"; });
  if (body == files.end()) {
    files.push_back(TDmsFile{"H", 1, {}, {}});
    files.push_back(TDmsFile{"T", 1, {}, {}});
    files.push_back(TDmsFile{"B", 1, {}, {}});
    body = files.end() - 1;
  }
  if (IsKeyboard()) {
    body->Path = window;
    body->ClassName = className_->text().trimmed().toStdString();
  }
  if (!dms_.SaveSetup(*f, files)) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  changed_ = false;
  return true;
}

void TFormEditKBClip::Edit() {
  if (changed_ && !Store()) return;
  router_.EditFormatDef(no_, type_);
}

}  // namespace tarvo
