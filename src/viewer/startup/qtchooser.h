// The choices the vehicle resolution asks for, as the viewer's dialogs: the vehicle selection
// for an identifier in several catalogues, the pick list for several plates or customers.
#pragma once

#include "viewer/startup/chooser.h"
#include "viewer/startup/tdatatop.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace tarvo {

class TFormHitList2;

class QtChooser : public TChooser {
public:
  QtChooser(TDataTop& top, QWidget* dialogParent);
  ~QtChooser() override;

  // Widths of the top screen's plate and customer fields (the pick list shows the typed text as wide).
  void SetKeyFieldWidths(int plateWidth, int customerWidth);

  int ChooseVehicle(const std::string& key, const std::vector<TVeclRec>& vehicles,
                    const std::vector<std::string>& countries) override;
  int ChooseLicensePlate(const std::string& typed, const std::vector<TLicenseHitRec>& hits) override;
  int ChooseCustomer(const std::string& typed, const std::vector<TCustomerHitRec>& hits) override;

  // Created on first use and kept.
  TFormHitList2* HitList2();

private:
  int RunHitList2(const std::string& typed, int width);

  TDataTop& top_;
  QPointer<QWidget> parent_;
  QPointer<TFormHitList2> hitList2_;
  int plateWidth_ = 200, customerWidth_ = 200;
};

}  // namespace tarvo
