/*
 * Answers the resolver's choice requests with modal dialogs. The vehicle selection dialog is
 * created fresh for each call, while the hit-list-2 dialog is created on first use and reused.
 * Each choice returns the chosen index, or -1 when the dialog is not accepted.
 */
#include "viewer/startup/qtchooser.h"

#include "viewer/search/tformhitlist2.h"
#include "viewer/startup/tformselvehicle.h"

#include <QApplication>
#include <QCursor>

namespace tarvo {

namespace {
// A choice is asked in the middle of a busy operation: show the normal cursor meanwhile.
struct NormalCursor {
  // busy is set before the constructor body runs. The arrow is pushed only over an existing
  // override cursor and popped on destruction, which brings the busy cursor back.
  bool busy = QApplication::overrideCursor() != nullptr;
  NormalCursor() {
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalCursor() {
    if (busy) QApplication::restoreOverrideCursor();
  }
};
}  // namespace

QtChooser::QtChooser(TDataTop& top, QWidget* dialogParent) : top_(top), parent_(dialogParent) {}

// QPointer reads null once Qt has destroyed the dialog with its parent, so this delete does not
// free it twice.
QtChooser::~QtChooser() { delete hitList2_.data(); }

void QtChooser::SetKeyFieldWidths(int plateWidth, int customerWidth) {
  plateWidth_ = plateWidth;
  customerWidth_ = customerWidth;
}

int QtChooser::ChooseVehicle(const std::string& key, const std::vector<TVeclRec>& vehicles,
                             const std::vector<std::string>& countries) {
  NormalCursor cursor;
  TFormSelVehicle dlg(parent_);
  dlg.SetVin(key);
  dlg.ShowVehicles(vehicles, countries);
  if (dlg.exec() != QDialog::Accepted) return -1;
  return dlg.SelectedIndex();
}

TFormHitList2* QtChooser::HitList2() {
  if (!hitList2_) hitList2_ = new TFormHitList2(top_, parent_);
  return hitList2_;
}

int QtChooser::RunHitList2(const std::string& typed, int width) {
  NormalCursor cursor;
  TFormHitList2* dlg = HitList2();
  dlg->SetHitKey(QString::fromStdString(typed), width);
  if (dlg->exec() != QDialog::Accepted) return -1;
  return dlg->ChosenIndex();
}

int QtChooser::ChooseLicensePlate(const std::string& typed, const std::vector<TLicenseHitRec>&) {
  return RunHitList2(typed, plateWidth_);
}

int QtChooser::ChooseCustomer(const std::string& typed, const std::vector<TCustomerHitRec>&) {
  return RunHitList2(typed, customerWidth_);
}

}  // namespace tarvo
