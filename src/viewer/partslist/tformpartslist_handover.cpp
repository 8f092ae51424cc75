// The parts list's hand-over to the dealer's other systems: "Link" by the linkage kind of the
// settings and the second button by the market (TDataHandover writes the files and starts the
// programs; this screen asks, shows the outcome and leaves), and "DMS", the transfer by the
// dealer's DMS transfer formats (TDataDmsTransfer).
#include "viewer/partslist/tformpartslist.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "viewer/core/screenrouter.h"
#include "viewer/linkage/tdatadmstransfer.h"
#include "viewer/linkage/tdatahandover.h"
#include "viewer/linkage/tformbuhinpkg.h"
#include "viewer/partslist/partslistrows.h"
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
// over by ("DMS" transfers by the DMS transfer formats).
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
  const bool dms = renkei == "DMS" && router_.Offers(TScreenRouter::TFeature::DmsTransfer);
  RenkeiBtn->setVisible(kind.has_value() || renkei == "SGL" || dms);
  RenkeiBtn->setEnabled(kind.has_value() || dms);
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
  const bool dms = top_.Env().Renkei == "DMS";
  RenkeiBtn->setText(mbs ? tr("JOIN") : dms ? tr("DMS") : tr("Link"));
  Renkei2Btn->setText(data_.HomeMarket() ? tr("Parts Jobber Software") : tr("Menu Pricing"));
  const QList<QAction*> items = RenkeiMenu->actions();
  const char* const uoe[] = {QT_TR_NOOP("Order in block"), QT_TR_NOOP("Across-the-board quotation request"),
                             QT_TR_NOOP("Across-the-board availability inquiry")};
  const char* const mbsItems[] = {QT_TR_NOOP("&TC Linked Inventory Inquiry"),
                                  QT_TR_NOOP("Order Entry (without price) (&X)"),
                                  QT_TR_NOOP("Order Entry (with price) (&Y)"), QT_TR_NOOP("Quotation Data Entry (&Z)")};
  if (dms) return;  // the formats' own names
  for (int i = 0; i < items.size(); ++i) items[i]->setText(tr(mbs ? mbsItems[i] : uoe[i]));
}

void TFormPartsList::Link() {
  if (top_.Env().Renkei == "DMS") {
    TransferDms();
    return;
  }
  const std::optional<THandoverKind> kind = LinkKind(top_.Env().Renkei);
  if (!kind || !RenkeiBtn->isEnabled() || RenkeiBtn->isHidden()) return;
  if (kind == THandoverKind::Uoe || kind == THandoverKind::Mbs) {
    // Above the button.
    RenkeiMenu->popup(RenkeiBtn->mapToGlobal(QPoint(0, -RenkeiMenu->sizeHint().height())));
    return;
  }
  HandOver({.Kind = *kind, .StartMode = top_.Start().ModeString()});
}

void TFormPartsList::TransferDms() {
  if (!RenkeiBtn->isEnabled() || RenkeiBtn->isHidden()) return;
  if (rows_->TickedRows().empty()) {
    InformTranslated("TFormPartsList", QT_TRANSLATE_NOOP("TFormPartsList", "Please select part"));
    return;
  }
  // The menu follows the formats as they are now (the format editor may have changed them).
  std::string error;
  const std::vector<TDmsFormat> formats = TDataDmsTransfer::MenuFormats(top_.Env(), &error);
  if (!error.empty()) {
    ShowMessage(MsgKind::Error, "", error);
    return;
  }
  RenkeiMenu->clear();
  for (const TDmsFormat& f : formats) {
    QAction* a = RenkeiMenu->addAction(QString::fromStdString(f.Name));
    connect(a, &QAction::triggered, this, [this, no = f.No] { TransferByFormat(no); });
  }
  if (formats.size() == 1) {
    TransferByFormat(formats.front().No);
  } else if (formats.size() > 1) {
    RenkeiMenu->popup(RenkeiBtn->mapToGlobal(QPoint(0, -RenkeiMenu->sizeHint().height())));
  }
}

void TFormPartsList::TransferByFormat(int no) {
  std::vector<bool> checked(static_cast<std::size_t>(data_.Count()), false);
  for (const int row : rows_->TickedRows())
    if (row >= 0 && row < data_.Count()) checked[static_cast<std::size_t>(row)] = true;
  TDmsTransferContext context;
  context.JobNo = data_.CurrentJob().JobNo;
  context.JobRemark = data_.CurrentJob().Remark;
  context.Vehicle = top_.Vehicle().Job();
  TDmsTransferResult r;
  {
    // No second click while it runs; while the link program runs, the viewer takes no input and
    // still repaints.
    Disabled button(RenkeiBtn);
    Disabled screen(window());
    TDataDmsTransfer transfer(top_.Env(), std::move(context), data_.Lines(), std::move(checked));
    transfer.SetProgramFolder(top_.ProgramFolder());
    r = transfer.TransferByFormat(no);
  }
  switch (r.Status) {
    case TDmsTransferStatus::Nothing:
    case TDmsTransferStatus::Done:
      return;
    case TDmsTransferStatus::Failed:
      ShowMessage(MsgKind::Error, "", r.Error);
      return;
    case TDmsTransferStatus::StartFailed:
      ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormTop", QT_TRANSLATE_NOOP("TFormTop", "Startup error"));
      return;
  }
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
