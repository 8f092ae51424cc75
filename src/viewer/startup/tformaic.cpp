/*
 * Shows the identified vehicle's data in a dialog: a fixed two-column table with a translated
 * caption in each row and its value beside it, and a list of detail lines below it. Each showing
 * requested by the program reloads TDataAIC. It fills the value column by row index from
 * BasicInformation and the list from DetailedInformation, then centres the dialog on the owner's
 * window. The caption column keeps a fixed width and the value column takes the rest of the width
 * on every show and resize.
 */
#include "viewer/startup/tformaic.h"

#include "platform/prompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <iterator>

namespace tarvo {

namespace {
// Row captions of the basic information, in row order.
const char* const kRowCaptions[] = {
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "VIN"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Model Name"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Production Date"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "MSC"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Exterior Color"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Interior Color"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Type of Seat"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Type of Door Trim"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Catalog No"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Grade/Limited Version"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Model Year"),
    QT_TRANSLATE_NOOP("tarvo::TFormAIC", "Model Category"),
};
// The row count follows the caption list, and BasicInformation values are matched to captions by
// the same index, so captions and values must stay in the same order.
constexpr int kRows = static_cast<int>(std::size(kRowCaptions));
constexpr int kCaptionWidth = 200;
}  // namespace

TFormAIC::TFormAIC(const TDataTop& top, QWidget* parent) : Retranslating<QDialog>(parent), data_(top) {
  setObjectName(QStringLiteral("FormAIC"));
  basicBox_ = new QGroupBox(this);
  basic_ = new QTableWidget(kRows, 2, basicBox_);
  basic_->setObjectName(QStringLiteral("BasicInf"));
  basic_->horizontalHeader()->hide();
  basic_->verticalHeader()->hide();
  basic_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  basic_->setSelectionMode(QAbstractItemView::NoSelection);
  basic_->setFocusPolicy(Qt::NoFocus);
  basic_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  basic_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  basic_->verticalHeader()->setDefaultSectionSize(22);
  for (int r = 0; r < kRows; ++r) {
    auto* caption = new QTableWidgetItem;
    // Caption cells take the palette's button brush to set them apart from the value cells.
    caption->setBackground(palette().brush(QPalette::Button));
    basic_->setItem(r, 0, caption);
    basic_->setItem(r, 1, new QTableWidgetItem);
  }
  // Rows are 22 pixels high, and the height is fixed to all rows plus both frame edges, so with
  // scroll bars off every row shows. For example, 12 rows and a 1-pixel frame give 264 + 2 = 266.
  basic_->setFixedHeight(kRows * 22 + 2 * basic_->frameWidth());
  auto* basicLayout = new QVBoxLayout(basicBox_);
  basicLayout->addWidget(basic_);

  detailBox_ = new QGroupBox(this);
  models_ = new QListWidget(detailBox_);
  models_->setObjectName(QStringLiteral("ModelList"));
  auto* detailLayout = new QVBoxLayout(detailBox_);
  detailLayout->addWidget(models_);

  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  closeBtn_->setDefault(true);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(basicBox_);
  layout->addWidget(detailBox_, 1);
  layout->addLayout(buttons);
  resize(560, 600);
  RetranslateUi();
}

void TFormAIC::RetranslateUi() {
  setWindowTitle(tr("AIC"));
  basicBox_->setTitle(tr("Basic Information"));
  detailBox_->setTitle(tr("Detailed Information"));
  closeBtn_->setText(tr("&Close"));
  for (int r = 0; r < kRows; ++r) basic_->item(r, 0)->setText(tr(kRowCaptions[r]));
}

void TFormAIC::Rebuild() {
  std::vector<std::string> rows;
  std::vector<std::string> lines;
  try {
    // A throw from any of these calls shows the error and keeps whatever was read before it: if
    // only DetailedInformation fails, the values appear but the list stays empty. The loops below
    // blank the missing parts rather than keep the previous vehicle's.
    data_.Load();
    rows = data_.BasicInformation();
    lines = data_.DetailedInformation();
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  for (int r = 0; r < kRows; ++r)
    basic_->item(r, 1)->setText(r < static_cast<int>(rows.size()) ? QString::fromStdString(rows[r]) : QString());
  models_->clear();
  for (const std::string& line : lines) models_->addItem(QString::fromStdString(line));
}

void TFormAIC::FitColumns() {
  basic_->setColumnWidth(0, kCaptionWidth);
  // The value column gets the viewport width left after the caption column, clamped at 0 when the
  // dialog is narrower than the captions.
  basic_->setColumnWidth(1, std::max(0, basic_->viewport()->width() - kCaptionWidth));
}

void TFormAIC::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    Rebuild();
    // The dialog moves so that its centre meets the centre of the owner's top-level window.
    if (parentWidget()) {  // centred on the owner
      const QRect owner = parentWidget()->window()->geometry();
      move(owner.center() - QPoint(width() / 2, height() / 2));
    }
  }
  Retranslating<QDialog>::showEvent(e);
  // The columns are refitted after the base showEvent, as on every resize, so the value column
  // follows the viewport width of the shown dialog.
  FitColumns();
}

void TFormAIC::resizeEvent(QResizeEvent* e) {
  Retranslating<QDialog>::resizeEvent(e);
  FitColumns();
}

}  // namespace tarvo
