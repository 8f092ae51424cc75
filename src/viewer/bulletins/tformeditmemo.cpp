/*
 * A dialog that lists the memos of one memo position and adds, edits and deletes them through the
 * memo functions AddMemo, EditMemo and DeleteMemo. OpenForPosition stores the position and fills
 * the list, keeping each memo's code in the first column's item data. Selecting a row copies its
 * text and end month into the edit boxes and enables Edit and Delete. Each change goes through a
 * memo function that returns a refusal message or the stored values. Only an accepted change
 * updates the list and runs RefreshMark, which recomputes the position's mark and emits
 * MarkChanged.
 */
#include "viewer/bulletins/tformeditmemo.h"

#include "common/messages.h"
#include "platform/prompter.h"
#include "platform/qtext.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/bulletins/bulletinmessages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Item data role holding the memo code on column 0, read back by SelectedCode.
constexpr int kCodeRole = Qt::UserRole;

}  // namespace

TFormEditMemo::TFormEditMemo(TDataImageText& data, QWidget* parent) : Retranslating<QDialog>(parent), data_(data) {
  setObjectName(QStringLiteral("FormEditMemo"));
  resize(722, 373);
  wList = new QTreeWidget(this);
  wList->setObjectName(QStringLiteral("wList"));
  wList->setRootIsDecorated(false);
  wList->setSelectionBehavior(QAbstractItemView::SelectRows);
  wList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wList->header()->setSectionsClickable(false);
  wList->setColumnCount(2);
  wList->setColumnWidth(0, 530);
  wList->setColumnWidth(1, 150);
  memoLabel_ = new QLabel(this);
  wMemo = new QLineEdit(this);
  wMemo->setObjectName(QStringLiteral("wMemo"));
  wMemo->setMaxLength(200);
  memoLabel_->setBuddy(wMemo);
  endLabel_ = new QLabel(this);
  wYearMon = new QLineEdit(this);
  wYearMon->setObjectName(QStringLiteral("wYearMon"));
  wYearMon->setMaxLength(6);
  wYearMon->setMaximumWidth(90);
  // Only digits can be typed; anything pasted past this is refused by the end month check.
  wYearMon->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), wYearMon));
  endLabel_->setBuddy(wYearMon);
  yearMonthLabel_ = new QLabel(this);
  exampleLabel_ = new QLabel(this);
  const auto button = [this](QPushButton*& b, const char* name) {
    b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
  };
  button(AddBtn, "AddBtn");
  button(UpdBtn, "UpdBtn");
  button(DelBtn, "DelBtn");
  button(CloseBtn, "CloseBtn");
  CloseBtn->setDefault(true);

  auto* fields = new QGridLayout;
  fields->addWidget(memoLabel_, 0, 0, Qt::AlignRight);
  fields->addWidget(wMemo, 0, 1, 1, 4);
  fields->addWidget(endLabel_, 1, 0, Qt::AlignRight);
  fields->addWidget(yearMonthLabel_, 1, 1);
  fields->addWidget(wYearMon, 1, 2);
  fields->addWidget(exampleLabel_, 1, 3);
  fields->setColumnStretch(4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {AddBtn, UpdBtn, DelBtn, CloseBtn}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wList, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(wList, &QTreeWidget::itemClicked, this, [this] { ItemClicked(); });
  // Both signals lead to ItemClicked, so a keyboard selection fills the boxes as a mouse click
  // does.
  connect(wList, &QTreeWidget::itemSelectionChanged, this, [this] { ItemClicked(); });
  connect(AddBtn, &QPushButton::clicked, this, &TFormEditMemo::AddMemo);
  connect(UpdBtn, &QPushButton::clicked, this, &TFormEditMemo::UpdateMemo);
  connect(DelBtn, &QPushButton::clicked, this, &TFormEditMemo::DeleteMemo);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  // The keyboard starts in the text box; the list comes last.
  setTabOrder(wMemo, wYearMon);
  setTabOrder(wYearMon, AddBtn);
  setTabOrder(AddBtn, UpdBtn);
  setTabOrder(UpdBtn, DelBtn);
  setTabOrder(DelBtn, CloseBtn);
  setTabOrder(CloseBtn, wList);
  wMemo->setFocus();
  // Nothing is selected yet, so only Add starts enabled.
  SetMemoButtons(false);
  RetranslateUi();
}

