/*
 * Builds the layout both hit-list screens share: a caption, a top area for screen-specific
 * controls, the tick grid over THitRows, and a row with Match On, OK and Back. THitRows reads the
 * hit lists held by the top data. OK is enabled by the chosen hits there and is rechecked on every
 * model change or reset. Both Match On and OK save the grid's ticks before the list is rebuilt or
 * the visit opens.
 */
#include "viewer/search/hitlistscreen.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "platform/prompter.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

THitListScreen::THitListScreen(TDataTop& top, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), top_(top), router_(router), rows_(top.Searches().Lists()) {
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("Caption"));
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  title->setFont(bold);
  // The caption follows the window title, so a screen sets only its title.
  connect(this, &QWidget::windowTitleChanged, title, &QLabel::setText);

  model_ = new TGridModel(this);
  list_ = new TGridView(this);
  list_->setObjectName(QStringLiteral("HitList"));
  list_->SetGridModel(model_);

  matchOn_ = new QCheckBox(this);
  matchOn_->setObjectName(QStringLiteral("MatchOn"));
  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  backBtn_ = new QPushButton(this);
  backBtn_->setObjectName(QStringLiteral("BackBtn"));
  for (QPushButton* b : {okBtn_, backBtn_}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
  }

  connect(matchOn_, &QCheckBox::clicked, this, &THitListScreen::MatchOnClicked);
  connect(okBtn_, &QPushButton::clicked, this, &THitListScreen::OpenTicked);
  connect(backBtn_, &QPushButton::clicked, this, [this] { Back(); });
  // UpdateOk reads the chosen hits from the top data, not from the model, so it has to run again
  // after every change or reset.
  connect(model_, &QAbstractItemModel::dataChanged, this, &THitListScreen::UpdateOk);
  connect(model_, &QAbstractItemModel::modelReset, this, &THitListScreen::UpdateOk);
  // A click beside the tick box toggles it. The release that ends a double click comes after the
  // visit opened, when the hit can no longer be unticked.
  connect(list_, &TGridView::CellClicked, this, [this](int row, int) { list_->ToggleTick(row); });
  connect(list_, &TGridView::RowActivated, this, [this](int row) {
    // A row that is already ticked is not toggled off, so an activated row is always ticked before
    // OK runs.
    if (!model_->IsTicked(row)) model_->SetTicked(row, true);
    OpenTicked();
  });

  topArea_ = new QVBoxLayout;
  topArea_->addWidget(title);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(matchOn_);
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(backBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topArea_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  okBtn_->setEnabled(false);
}

void THitListScreen::RetranslateUi() {
  matchOn_->setText(tr("Match On"));
  okBtn_->setText(tr("&OK"));
}

void THitListScreen::SetColumns(const std::vector<std::pair<QString, int>>& columns) {
  // Any listed hits are dropped; ShowHits has to run again to list them under the new columns.
  ClearList();
  std::vector<TGridColumn> defs;
  for (const auto& [header, width] : columns) defs.push_back({.header = header, .width = width});
  model_->SetColumns(std::move(defs));
}

void THitListScreen::SetHeaders(const QStringList& headers) {
  // A header list whose count differs from the column count is ignored without notice.
  if (model_->columnCount() == headers.size()) model_->SetHeaders(headers);
}

void THitListScreen::ClearList() {
  rows_.Clear();
  model_->SetSource(&rows_);
}

void THitListScreen::ShowHits() {
  // The listing gets two inputs: whether the vehicle has no model codes, and whether narrowing is
  // on. Setting the source again afterwards makes the model reload.
  rows_.List(top_.Vehicle().ModelCodes().empty(), top_.Vehicle().Job().Identified);
  model_->SetSource(&rows_);
  UpdateOk();
}

void THitListScreen::FocusFirstHit() {
  if (model_->rowCount() > 0) list_->SelectRow(0);
  list_->setFocus(Qt::OtherFocusReason);
}

void THitListScreen::UpdateOk() { okBtn_->setEnabled(!top_.Searches().Lists().Chosen.empty()); }

void THitListScreen::SetUpMatchOn() {
  const bool enabled = !top_.Vehicle().ModelCodes().empty();
  matchOn_->setEnabled(enabled);
  matchOn_->setChecked(enabled && top_.Vehicle().Job().Identified);
}

void THitListScreen::MatchOnClicked(bool checked) {
  // Match On writes narrowing into the vehicle's job, which other screens read as well, and the
  // current ticks are saved before the hits are listed again.
  top_.Vehicle().Job().Identified = checked;
  rows_.SaveTicks();
  ShowHits();
}

void THitListScreen::OpenTicked() {
  if (top_.Searches().Lists().Chosen.empty()) {
    ShowMessage(MsgKind::Info, "", NothingTickedText().toStdString());
    return;
  }
  rows_.SaveTicks();
  BeforeOpening();
  // The visit opens only after the ticks are saved and BeforeOpening has run; MarkOpened comes
  // last, after AfterOpening.
  router_.OpenVisit(true);
  AfterOpening();
  rows_.MarkOpened();
}

void THitListScreen::closeEvent(QCloseEvent* event) {
  // Closing drops the listed rows before the base close handling runs.
  ClearList();
  Retranslating<QWidget>::closeEvent(event);
}

}  // namespace tarvo
