/*
 * Shows the supersession tree that TDataPartsList::BuildSSTree made for one line, as a QTreeWidget
 * that stays fully expanded, and lets the user replace the line by its newest parts. SetLine
 * stores the position, builds the tree and calls Fill. Fill creates one item per node in TreeOrder
 * and stores the node index and image index in item roles, which NodeClicked and ShowsMemoImage
 * read back. A function-static QPointer holds the single live window; constructing a new window
 * deletes the previous one. Transfer ends the dialog with Yes, the Close button with No, and
 * StepAsideForBulletins with Cancel.
 */
#include "viewer/partslist/tformsshistory.h"

#include "platform/prompter.h"
#include "viewer/core/displayforms.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/tformpartsinfo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace tarvo {

namespace {

// Roles above Qt::UserRole keep the stored indices apart from Qt's own display and decoration
// roles.
constexpr int kNodeRole = Qt::UserRole + 1;   // index of the node in the tree
constexpr int kImageRole = Qt::UserRole + 2;  // the node's image index: 0 the memo picture, -1 none
const QColor kSuperseded(0xFF, 0x00, 0xFF);   // fuchsia

// The memo picture of a node with a bulletin or memo mark: a small yellow note.
QIcon MemoImage() {
  // Drawn at run time at 16×16 to match the tree's icon size; the loop draws three text lines, at
  // y 4, 7 and 10.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QColor(0x80, 0x60, 0x00));
  g.setBrush(QColor(0xFF, 0xF0, 0x80));
  g.drawRect(2, 1, 11, 13);
  g.setPen(QColor(0x40, 0x40, 0x40));
  for (int y = 4; y <= 11; y += 3) g.drawLine(4, y, 11, y);
  return QIcon(p);
}

// The place of the picture on nodes without one, so that all captions of a level line up.
QIcon NoImage() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  return QIcon(p);
}

// A function-local QPointer becomes null by itself when the window is destroyed, so Current never
// returns a destroyed window.
QPointer<TFormSSHistory>& CurrentWindow() {
  static QPointer<TFormSSHistory> window;
  return window;
}

}  // namespace

TFormSSHistory* TFormSSHistory::Current() { return CurrentWindow(); }

void TFormSSHistory::StepAsideForBulletins() {
  // done(Cancel) only hides the window and leaves the object alive, so it can be shown again; a
  // hidden window is left alone.
  if (TFormSSHistory* h = CurrentWindow(); h && h->isVisible()) h->done(Cancel);
}

TFormSSHistory::TFormSSHistory(TDataPartsList& data, QWidget* parent) : Retranslating<QDialog>(parent), data_(data) {
  setObjectName(QStringLiteral("FormSSHistory"));
  // Deleting a null pointer does nothing, so the first window simply takes the place; otherwise
  // the earlier window is destroyed first.
  delete CurrentWindow();  // one at a time
  CurrentWindow() = this;
  // Dialog-wide font: Fill copies it for each item, and leaves keep it bold.
  QFont f(QStringLiteral("Times New Roman"));
  f.setPixelSize(15);
  f.setBold(true);
  setFont(f);

  ViewSS = new QTreeWidget(this);
  ViewSS->setObjectName(QStringLiteral("ViewSS"));
  ViewSS->setHeaderHidden(true);
  ViewSS->setColumnCount(1);
  ViewSS->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With no root decoration and non-expandable items, no expand arrows are shown and the user
  // cannot fold the tree.
  ViewSS->setRootIsDecorated(false);
  ViewSS->setItemsExpandable(false);  // collapsing is refused: the tree stays fully expanded
  ViewSS->setExpandsOnDoubleClick(false);
  ViewSS->setIndentation(19);
  ViewSS->setIconSize(QSize(16, 16));
  ViewSS->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  TransferBtn = new QPushButton(this);
  TransferBtn->setObjectName(QStringLiteral("TransferBtn"));
  TransferBtn->setDefault(true);
  CloseBtn = new QPushButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label1, 1);
  buttons->addWidget(TransferBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ViewSS, 1);
  layout->addLayout(buttons);
  resize(560, 380);

  connect(TransferBtn, &QPushButton::clicked, this, &TFormSSHistory::Transfer);
  // Closing also closes the parts information window before ending with No.
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    TFormPartsInfo::CloseCurrent();
    done(No);
  });
  connect(ViewSS, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { NodeClicked(item); });
  RetranslateUi();
}

TFormSSHistory::~TFormSSHistory() { ViewSS->clear(); }

