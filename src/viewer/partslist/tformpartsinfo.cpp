/*
 * Builds and runs the one parts information window that the whole viewer shares. A function-local
 * QPointer holds that window: ShowFor creates it on first use and refills it after that. The
 * pointer goes back to null once the window is deleted, so the next ShowFor builds a new one. A
 * second static holds the router from SetRouter, which the button handlers read when they are
 * clicked. Fill keeps a copy of the item, and those handlers pass it to the router.
 */
#include "viewer/partslist/tformpartsinfo.h"

#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tformsshistory.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The QPointer clears itself when the window is deleted, whether on close through WA_DeleteOnClose
// or in CloseCurrent, so null means no window is open.
QPointer<TFormPartsInfo>& Window() {
  static QPointer<TFormPartsInfo> window;
  return window;
}

TScreenRouter*& Router() {
  static TScreenRouter* router = nullptr;
  return router;
}

// With no router set, every feature counts as not offered: Fill hides its button, and the click
// handlers return at once.
bool Offered(TScreenRouter::TFeature feature) { return Router() && Router()->Offers(feature); }

}  // namespace

// A window of its own (no parent), so that a modal window of a screen does not block it.
TFormPartsInfo::TFormPartsInfo() : Retranslating<QDialog>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormPartsInfo"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  sectionLabel_ = label("LabelSection");
  dcodeLabel_ = label("LabelDcode");
  partNoLabel_ = label("LabelPartNo");
  SectionText = label("SectionText");
  DcodeText = label("DcodeText");
  PartNoText = label("PartNoText");
  const auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, Enter does not press a button just because it has focus.
    b->setAutoDefault(false);
    return b;
  };
  PartsBltnBtn = button("PartsBltnBtn");
  SvcBltnBtn = button("SvcBltnBtn");
  MemoBtn = button("MemoBtn");
  CloseBtn = button("CloseBtn");

  auto* fields = new QGridLayout;
  fields->addWidget(sectionLabel_, 0, 0, Qt::AlignRight);
  fields->addWidget(SectionText, 0, 1);
  fields->addWidget(dcodeLabel_, 1, 0, Qt::AlignRight);
  fields->addWidget(DcodeText, 1, 1);
  fields->addWidget(partNoLabel_, 2, 0, Qt::AlignRight);
  fields->addWidget(PartNoText, 2, 1);
  fields->setColumnStretch(1, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {PartsBltnBtn, SvcBltnBtn, MemoBtn, CloseBtn}) {
    b->setMinimumWidth(150);
    buttons->addWidget(b);
  }
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  // The bulletin windows come up in place of an open supersession history window.
  connect(PartsBltnBtn, &QPushButton::clicked, this, [this] {
    // The feature is checked again at click time, because SetRouter may have replaced or cleared
    // the router since Fill set the visibility.
    if (!Offered(TScreenRouter::TFeature::PartsBulletins)) return;
    TFormSSHistory::StepAsideForBulletins();
    Router()->ShowPartsBulletins(item_);
  });
  connect(SvcBltnBtn, &QPushButton::clicked, this, [this] {
    if (!Offered(TScreenRouter::TFeature::ServiceBulletins)) return;
    TFormSSHistory::StepAsideForBulletins();
    Router()->ShowServiceBulletins(item_);
  });
  connect(MemoBtn, &QPushButton::clicked, this, &TFormPartsInfo::OpenMemo);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
  RetranslateUi();
}

void TFormPartsInfo::RetranslateUi() {
  setWindowTitle(tr("Displayed Information Selection"));
  sectionLabel_->setText(tr("Section :"));
  dcodeLabel_->setText(tr("D-Code :"));
  partNoLabel_->setText(tr("Part Number :"));
  PartsBltnBtn->setText(tr("Parts Bulletin"));
  SvcBltnBtn->setText(tr("Service Bulletin"));
  MemoBtn->setText(tr("Memo"));
  CloseBtn->setText(tr("Close"));
}

void TFormPartsInfo::Fill(const TPartsInfoItem& item) {
  item_ = item;
  SectionText->setText(Q(item.Section));
  DcodeText->setText(Q(item.DcodeText));
  PartNoText->setText(Q(item.PartNoText));
  // Visibility follows the router and the enabled state follows the item's flags. A button can
  // therefore show but stay disabled when the part has, for example, no parts bulletin.
  PartsBltnBtn->setVisible(Offered(TScreenRouter::TFeature::PartsBulletins));
  SvcBltnBtn->setVisible(Offered(TScreenRouter::TFeature::ServiceBulletins));
  MemoBtn->setVisible(Offered(TScreenRouter::TFeature::Memos));
  PartsBltnBtn->setEnabled(item.PartsBltn);
  SvcBltnBtn->setEnabled(item.SvcBltn);
  MemoBtn->setEnabled(item.MemoFlag);
}

// The memo viewer is modal: the window steps aside while it is up.
void TFormPartsInfo::OpenMemo() {
  if (!Offered(TScreenRouter::TFeature::Memos)) return;
  // ShowMemo is modal, and while it runs the window can be closed and deleted. The QPointer tells
  // whether it still exists before show() is called.
  const QPointer<TFormPartsInfo> self(this);
  hide();
  Router()->ShowMemo(item_);
  if (self) show();
}

TFormPartsInfo* TFormPartsInfo::ShowFor(const TPartsInfoItem& item, QPoint topLeft) {
  QPointer<TFormPartsInfo>& w = Window();
  // Only a new window is moved to topLeft; one that is already open keeps its place.
  if (!w) {
    w = new TFormPartsInfo;
    w->move(topLeft);
  }
  w->Fill(item);
  w->show();
  // raise() brings an existing window in front of the screens that were opened since.
  w->raise();
  return w;
}

TFormPartsInfo* TFormPartsInfo::Current() { return Window(); }

void TFormPartsInfo::CloseCurrent() {
  if (TFormPartsInfo* w = Window()) {
    w->close();
    // close() with WA_DeleteOnClose only schedules the deletion. Deleting here clears Window()
    // straight away, so Current() returns null and the next ShowFor creates a new window.
    delete w;  // at once, not at the next turn of the event loop
  }
}

void TFormPartsInfo::ShowCurrent() {
  if (TFormPartsInfo* w = Window()) w->show();
}

// An open window picks up the new router at its next click or Fill.
void TFormPartsInfo::SetRouter(TScreenRouter* router) { Router() = router; }

}  // namespace tarvo
