// What the format editor's detail dialogs share: the format they edit (its number and the type it
// is edited as), the buttons "OK" (stores, the dialog stays open), "Close", "Edit" (stores when
// changed, then the "Format Definition" dialog through the router; shown only when offered) and
// "Help", and the error box of a failed store.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "common/retranslate.h"
#include "linkfmt/tdatadms.h"

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tarvo {

class TLinkFmtRouter;

class TDetailDialog : public Retranslating<QDialog> {
  Q_OBJECT

public:
  TDetailDialog(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent);

protected:
  // The buttons' texts; a dialog's RetranslateUi calls it.
  void RetranslateUi() override;
  // "OK": the dialog's checks, then the format stored; false after a message.
  virtual bool Store() = 0;

  // The buttons in their order, right-aligned.
  QHBoxLayout* ButtonRow();
  void MarkChanged() { changed_ = true; }
  void MarkStored() { changed_ = false; }
  // A check's message ("Please input '%s'" ... of the data module) with the caption; the focus
  // goes to the field. Returns false.
  bool Warn(const char* source, const std::string& caption, QWidget* focus);
  // The data module's message in an error box. Returns false.
  bool ReportFailure();
  // The format as stored; nullopt after a message.
  std::optional<TDmsFormat> StoredFormat();
  // A format edited as a keyboard, clipboard or program type before its type is updated may still
  // lack a layout: it gets the one these types write (delimited by TAB), as a new one would.
  static void GiveDelimitedLayout(TDmsFormat& format);

  TDataDMS& dms_;
  TLinkFmtRouter& router_;
  int no_ = 0;
  std::string type_;

private:
  void Edit();

  bool changed_ = false;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
  QPushButton* editBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
