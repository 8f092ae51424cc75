/*
 * Lists the bulletins a search found with a tick box on each row, narrows them by number and
 * title, and passes the ticked ones on. hits_ is copied from the data module once, and row i of
 * the list always stands for hits_[i]: Narrow removes from both together and writes the result
 * back, and Ticked reads entries by row index. eventFilter records where each press lands, so the
 * click handlers can tell a press on the tick box from one elsewhere on the row. Ok hands the
 * ticked entries to OpenTicked, then asks for the viewer or, with no bulletins left, returns to
 * the navigation top.
 */
#include "viewer/bulletins/tformbulletinhit.h"

#include "common/messages.h"
#include "platform/qtext.h"
#include "viewer/bulletins/bulletinmessages.h"
#include "viewer/bulletins/closescreen.h"
#include "viewer/core/screenrouter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

TFormBulletinHit::TFormBulletinHit(TDataBulletin& data, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), data_(data), router_(router), hits_(data.Bulletins()) {
  setObjectName(QStringLiteral("FormBulletinHit"));
  // The form is deleted on close, so no pointer to it may be kept after Back or Ok closes it.
  setAttribute(Qt::WA_DeleteOnClose);
  numberLabel_ = new QLabel(this);
  titleLabel_ = new QLabel(this);
  wNumber = new QLineEdit(this);
  wNumber->setObjectName(QStringLiteral("wNumber"));
  wNumber->setMaximumWidth(160);
  wTitle = new QLineEdit(this);
  wTitle->setObjectName(QStringLiteral("wTitle"));
  SrchBtn = new QPushButton(this);
  SrchBtn->setObjectName(QStringLiteral("SrchBtn"));
  SrchBtn->setAutoDefault(false);
  numberLabel_->setBuddy(wNumber);
  titleLabel_->setBuddy(wTitle);

  wList = new QTreeWidget(this);
  wList->setObjectName(QStringLiteral("wList"));
  wList->setRootIsDecorated(false);
  wList->setSelectionBehavior(QAbstractItemView::SelectRows);
  wList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wList->header()->setSectionsClickable(false);
  wList->setColumnCount(2);
  wList->setColumnWidth(0, 100);
  wList->setColumnWidth(1, 500);
  for (const TBulletinEntry& e : hits_) {
    auto* item = new QTreeWidgetItem(wList, QStringList{Q(e.Number), Q(e.Title)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }

  OKBtn = new QPushButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  OKBtn->setEnabled(false);
  CloseBtn = new QPushButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  top->addWidget(numberLabel_);
  top->addWidget(wNumber);
  top->addSpacing(12);
  top->addWidget(titleLabel_);
  top->addWidget(wTitle, 1);
  top->addWidget(SrchBtn);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(wList, 1);
  layout->addLayout(bottom);

  connect(SrchBtn, &QPushButton::clicked, this, &TFormBulletinHit::Narrow);
  connect(wNumber, &QLineEdit::returnPressed, this, &TFormBulletinHit::Narrow);
  connect(wTitle, &QLineEdit::returnPressed, this, &TFormBulletinHit::Narrow);
  connect(OKBtn, &QPushButton::clicked, this, &TFormBulletinHit::Ok);
  connect(CloseBtn, &QPushButton::clicked, this, &TFormBulletinHit::Back);
  // A click on an item away from its box ticks it as a click on the box does; a double click
  // there ticks it and runs OK. The box itself toggles by itself.
  wList->viewport()->installEventFilter(this);
  // Off the box a click flips the tick; on the box the box toggles itself, so flipping it here too
  // would cancel the click.
  connect(wList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (!OnCheckBox(item)) item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  // Off the box a double click always ticks, never unticks, and runs Ok at once.
  connect(wList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (OnCheckBox(item)) return;
    item->setCheckState(0, Qt::Checked);
    Ok();
  });
  connect(wList, &QTreeWidget::itemChanged, this, [this] { UpdateOk(); });
  connect(wList, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!wList->selectedItems().isEmpty()) OKBtn->setEnabled(true);
  });
  RetranslateUi();
}

