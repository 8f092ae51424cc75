/*
 * Edits the keyboard and clipboard parts of a format: lines per send for both, and for a keyboard
 * format the window title and control class kept in its "B" file row. Load sets the type before
 * retranslating, so the title and the enabled fields follow it. Store checks the fields, then
 * saves the format and its rows through SaveSetup.
 */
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

#include "common/messages.h"
#include "linkfmt/linkfmtrouter.h"
#include "platform/qtext.h"

namespace tarvo {

TFormEditKBClip::TFormEditKBClip(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : TDetailDialog(dms, router, parent) {
  setObjectName("TFormEditKBClip");
  windowLabel_ = new QLabel(this);
  window_ = new QLineEdit(this);
  window_->setObjectName("WindowName");
  window_->setMaxLength(255);
  window_->setMinimumWidth(320);
  windowLabel_->setBuddy(window_);
  // "...": the window list, where the program has one.
  windowListBtn_ = new QPushButton(QStringLiteral("..."), this);
  windowListBtn_->setObjectName("WindowListBtn");
  // Shown only when the router offers a window list; a chosen title replaces the field, and no
  // choice leaves it as it was.
  windowListBtn_->setVisible(router_.OffersWindowList());
  connect(windowListBtn_, &QPushButton::clicked, this, [this] {
    if (const std::optional<std::string> title = router_.ChooseWindow()) {
      window_->setText(Q(*title));
      MarkChanged();
    }
  });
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

  auto* grid = new QGridLayout;
  grid->addWidget(windowLabel_, 0, 0);
  grid->addWidget(window_, 0, 1, 1, 2);
  grid->addWidget(windowListBtn_, 0, 3);
  grid->addWidget(classLabel_, 1, 0);
  grid->addWidget(className_, 1, 1, 1, 2);
  grid->addWidget(linesLabel_, 2, 0);
  grid->addWidget(lines_, 2, 1);
  grid->addWidget(linesUnit_, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(ButtonRow());

  for (QLineEdit* e : {window_, className_, lines_})
    connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  RetranslateUi();
}

// Types "1" and "B" are keyboard; every other type is clipboard.
bool TFormEditKBClip::IsKeyboard() const { return type_ == "1" || type_ == "B"; }

void TFormEditKBClip::RetranslateUi() {
  TDetailDialog::RetranslateUi();
  setWindowTitle(IsKeyboard() ? tr("Keyboard Interface") : tr("Clipboard Interface"));
  windowLabel_->setText(tr("Window Name"));
  classLabel_->setText(tr("Control Class Name"));
  linesLabel_->setText(tr("Lines per Send"));
  linesUnit_->setText(tr("lines"));
}

bool TFormEditKBClip::Load(int no, const std::string& type) {
  const std::optional<TDmsFormat> f = dms_.Format(no);
  if (!f) return ReportFailure();
  no_ = no;
  type_ = type;
  // The title depends on type_, known only from here on.
  RetranslateUi();
  lines_->setText(f->LinesPerSend ? QString::number(*f->LinesPerSend) : QString());
  window_->clear();
  className_->clear();
  // Only the first "B" row fills the fields; its path holds the window title.
  for (const TDmsFile& file : dms_.Files(no))
    if (file.Kind == "B") {
      window_->setText(Q(file.Path));
      className_->setText(Q(file.ClassName));
      break;
    }
  // A clipboard format shows any stored window but cannot edit it.
  window_->setEnabled(IsKeyboard());
  windowListBtn_->setEnabled(IsKeyboard());
  className_->setEnabled(IsKeyboard());
  MarkStored();
  return true;
}

bool TFormEditKBClip::Store() {
  const std::string window = window_->text().trimmed().toStdString();
  // Both checks run before the format is read, so an invalid field shows its message without a
  // read.
  if (IsKeyboard() && window.empty())
    return Warn("Please input '%s'", TranslatedText("TDataDMS", "Window Name"), window_);
  std::optional<int> lines;
  // An empty field stores no line count; "0" or "12a" is rejected.
  if (const QString text = lines_->text().trimmed(); !text.isEmpty()) {
    bool ok = false;
    lines = text.toInt(&ok);
    if (!ok || *lines < 1)
      return Warn("Invalid numeric input %s", TranslatedText("TDataDMS", "Lines per Send"), lines_);
  }
  std::optional<TDmsFormat> f = StoredFormat();
  if (!f) return false;
  f->LinesPerSend = lines;
  GiveDelimitedLayout(*f);
  std::vector<TDmsFile> files = dms_.Files(no_);
  auto body = std::find_if(files.begin(), files.end(), [](const TDmsFile& x) { return x.Kind == "B"; });
  // A format without a body row gets header, trailer and body rows with empty paths.
  if (body == files.end()) {
    files.push_back(TDmsFile{"H", 1, {}, {}});
    files.push_back(TDmsFile{"T", 1, {}, {}});
    files.push_back(TDmsFile{"B", 1, {}, {}});
    // Taken after all three push_backs, since each may reallocate the vector and invalidate an
    // earlier iterator.
    body = files.end() - 1;
  }
  // A clipboard format keeps whatever window its body row already had.
  if (IsKeyboard()) {
    body->Path = window;
    body->ClassName = className_->text().trimmed().toStdString();
  }
  if (!dms_.SaveSetup(*f, files)) return ReportFailure();
  MarkStored();
  return true;
}

}  // namespace tarvo
