/*
 * Builds and fills the read-only vehicle header of the D-code search screen. BuildDCodeHeader
 * creates the panel, its fields and a one-row grid, and must run before FillDCodeHeader, which
 * writes the current job's VIN, category and car name into those fields. The mode passed at build
 * time sets the field widths, and the fill reads the mode from the settings, so the two need to
 * agree.
 */
#include "viewer/search/dcodeheader.h"

#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/tdatatop.h"
#include "common/appenv.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvo {

namespace {

// The field takes focus only on a click, not through Tab; a width of 0 leaves its width free.
QLineEdit* ReadOnly(QWidget* parent, const char* name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  if (width > 0) e->setFixedWidth(width);
  return e;
}
}  // namespace

TDCodeHeader BuildDCodeHeader(QWidget* parent, bool vinFieldMode) {
  constexpr int kVdsWidth = 110;
  constexpr int kVis3Width = 100;
  TDCodeHeader h;
  h.Panel = new QWidget(parent);
  h.Panel->setObjectName(QStringLiteral("HeaderPanel"));
  // In VIN-field mode one field of 110 + 100 + 6 = 216 pixels holds the whole VIN and the VIS3
  // field is hidden.
  h.Vds = ReadOnly(h.Panel, "wVDS", vinFieldMode ? kVdsWidth + kVis3Width + 6 : kVdsWidth);
  h.Vis3 = ReadOnly(h.Panel, "wVIS3", kVis3Width);
  h.Vis3->setVisible(!vinFieldMode);
  h.Category = ReadOnly(h.Panel, "wCategory", kVdsWidth);
  h.CarName = ReadOnly(h.Panel, "wCarName", 0);
  h.CarName->setMinimumWidth(320);
  h.VinLabel = new QLabel(h.Panel);
  h.CategoryLabel = new QLabel(h.Panel);
  h.CarNameLabel = new QLabel(h.Panel);

  auto* grid = new QGridLayout(h.Panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(h.VinLabel, 0, 0);
  auto* vin = new QHBoxLayout;
  vin->addWidget(h.Vds);
  vin->addWidget(h.Vis3);
  vin->addStretch();
  grid->addLayout(vin, 0, 1);
  grid->addWidget(h.CategoryLabel, 0, 2);
  grid->addWidget(h.Category, 0, 3);
  grid->addWidget(h.CarNameLabel, 0, 4);
  grid->addWidget(h.CarName, 0, 5);
  // Column 6 takes the spare width, so the fields stay packed to the left.
  grid->setColumnStretch(6, 1);
  return h;
}

void FillDCodeHeader(const TDCodeHeader& h, const TDataTop& top) {
  const std::string& vin = top.Vehicle().Job().Vin;
  if (top.Env().VinFieldMode) {
    h.Vds->setText(Q(Trim(vin)));
    h.Vis3->clear();
  } else {
    // The first nine characters go into VDS and up to eight more into VIS3: a 17-character VIN
    // fills both, and one of nine or fewer leaves VIS3 empty.
    h.Vds->setText(Q(Trim(vin.substr(0, std::min<std::size_t>(9, vin.size())))));
    h.Vis3->setText(Q(vin.size() > 9 ? Trim(vin.substr(9, 8)) : std::string()));
  }
  h.Category->setText(Q(CategoryDisplay(top.Vehicle().Job().Category)));
  h.CarName->setText(Q(top.Vehicle().Job().DisplayName));
  // Moves each cursor to the start so long text shows its beginning.
  for (QLineEdit* e : {h.Vds, h.Vis3, h.Category, h.CarName}) e->setCursorPosition(0);
}

}  // namespace tarvo