void TFormBulletinHit::RetranslateUi() {
  setWindowTitle(tr("Bulletin Hit List"));
  numberLabel_->setText(tr("Number :"));
  titleLabel_->setText(tr("Title :"));
  SrchBtn->setText(tr("Search"));
  wList->setHeaderLabels({tr("Number"), tr("Title")});
  OKBtn->setText(tr("&OK"));
  CloseBtn->setText(tr("Ba&ck"));
}

// Only records the point and passes the event on, so the list still handles it. Double clicks are
// recorded too, since a double click's second press arrives as MouseButtonDblClick.
bool TFormBulletinHit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == wList->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  return Retranslating<QWidget>::eventFilter(watched, event);
}

// Whether the last press was on the item's tick box (column 0, before its text).
bool TFormBulletinHit::OnCheckBox(QTreeWidgetItem* item) const {
  const QRect row = wList->visualItemRect(item);
  if (!row.contains(pressedAt_)) return false;
  const int left = wList->header()->sectionViewportPosition(0);
  // The box spans from column 0's left edge and covers the indicator width, a focus margin on each
  // side and two pixels. With a 13-pixel indicator and 2-pixel margins, x from left to left+18
  // counts (13+4+2 = 19 pixels).
  const int box = wList->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, wList) +
                  2 * wList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, wList) + 2;
  return pressedAt_.x() >= left && pressedAt_.x() < left + box;
}

void TFormBulletinHit::UpdateOk() {
  bool any = false;
  for (int i = 0; i < wList->topLevelItemCount() && !any; ++i)
    any = wList->topLevelItem(i)->checkState(0) == Qt::Checked;
  OKBtn->setEnabled(any);
}

std::vector<TBulletinEntry> TFormBulletinHit::Ticked() const {
  std::vector<TBulletinEntry> out;
  for (int i = 0; i < wList->topLevelItemCount(); ++i)
    if (wList->topLevelItem(i)->checkState(0) == Qt::Checked) out.push_back(hits_[static_cast<std::size_t>(i)]);
  return out;
}

void TFormBulletinHit::Narrow() {
  const std::string number = wNumber->text().trimmed().toStdString();
  const std::string title = wTitle->text().trimmed().toStdString();
  if (number.empty() && title.empty()) return;
  // Going from the end means erasing row i never shifts a row still to be checked. With rows 0, 1,
  // 2 and row 1 removed, row 2 was already kept and row 0 keeps its index.
  for (int i = wList->topLevelItemCount() - 1; i >= 0; --i) {
    if (TDataBulletin::KeepsHit(hits_[static_cast<std::size_t>(i)], number, title)) continue;
    delete wList->takeTopLevelItem(i);
    hits_.erase(hits_.begin() + i);
  }
  // The data module is narrowed too, and OK is recounted because a removed row may have been the
  // only ticked one.
  data_.SetBulletins(hits_);
  UpdateOk();
}

void TFormBulletinHit::Ok() {
  const std::vector<TBulletinEntry> ticked = Ticked();
  if (ticked.empty()) {
    InformTranslated(bulletinmsg::kHitContext, bulletinmsg::kSelectBulletin);
    return;
  }
  // Each failure OpenTicked counts gets its own error box, so two failures show two boxes in turn.
  const int failed = data_.OpenTicked(ticked);
  for (int i = 0; i < failed; ++i)
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, bulletinmsg::kHitContext, bulletinmsg::kStartupError);
  // Looked at only after OpenTicked has run; with no bulletins left there is nothing for the
  // viewer to show.
  if (data_.Bulletins().empty()) {
    router_.ShowNavigationTop();
    CloseScreen(this);
    return;
  }
  emit ViewRequested();
}

void TFormBulletinHit::Back() {
  router_.ShowNavigationTop();
  CloseScreen(this);
}

}  // namespace tarvo