void TFormEditMemo::RetranslateUi() {
  setWindowTitle(tr("Memo Registration"));
  wList->setHeaderLabels({tr("Memo Description"), tr("Ending date")});
  memoLabel_->setText(tr("Memo Description :"));
  endLabel_->setText(tr("Display End Date :"));
  yearMonthLabel_->setText(tr("Year Month"));
  exampleLabel_->setText(tr("(Ex : 200205)"));
  AddBtn->setText(tr("&Add"));
  UpdBtn->setText(tr("&Edit"));
  DelBtn->setText(tr("&Delete"));
  CloseBtn->setText(tr("&Close"));
}

void TFormEditMemo::OpenForPosition(const TMemoPosition& pos) {
  pos_ = pos;
  wList->clear();
  std::vector<TMemoRowItem> items;
  // A failing query shows its message and leaves the list empty; the position is still stored, so
  // Add works against it.
  try {
    items = ListPositionMemos(data_, pos_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  for (const TMemoRowItem& m : items) {
    auto* item = new QTreeWidgetItem(wList, QStringList{Q(m.Text), Q(m.EndMonth)});
    item->setData(0, kCodeRole, Q(m.Code));
  }
  SetMemoButtons(false);
}

void TFormEditMemo::SetMemoButtons(bool selected) {
  AddBtn->setEnabled(true);
  UpdBtn->setEnabled(selected);
  DelBtn->setEnabled(selected);
}

void TFormEditMemo::ItemClicked() {
  QTreeWidgetItem* item = wList->selectedItems().value(0);
  if (!item) return;
  wMemo->setText(item->text(0));
  // The list shows the end month in its formatted form; dropping the dots turns, for example,
  // 2002.05 back into 200205 for the box.
  wYearMon->setText(item->text(1).remove(QLatin1Char('.')));
  SetMemoButtons(true);
}

std::string TFormEditMemo::SelectedCode() const {
  QTreeWidgetItem* item = wList->selectedItems().value(0);
  // Empty when nothing is selected; the memo functions then receive an empty code.
  return item ? item->data(0, kCodeRole).toString().toStdString() : std::string();
}

bool TFormEditMemo::Refused(const char* message) {
  // A null message means the change was accepted; otherwise the message is shown and the caller
  // stops.
  if (!message) return false;
  InformTranslated(bulletinmsg::kMemoContext, message);
  return true;
}

void TFormEditMemo::RefreshMark() {
  bool marked = false;
  try {
    marked = RefreshMemoMark(data_, pos_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    // On failure no MarkChanged is emitted, so the screen keeps its old mark.
    return;
  }
  emit MarkChanged(marked);
}

void TFormEditMemo::AddMemo() {
  // The text and month go to AddMemo as typed. The month box is then replaced with the month
  // AddMemo returns, and the new row is appended at the end of the list.
  const TMemoChange c = ::tarvo::AddMemo(data_, pos_, wMemo->text().toStdString(), wYearMon->text().toStdString());
  if (Refused(c.Message)) return;
  wYearMon->setText(Q(c.YearMonth));
  auto* item = new QTreeWidgetItem(wList, QStringList{Q(c.Text), Q(FormatMemoMonth(c.YearMonth))});
  item->setData(0, kCodeRole, Q(c.Code));
  RefreshMark();
}

void TFormEditMemo::UpdateMemo() {
  // Edits the memo whose code the selected row holds. The row's texts are replaced only after the
  // change is accepted, and the selection is then cleared so Edit and Delete go back to disabled.
  const TMemoChange c =
      ::tarvo::EditMemo(data_, SelectedCode(), wMemo->text().toStdString(), wYearMon->text().toStdString());
  if (Refused(c.Message)) return;
  wYearMon->setText(Q(c.YearMonth));
  if (QTreeWidgetItem* item = wList->selectedItems().value(0)) {
    item->setText(0, Q(c.Text));
    item->setText(1, Q(FormatMemoMonth(c.YearMonth)));
  }
  RefreshMark();
  wList->clearSelection();
  SetMemoButtons(false);
}

void TFormEditMemo::DeleteMemo() {
  const TMemoChange c = ::tarvo::DeleteMemo(data_, SelectedCode());
  if (Refused(c.Message)) return;
  // With no row selected, value(0) is null and deleting it does nothing.
  delete wList->selectedItems().value(0);
  RefreshMark();
  wList->clearSelection();
  SetMemoButtons(false);
}

}  // namespace tarvo
