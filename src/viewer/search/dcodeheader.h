// The vehicle header of the two D-code search screens: "Vehicle No (VIN)" (wVDS and wVIS3),
// "Model/Category" (wCategory) and "Model Name" (wCarName), all read-only.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tarvo {

class TDataTop;

struct TDCodeHeader {
  QWidget* Panel = nullptr;
  QLineEdit* Vds = nullptr;
  QLineEdit* Vis3 = nullptr;
  QLineEdit* Category = nullptr;
  QLineEdit* CarName = nullptr;
  QLabel* VinLabel = nullptr;
  QLabel* CategoryLabel = nullptr;
  QLabel* CarNameLabel = nullptr;
};

// The header's controls on a panel of `parent`; with the VIN-field mode wVIS3 is hidden and
// wVDS takes its width too. The screen sets the label texts.
TDCodeHeader BuildDCodeHeader(QWidget* parent, bool vinFieldMode);
// The current vehicle: the whole VIN in wVDS (VIN-field mode), else its first 9 characters in
// wVDS and characters 10 to 17 in wVIS3, each trimmed; the model designation (in the top
// screen's display form) and the car name.
void FillDCodeHeader(const TDCodeHeader& header, const TDataTop& top);

}  // namespace tarvo
