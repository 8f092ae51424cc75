// The top screen's "Job" group and the buttons that lead to the screens joining later (history,
// bookmarks, pictorial index, multiple D-code search, jobs): each shows only when the router
// offers its screen, does the screen's own preparation and then asks the router.
#include "viewer/startup/tformtop.h"

#include "common/messages.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/tformtop_internal.h"
#include "viewer/startup/topsearches.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace tarvo {

using Feature = TScreenRouter::TFeature;

// Creates the Job group's two edits, two labels and three buttons as children of JobGroup, puts
// them in one row and wires the buttons. Which of them show is decided later by
// UpdateRouterControls.
void TFormTop::BuildJobControls() {
  JobGroup = new QGroupBox(this);
  JobGroup->setObjectName(QStringLiteral("JobGroup"));
  // Each edit gets a fixed width in pixels and a character limit: the job identifier takes up to 8
  // characters in 100 pixels, the remark up to 20 in 200.
  const auto makeEdit = [this](const char* name, int width, int limit) {
    auto* e = new QLineEdit(JobGroup);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    e->setMaxLength(limit);
    return e;
  };
  const auto makeButton = [this](const char* name) {
    auto* b = new QPushButton(JobGroup);
    b->setObjectName(QString::fromLatin1(name));
    // Without setAutoDefault(false) a focused button could become the dialog's default and be
    // pressed by Enter.
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    return b;
  };
  wJID = makeEdit("wJID", 100, 8);
  wRemark = makeEdit("wRemark", 200, 20);
  JobSrchBtn = makeButton("JobSrchBtn");
  PrevSrchBtn = makeButton("PrevSrchBtn");
  BookmarkBtn = makeButton("BookmarkBtn");
  jidLabel_ = new QLabel(JobGroup);
  remarkLabel_ = new QLabel(JobGroup);
  for (QLabel* l : {jidLabel_, remarkLabel_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The buddies let each label's mnemonic move focus to the edit beside it.
  jidLabel_->setBuddy(wJID);
  remarkLabel_->setBuddy(wRemark);

  auto* row = new QHBoxLayout(JobGroup);
  row->setSpacing(8);
  for (QWidget* w : std::initializer_list<QWidget*>{jidLabel_, wJID, remarkLabel_, wRemark}) row->addWidget(w);
  // The stretch pushes the three buttons to the right end of the row, after the edits.
  row->addStretch();
  for (QPushButton* b : {JobSrchBtn, PrevSrchBtn, BookmarkBtn}) row->addWidget(b);

  connect(JobSrchBtn, &QPushButton::clicked, this, &TFormTop::SearchJobs);
  connect(PrevSrchBtn, &QPushButton::clicked, this, &TFormTop::ShowHistory);
  connect(BookmarkBtn, &QPushButton::clicked, this, &TFormTop::ShowBookmarks);
  // Nothing of the group shows before the router offers its screens.
  JobGroup->hide();
}

// A null router is accepted; the refresh then hides every router-dependent control.
void TFormTop::SetRouter(TScreenRouter* router) {
  router_ = router;
  UpdateRouterControls();
}

// With no router every feature counts as not offered.
bool TFormTop::Offers(Feature feature) const { return router_ && router_->Offers(feature); }

// The group shows when any of history, bookmarks or jobs is offered, and within it each control
// follows its own feature. For example, with only bookmarks offered, the group shows holding just
// BookmarkBtn. LayOut runs last because the set of visible controls may have changed.
void TFormTop::UpdateRouterControls() {
  const bool history = Offers(Feature::History);
  const bool bookmarks = Offers(Feature::Bookmarks);
  const bool jobs = Offers(Feature::Jobs);
  for (QWidget* w : std::initializer_list<QWidget*>{jidLabel_, wJID, remarkLabel_, wRemark, JobSrchBtn})
    w->setVisible(jobs);
  PrevSrchBtn->setVisible(history);
  BookmarkBtn->setVisible(bookmarks);
  JobGroup->setVisible(history || bookmarks || jobs);
  JobBtn->setVisible(jobs);
  PicListBtn->setVisible(Offers(Feature::PictorialIndex));
  DCodeSearchBtn->setVisible(Offers(Feature::DCodeSearch));
  BltnBtn->setVisible(Offers(Feature::PartsBulletins));
  subMenuItems_[0]->setVisible(Offers(Feature::ImportCd));
  subMenuItems_[2]->setVisible(Offers(Feature::BackupReload));
  subMenuItems_[3]->setVisible(Offers(Feature::Settings));
  LayOut();
}

// The router gets both fields trimmed; an empty field is passed on as an empty string.
void TFormTop::SearchJobs() {
  if (router_) router_->ShowJobList(wJID->text().trimmed(), wRemark->text().trimmed());
}

void TFormTop::ShowHistory() {
  if (router_) router_->ShowHistory();
}

// The lists are emptied before Resolve, so no earlier search result is left behind when the
// bookmark screen opens.
void TFormTop::ShowBookmarks() {
  ClearSearchLists();
  // Silently: a vehicle or catalogue on the screen restricts the list to its catalogue.
  Resolve(false);
  if (router_) router_->ShowBookmarks();
}

void TFormTop::ShowPictorialIndex() {
  ClearSearchLists();
  // If Resolve(true) fails, nothing is searched and the router is not asked.
  if (!Resolve(true)) return;
  int entries = 0;
  // An exception while building the index ends in an error message, with no history recorded and
  // no screen shown.
  try {
    topscreen::BusyCursor busy;
    entries = top_.Searches().BuildPictorialIndex();
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // An index with no entries opens no screen and records no history.
  if (entries == 0) return;
  RecordHistory();
  if (router_) router_->ShowPictorialIndexList();
}

void TFormTop::ShowDCodeEntry() {
  ClearSearchLists();
  if (!Resolve(true)) return;
  if (router_) router_->ShowDCodeEntry();
}

void TFormTop::SaveJob() {
  // A job can only be saved once Resolve(true) succeeds.
  if (!Resolve(true)) return;
  if (router_) router_->ShowSaveJob();
}

}  // namespace tarvo