void TFormSSHistory::RetranslateUi() {
  setWindowTitle(tr("Supersession History"));
  Label1->setText(tr("Changes to the newest part number (in black)."));
  TransferBtn->setText(tr("S/S"));
  CloseBtn->setText(tr("&Close"));
}

void TFormSSHistory::SetLine(int position) {
  position_ = position;
  // position_ is stored before the build, so it already holds the new position if BuildSSTree
  // throws and Fill is never reached.
  data_.BuildSSTree(position);
  Fill();
}

void TFormSSHistory::Fill() {
  ViewSS->clear();
  const TSSTree& tree = data_.SSTree();
  if (tree.Empty()) return;
  // The pixmaps are built once, on the first Fill, and shared by every later fill.
  static const QIcon memo = MemoImage();
  static const QIcon none = NoImage();
  // Items are indexed by node index so that a child can find its parent's item; this relies on
  // TreeOrder listing each parent before its children.
  std::vector<QTreeWidgetItem*> items(tree.Nodes.size(), nullptr);
  for (const int n : tree.TreeOrder()) {
    const TSSNode& node = tree.Nodes[static_cast<std::size_t>(n)];
    QTreeWidgetItem* item = node.Parent < 0 ? new QTreeWidgetItem(ViewSS)
                                            : new QTreeWidgetItem(items[static_cast<std::size_t>(node.Parent)]);
    items[static_cast<std::size_t>(n)] = item;
    item->setText(0, QString::fromStdString(node.Caption));
    item->setData(0, kNodeRole, n);
    item->setData(0, kImageRole, node.ImageIndex);
    item->setIcon(0, node.ImageIndex == 0 ? memo : none);
    QFont f = font();
    // Superseded nodes get normal weight in fuchsia; leaves keep the bold font and the default
    // colour.
    if (node.HasChildren()) {  // a superseded part
      f.setBold(false);
      item->setForeground(0, kSuperseded);
    }
    item->setFont(0, f);
  }
  // Users cannot expand items themselves, so every level is opened here and again in showEvent.
  ViewSS->expandAll();
}

void TFormSSHistory::showEvent(QShowEvent* event) {
  Retranslating<QDialog>::showEvent(event);
  ViewSS->expandAll();
  // A window stepped aside with Cancel brings the parts information window back when it is shown
  // again.
  TFormPartsInfo::ShowCurrent();
}

// On activation no node is selected.
void TFormSSHistory::changeEvent(QEvent* event) {
  // Only becoming active matters here; losing activation leaves the selection as it is.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    ViewSS->clearSelection();
    ViewSS->setCurrentItem(nullptr);
  }
  Retranslating<QDialog>::changeEvent(event);
}

void TFormSSHistory::Transfer() {
  try {
    // TransferSS throws when the tree was not built for position_; the error is shown and the
    // dialog stays open.
    data_.TransferSS(position_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  done(Yes);
}

bool TFormSSHistory::ShowsMemoImage(const QTreeWidgetItem* item) {
  // Image index 0 is the memo picture and -1 means none; a null item counts as none.
  return item && item->data(0, kImageRole).toInt() == 0;
}

void TFormSSHistory::NodeClicked(QTreeWidgetItem* item) {
  if (!ShowsMemoImage(item)) return;
  const TSSTree& tree = data_.SSTree();
  const int n = item->data(0, kNodeRole).toInt();
  // A node index or line position outside the current data makes the click do nothing instead of
  // indexing out of range.
  if (n < 0 || n >= static_cast<int>(tree.Nodes.size()) || position_ < 0 || position_ >= data_.Count()) return;
  const TSSRec& r = tree.Nodes[static_cast<std::size_t>(n)].Rec;
  const TPartsRec& line = data_.Lines()[static_cast<std::size_t>(position_)];
  TPartsInfoItem info;
  info.Section = line.SecNo;
  info.DcodeText = DCodeDisplay(r.Dcode);
  info.PartNoText = PartNumberDisplay(r.PartsNo);
  info.PartNo = r.PartsNo;
  info.PartsBltn = r.PartsBltn;
  info.SvcBltn = r.SvcBltn;
  info.MemoFlag = r.MemoFlag;
  info.SSMemo = TDataPartsList::IsActiveType(r.SSType, r.NoSSText == "1");
  info.Quantity = r.ShowQty;
  info.QtyKey = line.QtyKey;
  // The parts information window is placed at this dialog's top-left corner.
  TFormPartsInfo::ShowFor(info, geometry().topLeft());
}

}  // namespace tarvo
