/*
 * Modal dialog for a format's details with OK, Close, Edit and Help buttons, retranslated labels
 * and a right-aligned button row. OK runs Store, Close rejects, and Edit stores pending changes
 * before passing the format to the router's editor; the Edit button shows only when the router
 * offers format definitions. Helpers warn about a field, report data-module errors and reread the
 * stored format.
 */
#include "linkfmt/detaildialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/appenv.h"
#include "common/help.h"
#include "common/messages.h"
#include "linkfmt/linkfmtrouter.h"
#include "platform/prompter.h"

namespace tarvo {

namespace {

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TDetailDialog::TDetailDialog(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : Retranslating<QDialog>(parent), dms_(dms), router_(router) {
  setModal(true);
  okBtn_ = Button(this, "OkBtn");
  // Enter triggers OK and so Store.
  okBtn_->setDefault(true);
  closeBtn_ = Button(this, "CloseBtn");
  editBtn_ = Button(this, "EditBtn");
  editBtn_->setVisible(router_.OffersFormatDef());
  helpBtn_ = Button(this, "HelpBtn");
  connect(okBtn_, &QPushButton::clicked, this, [this] { Store(); });
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(editBtn_, &QPushButton::clicked, this, &TDetailDialog::Edit);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
}

void TDetailDialog::RetranslateUi() {
  okBtn_->setText(tr("OK"));
  closeBtn_->setText(tr("Close"));
  editBtn_->setText(tr("Edit"));
  helpBtn_->setText(tr("Help"));
}

QHBoxLayout* TDetailDialog::ButtonRow() {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* b : {okBtn_, closeBtn_, editBtn_, helpBtn_}) row->addWidget(b);
  return row;
}

bool TDetailDialog::Warn(const char* source, const std::string& caption, QWidget* focus) {
  ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", source, caption);
  // Focusing the offending field lets the user correct it; returning false lets validation end
  // with `return Warn(...)`.
  focus->setFocus();
  return false;
}

bool TDetailDialog::ReportFailure() {
  ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
  return false;
}

std::optional<TDmsFormat> TDetailDialog::StoredFormat() {
  std::optional<TDmsFormat> f = dms_.Format(no_);
  if (!f) ReportFailure();
  return f;
}

void TDetailDialog::GiveDelimitedLayout(TDmsFormat& format) {
  // Layouts "0" and "1" stay; any other becomes "0" with a tab delimiter.
  if (format.Layout == "0" || format.Layout == "1") return;
  format.Layout = "0";
  format.Delimiter = "\t";
}

void TDetailDialog::Edit() {
  // If storing the changes fails, the editor does not open.
  if (changed_ && !Store()) return;
  router_.EditFormatDef(no_, type_);
}

}  // namespace tarvo
