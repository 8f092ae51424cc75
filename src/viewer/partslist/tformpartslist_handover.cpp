// The parts list's hand-over to the dealer's other systems: "Link" by the linkage kind of the
// settings and the second button by the market (TDataHandover writes the files and starts the
// programs; this screen asks, shows the outcome and leaves).
#include "viewer/partslist/tformpartslist.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "viewer/core/screenrouter.h"
#include "viewer/linkage/tdatahandover.h"
#include "viewer/linkage/tformbuhinpkg.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/startmode.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace tarvo {

namespace {

// The kind of "Link" by the setting Renkei; nullopt for "SGL" and every kind it does not hand
// over by (the DMS transfer formats have their own screen).
std::optional<THandoverKind> LinkKind(const std::string& renkei) {
  if (renkei == "HIT") return THandoverKind::Hit;
  if (renkei == "UOE") return THandoverKind::Uoe;
  if (renkei == "MBS") return THandoverKind::Mbs;
  if (renkei == "WEB") return THandoverKind::Web;
  if (renkei == "EXT") return THandoverKind::Ext;
  return std::nullopt;
}

// Restores a widget's enabled state when the scope ends.
class Disabled {
public:
  explicit Disabled(QWidget* w) : w_(w) { w_->setEnabled(false); }
  ~Disabled() {
    if (w_) w_->setEnabled(true);
  }
  Disabled(const Disabled&) = delete;
  Disabled& operator=(const Disabled&) = delete;

private:
  QPointer<QWidget> w_;
};

}  // namespace

void TFormPartsList::BuildHandoverControls() {
  RenkeiMenu = new QMenu(this);
  RenkeiMenu->setObjectName(QStringLiteral("RenkeiMenu"));
  const std::string& renkei = top_.Env().Renkei;
  std::optional<THandoverKind> kind = LinkKind(renkei);
  // "HIT" hands over only when a dealer program started the viewer (modes "1" to "3").
  const std::string& mode = top_.Start().ModeString();
  if (kind == THandoverKind::Hit && mode != "1" && mode != "2" && mode != "3") kind.reset();
  RenkeiBtn->setVisible(kind.has_value() || renkei == "SGL");
  RenkeiBtn->setEnabled(kind.has_value());
  if (kind == THandoverKind::Uoe || kind == THandoverKind::Mbs) {
    const int items = kind == THandoverKind::Uoe ? 3 : 4;
    for (int i = 0; i < items; ++i) {
      QAction* a = RenkeiMenu->addAction(QString());
      connect(a, &QAction::triggered, this, [this, kind, i] { HandOver({.Kind = *kind, .Item = i}); });
    }
  }
  connect(RenkeiBtn, &QPushButton::clicked, this, &TFormPartsList::Link);
  connect(Renkei2Btn, &QPushButton::clicked, this, &TFormPartsList::Link2);
}

void TFormPartsList::RetranslateHandover() {
  const bool mbs = top_.Env().Renkei == "MBS";
  RenkeiBtn->setText(mbs ? tr("JOIN") : tr("Link"));
  Renkei2Btn->setText(data_.HomeMarket() ? tr("Parts Jobber Software") : tr("Menu Pricing"));
  const QList<QAction*> items = RenkeiMenu->actions();
  const char* const uoe[] = {QT_TR_NOOP("Order in block"), QT_TR_NOOP("Across-the-board quotation request"),
                             QT_TR_NOOP("Across-the-board availability inquiry")};
  const char* const mbsItems[] = {QT_TR_NOOP("&TC Linked Inventory Inquiry"),
                                  QT_TR_NOOP("Order Entry (without price) (&X)"),
                                  QT_TR_NOOP("Order Entry (with price) (&Y)"), QT_TR_NOOP("Quotation Data Entry (&Z)")};
  for (int i = 0; i < items.size(); ++i) items[i]->setText(tr(mbs ? mbsItems[i] : uoe[i]));
}

void TFormPartsList::Link() {
  const std::optional<THandoverKind> kind = LinkKind(top_.Env().Renkei);
  if (!kind || !RenkeiBtn->isEnabled() || RenkeiBtn->isHidden()) return;
  if (kind == THandoverKind::Uoe || kind == THandoverKind::Mbs) {
    // Above the button.
    RenkeiMenu->popup(RenkeiBtn->mapToGlobal(QPoint(0, -RenkeiMenu->sizeHint().height())));
    return;
  }
  HandOver({.Kind = *kind, .StartMode = top_.Start().ModeString()});
}

void TFormPartsList::Link2() {
  if (!data_.HomeMarket()) {
    HandOver({.Kind = THandoverKind::Csv});
    return;
  }
  std::string comment;
  if (AskPackageComment(comment)) HandOver({.Kind = THandoverKind::Bupkg, .Comment = comment});
}

bool TFormPartsList::AskPackageComment(std::string& comment) {
  TFormBuhinPKG dialog(platform::SystemCodePage(top_.Env().SIMUKE), this);
  if (dialog.exec() != QDialog::Accepted) return false;
  comment = dialog.Comment();
  return true;
}

void TFormPartsList::HandOver(const THandoverRequest& request) {
  THandoverResult r;
  {
    // No second click while it runs; while a program is waited for, the window takes no input
    // and still repaints.
    Disabled button(request.Kind == THandoverKind::Csv || request.Kind == THandoverKind::Bupkg ? Renkei2Btn
                                                                                               : RenkeiBtn);
    std::optional<Disabled> screen;
    if (request.Kind == THandoverKind::Mbs) screen.emplace(window());
    r = TDataHandover(top_.Env(), top_.Vehicle().Job(), data_.Lines()).Run(request);
  }
  switch (r.Status) {
    case THandoverStatus::Nothing:
      return;
    case THandoverStatus::Failed:
      ShowMessage(MsgKind::Error, "", r.Error);
      return;
    case THandoverStatus::StartFailed:
      ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormTop", QT_TRANSLATE_NOOP("TFormTop", "Startup error"));
      return;
    case THandoverStatus::Done:
      break;
  }
  if (r.ClearsTop) {
    GoTop();
    router_.ClearTopScreen();
  }
  if (r.EndsViewer) router_.ExitViewer();
}

}  // namespace tarvo
