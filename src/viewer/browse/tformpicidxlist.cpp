/*
 * Builds the pictorial-index page list dialog. It is a one-column tick grid whose model reads the
 * TPicPageList built from the start-up search lists, plus a Match On box and OK/Close buttons.
 * OpenPageList sets the box from the vehicle and calls Fill. Fill refills the lines from the
 * model-list and narrowing flags and hands them to the model. Each tick change redraws all rows
 * and re-checks OK. OK passes to the lines' Accept and closes only when that succeeds.
 */
#include "viewer/browse/tformpicidxlist.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "platform/prompter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFormPicIdxList::TFormPicIdxList(TDataTop& top, QWidget* parent)
    : Retranslating<QDialog>(parent), top_(top), lines_(top.Searches().Lists().PicList) {
  setObjectName(QStringLiteral("FormPicIdxList"));
  model_ = new TGridModel(this);
  model_->SetColumns({{.header = QString(), .width = 500}});
  list_ = new TGridView(this);
  list_->setObjectName(QStringLiteral("wList"));
  list_->SetGridModel(model_);
  list_->setMinimumWidth(520);

  matchOn_ = new QCheckBox(this);
  matchOn_->setObjectName(QStringLiteral("MatchOn"));
  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  closeBtn_->setAutoDefault(false);

  connect(matchOn_, &QCheckBox::clicked, this, &TFormPicIdxList::MatchOnClicked);
  connect(okBtn_, &QPushButton::clicked, this, &TFormPicIdxList::accept);
  connect(closeBtn_, &QPushButton::clicked, this, &TFormPicIdxList::reject);
  // A tick may change other lines (the cascades): every row is redrawn.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    // A report narrower than the full row range is widened to every row, so cascaded ticks on
    // other lines are redrawn. A report that already spans all rows is not re-issued, so a widened
    // report cannot widen again.
    if (from.row() != 0 || to.row() != model_->Rows() - 1) model_->RowsChanged(0, model_->Rows() - 1);
    UpdateOk();
  });
  // A click beside the tick box toggles it; a double click ticks the line and acts as OK.
  connect(list_, &TGridView::CellClicked, this, [this](int row, int) { list_->ToggleTick(row); });
  connect(list_, &TGridView::RowActivated, this, [this](int row) {
    // The double-clicked line is ticked if it isn't already, so accept has at least that line to
    // keep.
    if (!model_->IsTicked(row)) model_->SetTicked(row, true);
    accept();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(matchOn_);
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(560, 520);
  RetranslateUi();
}

void TFormPicIdxList::RetranslateUi() {
  setWindowTitle(tr("Pictorial index Hit List"));
  model_->SetHeaders({tr("Pictorial Index Name")});
  matchOn_->setText(tr("Match On"));
  okBtn_->setText(tr("&OK"));
  closeBtn_->setText(tr("&Close"));
}

void TFormPicIdxList::OpenPageList() {
  // Match On is usable only when the vehicle has model codes. With none, it is disabled and shown
  // unchecked whatever the job's Identified flag says.
  const bool enabled = !top_.Vehicle().ModelCodes().empty();
  matchOn_->setEnabled(enabled);
  matchOn_->setChecked(enabled && top_.Vehicle().Job().Identified);
  Fill();
}

void TFormPicIdxList::Fill() {
  // The first argument is true when there are no model codes, and the second is the narrowing
  // flag. The model then reads rows from lines_ itself.
  lines_.Fill(top_.Vehicle().ModelCodes().empty(), top_.Vehicle().Job().Identified);
  model_->SetSource(&lines_);
  UpdateOk();
}

void TFormPicIdxList::UpdateOk() { okBtn_->setEnabled(lines_.AnyTicked()); }

void TFormPicIdxList::MatchOnClicked(bool checked) {
  // The job's Identified flag is written before Fill because Fill reads it. The current ticks are
  // saved before Fill rebuilds the lines.
  top_.Vehicle().Job().Identified = checked;
  lines_.SaveTicks();
  Fill();
}

void TFormPicIdxList::accept() {
  // The lines' Accept decides. On false, an info message is shown and QDialog::accept is never
  // reached, so the dialog stays open.
  if (!lines_.Accept()) {
    ShowMessage(MsgKind::Info, "", tr("Please select items from Pictorial Index").toStdString());
    return;
  }
  QDialog::accept();
}

}  // namespace tarvo
