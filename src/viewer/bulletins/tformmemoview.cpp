/*
 * A fixed-size dialog with up to three read-only text panels that shows either the memos of a part
 * or section, split by source, or an illustration's two name texts. ShowMemos and ShowNames set
 * kind_ and take the panel visibility and heights from MemoViewPanels or NameViewPanels, then
 * retranslate and call Arrange. Names are filled at once. Memos are stored as query values and
 * fetched by FillMemos on each showing, so ShowMemos must come before show.
 */
#include "viewer/bulletins/tformmemoview.h"

#include "platform/prompter.h"
#include "platform/qtext.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/bulletins/memoedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// One line per memo text; no memos give an empty string, which clears the box.
QString Lines(const std::vector<TMemoText>& memos) {
  QStringList lines;
  for (const TMemoText& m : memos) lines << Q(m.Text);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

TFormMemoView::TFormMemoView(TDataImageText& data, QWidget* parent) : Retranslating<QDialog>(parent), data_(data) {
  setObjectName(QStringLiteral("FormMemoView"));
  QFont f(QStringLiteral("Times New Roman"));
  f.setPixelSize(15);
  f.setBold(true);
  setFont(f);
  setFixedSize(kClientWidth, kClientHeight);
  // Builds a panel with a label over a read-only box and returns its layout, so the bottom panel's
  // button row can be added under its box.
  const auto panel = [this](QWidget*& p, const char* name, QLabel*& label, const char* labelName, QPlainTextEdit*& box,
                            const char* boxName) {
    p = new QWidget(this);
    p->setObjectName(QString::fromLatin1(name));
    label = new QLabel(p);
    label->setObjectName(QString::fromLatin1(labelName));
    box = new QPlainTextEdit(p);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(6, 2, 6, 2);
    l->setSpacing(2);
    l->addWidget(label);
    l->addWidget(box, 1);
    return l;
  };
  panel(TopPanel, "TopPanel", LblUp, "LblUp", UpMemo, "UpMemo");
  panel(MidPanel, "MidPanel", LblMid, "LblMid", MidMemo, "MidMemo");
  QVBoxLayout* bottom = panel(BottomPanel, "BottomPanel", LblDown, "LblDown", DownMemo, "DownMemo");
  BtnPanel = new QWidget(BottomPanel);
  BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
  BtnPanel->setFixedHeight(kButtonPanel);
  EditBtn = new QPushButton(BtnPanel);
  EditBtn->setObjectName(QStringLiteral("EditBtn"));
  EditBtn->setAutoDefault(false);
  CloseBtn = new QPushButton(BtnPanel);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setDefault(true);
  auto* buttons = new QHBoxLayout(BtnPanel);
  buttons->setContentsMargins(0, 2, 0, 2);
  buttons->addStretch(1);
  buttons->addWidget(EditBtn);
  buttons->addWidget(CloseBtn);
  bottom->setContentsMargins(6, 2, 6, 0);
  bottom->addWidget(BtnPanel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TopPanel);
  layout->addWidget(MidPanel, 1);
  layout->addWidget(BottomPanel);

  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog is hidden before EditRequested is emitted and rejected after it, ending with the
  // same result as Close.
  connect(EditBtn, &QPushButton::clicked, this, [this] {
    hide();
    emit EditRequested();
    reject();
  });
  RetranslateUi();
}

void TFormMemoView::RetranslateUi() {
  EditBtn->setText(tr("&Edit"));
  CloseBtn->setText(tr("&Close"));
  // Labels follow kind_, so this runs again after ShowMemos or ShowNames changes it. The middle
  // label is left alone for names because that panel is hidden.
  if (kind_ == Kind::Names) {
    setWindowTitle(tr("Illustration Name"));
    LblUp->setText(tr("Basic Name"));
    LblDown->setText(tr("Supplemental Description"));
  } else {
    setWindowTitle(tr("Memo"));
    LblUp->setText(tr("Tarvo"));
    LblMid->setText(tr("Distributer"));
    LblDown->setText(tr("User"));
  }
}

void TFormMemoView::Arrange() {
  TopPanel->setVisible(topShown_);
  MidPanel->setVisible(midShown_);
  BottomPanel->setFixedHeight(bottomHeight_);
  if (topShown_) {
    // With the middle panel shown, the upper one gets the computed height. Without it, its limits
    // are reset to the full range so it can take the remaining space.
    if (midShown_)
      TopPanel->setFixedHeight(topHeight_);
    else {
      TopPanel->setMinimumHeight(0);
      TopPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    }
  }
  // Without the middle box the upper one takes the rest.
  static_cast<QVBoxLayout*>(layout())->setStretchFactor(TopPanel, midShown_ ? 0 : 1);
}

void TFormMemoView::ShowMemos(const std::string& section, const std::string& dcode, bool supersessionMemos, int qty,
                              const std::string& qtyKey, const std::string& partNo) {
  kind_ = Kind::Memos;
  section_ = section;
  dcode_ = dcode;
  supersessionMemos_ = supersessionMemos;
  qty_ = qty;
  qtyKey_ = qtyKey;
  partNo_ = partNo;
  // Edit is offered only for the ALL part number.
  EditBtn->setVisible(partNo == "ALL");
  const TMemoPanels p = MemoViewPanels(data_.HomeMarket(), data_.MemoRights(), kClientHeight, kButtonPanel);
  topShown_ = p.TopShown;
  midShown_ = p.MiddleShown;
  topHeight_ = p.Top;
  bottomHeight_ = p.Bottom;
  RetranslateUi();
  Arrange();
}

void TFormMemoView::ShowNames(const QString& upper, const QString& lower) {
  kind_ = Kind::Names;
  EditBtn->hide();
  const TMemoPanels p = NameViewPanels(kClientHeight, kButtonPanel);
  topShown_ = true;
  midShown_ = false;
  topHeight_ = p.Top;
  bottomHeight_ = p.Bottom;
  RetranslateUi();
  Arrange();
  UpMemo->setPlainText(upper);
  DownMemo->setPlainText(lower);
}

void TFormMemoView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Memos are read again on each showing; names were already set by ShowNames.
  if (kind_ == Kind::Memos) FillMemos();
}

void TFormMemoView::FillMemos() {
  TMemoLists lists;
  try {
    // On a failed query the message is shown, and the boxes are filled from the
    // default-constructed lists.
    lists = data_.ListMemos(section_, dcode_, partNo_, qtyKey_, qty_, supersessionMemos_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  // Dealer memos go to the lower box, distributor memos to the middle one and maker memos to the
  // upper one.
  DownMemo->setPlainText(Lines(lists.Dealer));
  MidMemo->setPlainText(Lines(lists.Distributor));
  UpMemo->setPlainText(Lines(lists.Maker));
}

}  // namespace tarvo
