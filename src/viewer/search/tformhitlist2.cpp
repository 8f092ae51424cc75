/*
 * Implements the modal pick-one dialog for licence-plate, customer and catalogue hits held in the
 * top data's hit lists. Each show the program asks for rebuilds the key panel, the columns and the
 * rows from the kind the hit lists report. Confirm stores the chosen record and accepts, and done
 * clears the view however the dialog ends. Fill reads the key text from SetHitKey and the searched
 * CDs, so both take effect at the next show.
 */
#include "viewer/search/tformhitlist2.h"

#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "platform/qtext.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/hitlists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

namespace tarvo {

namespace {

// Catalogue hits: by car name (with case), then the later production period, model year and
// catalogue number first (without case).
bool ListedBefore(const TModelHitRec& a, const TModelHitRec& b, const QString& periodA, const QString& periodB) {
  // Car names compare case-sensitively and in ascending order. The other keys use a
  // case-insensitive comparison where c > 0 puts the greater value first; of two catalogue numbers
  // "B" and "A", "B" is listed first.
  if (a.CarName != b.CarName) return a.CarName < b.CarName;
  const auto desc = [](const QString& x, const QString& y) { return QString::compare(x, y, Qt::CaseInsensitive); };
  if (const int c = desc(periodA, periodB)) return c > 0;
  if (const int c = desc(Q(a.ModelYear), Q(b.ModelYear))) return c > 0;
  return desc(Q(a.CatalogNo), Q(b.CatalogNo)) > 0;
}

// Splits the text at commas and compares each item whole and as it stands, so "A2" does not match
// "A".
bool Listed(const std::string& commaSeparated, const std::string& id) {
  std::istringstream in(commaSeparated);
  for (std::string item; std::getline(in, item, ',');)
    if (item == id) return true;
  return false;
}
}  // namespace

TFormHitList2::TFormHitList2(TDataTop& top, QWidget* parent)
    : Retranslating<QDialog>(parent), top_(top), hits_(top.HitLists()) {
  setObjectName(QStringLiteral("FormHitList2"));
  panel_ = new QWidget(this);
  panel_->setFixedHeight(36);
  labelHitKey_ = new QLabel(panel_);
  labelHitKey_->setObjectName(QStringLiteral("LabelHitKey"));
  labelHitKey_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labelHitKey_->setGeometry(0, 8, 200, 21);  // right edge at 199

  rows_ = new TGridModel(this);
  list_ = new TGridView(this);
  list_->setObjectName(QStringLiteral("HitList"));
  list_->SetGridModel(rows_);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  connect(okBtn_, &QPushButton::clicked, this, &TFormHitList2::Confirm);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  // OK is enabled only while a row is selected.
  connect(list_, &TGridView::SelectedRowChanged, this, [this](int row) { okBtn_->setEnabled(row >= 0); });
  // A double click, or Enter, acts as "&OK" when that is enabled.
  connect(list_, &TGridView::RowActivated, this, [this] {
    if (okBtn_->isEnabled()) Confirm();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(820, 360);
  RetranslateUi();
}

void TFormHitList2::SetHitKey(const QString& text, int fieldWidth) {
  // A width of zero or less falls back to 200 pixels. Both values are used only when Fill builds
  // the key text.
  keyTextValue_ = text.trimmed();
  keyWidth_ = fieldWidth > 0 ? fieldWidth : 200;
}

void TFormHitList2::RetranslateUi() {
  okBtn_->setText(tr("&OK"));
  closeBtn_->setText(tr("&Close"));
  // Any kind without a case here keeps the previous title and label.
  switch (kind_) {
    case HitKind::LicensePlate:
      setWindowTitle(tr("License Plate No Hit List"));
      labelHitKey_->setText(tr("Input License Plate No"));
      break;
    case HitKind::Customer:
      setWindowTitle(tr("Custom Name Hit List"));
      labelHitKey_->setText(tr("Input Custom Name"));
      break;
    case HitKind::Catalogue:
      setWindowTitle(tr("Model Name Selection"));
      labelHitKey_->setText(tr("Browse CD #"));
      break;
    default:
      break;
  }
  rows_->SetHeaders(Headers());
}

QStringList TFormHitList2::Headers() const {
  switch (kind_) {
    case HitKind::LicensePlate:
      return {tr("License Plate #"), tr("VIN")};
    case HitKind::Customer:
      return {tr("Customer"), tr("VIN"), tr("Postal Code"), tr("Address"), tr("Tel1")};
    case HitKind::Catalogue:
      return {tr("Model Name"), tr("MY"), tr("Prod"), tr("CarLine"), tr("Catalog #"), tr("CD #"), QString()};
    default:
      return {};
  }
}

void TFormHitList2::showEvent(QShowEvent* e) {
  // Only shows the program asks for refill the list. A spontaneous show, such as a restored
  // window, keeps the current rows and selection.
  if (!e->spontaneous()) Fill();
  Retranslating<QDialog>::showEvent(e);
}

void TFormHitList2::Fill() {
  // Clear removes the labels of the previous fill before new ones are made, and chosen_ stays -1
  // until Confirm.
  Clear();
  chosen_ = -1;
  kind_ = hits_.Kind();
  if (kind_ == HitKind::Catalogue) {
    // The CDs of the installation, those searched on an aqua ground.
    const auto& paths = top_.Env().DataPaths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      auto* cd = new QLabel(Q(paths[i].Id), panel_);
      cd->setObjectName(QStringLiteral("CdText%1").arg(i));
      cd->setAlignment(Qt::AlignCenter);
      // CD labels sit side by side from x = 220, each 40 pixels wide and 50 apart; the third (i =
      // 2) starts at 320.
      cd->setGeometry(220 + 50 * static_cast<int>(i), 8, 40, 21);
      if (Listed(searchedCds_, paths[i].Id)) {
        cd->setAutoFillBackground(true);
        QPalette p = cd->palette();
        p.setColor(QPalette::Window, QColor(0x00, 0xFF, 0xFF));
        p.setColor(QPalette::WindowText, Qt::black);
        cd->setPalette(p);
      }
      cd->show();
      cdTexts_.push_back(cd);
    }
  } else {
    keyText_ = new QLabel(keyTextValue_, panel_);
    keyText_->setObjectName(QStringLiteral("HitKeyText"));
    keyText_->setFrameShape(QFrame::Panel);
    keyText_->setFrameShadow(QFrame::Sunken);
    // The key text starts at x = 208, just right of the label that ends at 199, with the width
    // given to SetHitKey.
    keyText_->setGeometry(208, 8, keyWidth_, 21);
    keyText_->show();
  }
  std::vector<int> widths;
  if (kind_ == HitKind::LicensePlate) widths = {300, 200};
  if (kind_ == HitKind::Customer) widths = {196, 170, 104, 200, 96};
  // The catalogue's last column, the language, is given width 0.
  if (kind_ == HitKind::Catalogue) widths = {200, 54, 110, 134, 113, 102, 0};
  std::vector<TGridColumn> columns;
  for (int w : widths) columns.push_back({.width = w});
  rows_->SetColumns(std::move(columns));
  RetranslateUi();
  if (kind_ == HitKind::LicensePlate) {
    rows_->SetRows(hits_.LicenseHits(), [](const TLicenseHitRec& h, int column) {
      return TGridCell{.text = Q(column == 0 ? h.LicensePlate : h.Vin)};
    });
  } else if (kind_ == HitKind::Customer) {
    rows_->SetRows(hits_.CustomerHits(), [](const TCustomerHitRec& h, int column) {
      // Customer names are shown as last name, a space, then first name.
      const std::string texts[] = {h.LastName + " " + h.FirstName, h.Vin, h.PostCode, h.Address, h.Tel1};
      return TGridCell{.text = Q(texts[column])};
    });
  } else if (kind_ == HitKind::Catalogue) {
    struct Row {
      TModelHitRec hit;
      QString period;
    };
    std::vector<Row> rows;
    // Each hit is paired with its displayed production period, so sorting compares the same text
    // the grid shows.
    for (const TModelHitRec& h : hits_.ModelHits()) rows.push_back({h, Q(top_.Display().YearMonth(h.ProdPeriod))});
    // stable_sort keeps hits that compare equal in their order from the hit lists.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return ListedBefore(a.hit, b.hit, a.period, b.period); });
    // The sorted order is kept, so that in Confirm a grid row index picks the matching catalogue
    // record.
    catalogueRows_.clear();
    for (const Row& r : rows) catalogueRows_.push_back(r.hit);
    rows_->SetRows(std::move(rows), [](const Row& r, int column) {
      const TModelHitRec& h = r.hit;
      const QString texts[] = {Q(h.CarName),   Q(h.ModelYear), r.period,     Q(h.Vin),
                               Q(h.CatalogNo), Q(h.CdId),      Q(h.Language)};
      return TGridCell{.text = texts[column]};
    });
  }
  // No row is selected after a fill, so OK starts disabled.
  okBtn_->setEnabled(false);
  list_->scrollToTop();
  list_->setFocus();
}

void TFormHitList2::Confirm() {
  const int row = list_->SelectedRow();
  if (row < 0) return;
  const auto text = [&](int column) { return rows_->index(row, column).data().toString().toStdString(); };
  chosen_ = row;
  vin_ = text(1);
  if (kind_ == HitKind::LicensePlate) {
    plate_ = text(0);
  } else if (kind_ == HitKind::Customer && chosen_ < static_cast<int>(hits_.CustomerHits().size())) {
    customer_ = hits_.CustomerHits()[chosen_];
  } else if (kind_ == HitKind::Catalogue && chosen_ < static_cast<int>(catalogueRows_.size())) {
    catalogue_ = catalogueRows_[chosen_];
  }
  accept();
}

// The items, columns and key text go; the shared hit list itself is emptied by the data module
// once it has taken the chosen record.
void TFormHitList2::Clear() {
  rows_->Clear();
  // The columns are dropped too, so the next fill can set a different number of them.
  rows_->SetColumns({});
  // keyText_ is null unless a non-catalogue fill made one, and deleting null does nothing.
  delete keyText_;
  keyText_ = nullptr;
  for (QLabel* cd : cdTexts_) delete cd;
  cdTexts_.clear();
  catalogueRows_.clear();
}

void TFormHitList2::done(int r) {
  // Any ending other than acceptance leaves no choice.
  if (r != QDialog::Accepted) chosen_ = -1;
  Clear();
  // The catalogue hits are the dialog's alone; plates and customers are emptied by the
  // resolution once it has taken the chosen record.
  if (kind_ == HitKind::Catalogue) hits_.ModelHits().clear();
  Retranslating<QDialog>::done(r);
}

}  // namespace tarvo
