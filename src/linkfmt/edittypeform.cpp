/*
 * The format editor's main window: lists the formats of the types the data module offers and edits
 * each one's name, type and enabled flag. Each list item carries its format number under
 * Qt::UserRole; selecting one fills the fields from the data module and sets which buttons apply.
 * Add, Update, Delete and Import call the data module and then change the list in place rather
 * than reloading it. Detail hands the selected number and the type chosen in the combo to the
 * router, which may be null, in which case the Detail button stays hidden.
 */
#include "linkfmt/edittypeform.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/appenv.h"
#include "common/help.h"
#include "common/messages.h"
#include "linkfmt/linkfmtrouter.h"
#include "linkfmt/tdatadms.h"
#include "platform/prompter.h"
#include "platform/qtext.h"

namespace tarvo {

namespace {

// Translation context of the type names and of the delete question.
constexpr const char* kContext = "TFormEditType";

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TFormEditType::TFormEditType(TDataDMS& dms, TLinkFmtRouter* router) : dms_(dms), router_(router) {
  setObjectName("TFormEditType");
  linkageList_ = new QListWidget(this);
  linkageList_->setObjectName("LinkageList");
  listLabel_ = new QLabel(this);
  listLabel_->setBuddy(linkageList_);
  linkageName_ = new QLineEdit(this);
  linkageName_->setObjectName("LinkageName");
  linkageName_->setMaxLength(10);
  linkageType_ = new QComboBox(this);
  linkageType_->setObjectName("LinkageType");
  enabled_ = new QComboBox(this);
  enabled_->setObjectName("Enabled");
  nameLabel_ = new QLabel(this);
  nameLabel_->setBuddy(linkageName_);
  typeLabel_ = new QLabel(this);
  typeLabel_->setBuddy(linkageType_);
  enabledLabel_ = new QLabel(this);
  enabledLabel_->setBuddy(enabled_);
  addBtn_ = Button(this, "AddBtn");
  updateBtn_ = Button(this, "UpdateBtn");
  deleteBtn_ = Button(this, "DeleteBtn");
  detailBtn_ = Button(this, "DetailBtn");
  detailBtn_->hide();  // shown for the types whose detail dialog exists
  importBtn_ = Button(this, "ImportBtn");
  exportBtn_ = Button(this, "ExportBtn");
  exitBtn_ = Button(this, "ExitBtn");
  helpBtn_ = Button(this, "HelpBtn");

  auto* fields = new QGridLayout;
  fields->addWidget(nameLabel_, 0, 0);
  fields->addWidget(linkageName_, 0, 1);
  fields->addWidget(typeLabel_, 1, 0);
  fields->addWidget(linkageType_, 1, 1);
  fields->addWidget(enabledLabel_, 2, 0);
  fields->addWidget(enabled_, 2, 1);
  auto* edit = new QHBoxLayout;
  for (QPushButton* b : {addBtn_, updateBtn_, deleteBtn_, detailBtn_}) edit->addWidget(b);
  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addLayout(edit);
  right->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(listLabel_);
  left->addWidget(linkageList_);
  auto* top = new QHBoxLayout;
  // The list takes a third of the width, the fields two thirds.
  top->addLayout(left, 1);
  top->addLayout(right, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(importBtn_);
  bottom->addWidget(exportBtn_);
  bottom->addStretch();
  bottom->addWidget(exitBtn_);
  bottom->addWidget(helpBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  setTabOrder(linkageList_, linkageName_);
  setTabOrder(linkageName_, linkageType_);
  setTabOrder(linkageType_, enabled_);

  // The fields show the selected format, and the buttons follow the selection.
  connect(linkageList_, &QListWidget::itemSelectionChanged, this, [this] {
    ShowSelected();
    UpdateButtons();
  });
  // Changing the combo only changes which detail dialog is offered; nothing is stored until
  // Update.
  connect(linkageType_, &QComboBox::currentIndexChanged, this, &TFormEditType::UpdateButtons);
  connect(detailBtn_, &QPushButton::clicked, this, &TFormEditType::Detail);
  connect(addBtn_, &QPushButton::clicked, this, &TFormEditType::Add);
  connect(updateBtn_, &QPushButton::clicked, this, &TFormEditType::Update);
  connect(deleteBtn_, &QPushButton::clicked, this, &TFormEditType::Delete);
  connect(exportBtn_, &QPushButton::clicked, this, &TFormEditType::Export);
  connect(importBtn_, &QPushButton::clicked, this, &TFormEditType::Import);
  connect(exitBtn_, &QPushButton::clicked, this, &QWidget::close);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
  resize(560, 340);
  RetranslateUi();
  // Filled after the combos have items, as ShowSelected sets their indices.
  ListFormats();
}

void TFormEditType::RetranslateUi() {
  setWindowTitle(tr("DMS Setup"));
  listLabel_->setText(tr("Linkage List"));
  nameLabel_->setText(tr("Linkage Name"));
  typeLabel_->setText(tr("Linkage Type"));
  enabledLabel_->setText(tr("Enabled"));
  // Both combos are refilled for the new language; their indices are kept so the shown type and
  // flag survive.
  const int type = linkageType_->currentIndex();
  const int on = enabled_->currentIndex();
  linkageType_->clear();
  // Item i stands for TypeCodes()[i]; ShowSelected, ChosenType, Add and Update rely on this order.
  for (const char* code : dms_.TypeCodes())
    linkageType_->addItem(Q(TranslatedText(kContext, TDataDMS::TypeName(code))));
  linkageType_->setCurrentIndex(type);
  enabled_->clear();
  enabled_->addItems({tr("False"), tr("True")});
  enabled_->setCurrentIndex(on);
  addBtn_->setText(tr("Add"));
  updateBtn_->setText(tr("Update"));
  deleteBtn_->setText(tr("Delete"));
  detailBtn_->setText(tr("Detail"));
  importBtn_->setText(tr("Import"));
  exportBtn_->setText(tr("Export"));
  exitBtn_->setText(tr("Exit"));
  helpBtn_->setText(tr("Help"));
}

void TFormEditType::ListFormats() {
  linkageList_->clear();
  for (const TDmsFormat& f : dms_.ListFormats()) {
    auto* item = new QListWidgetItem(Q(f.Name), linkageList_);
    item->setData(Qt::UserRole, f.No);
  }
  // Checked after listing: a closed data module shows its error, and the list keeps what was read.
  if (!dms_.IsOpen()) ReportFailure();
  // With nothing selected the fields are empty and Update, Delete, Detail and Export are disabled.
  linkageList_->setCurrentRow(-1);
  linkageList_->clearSelection();
  ShowSelected();
  UpdateButtons();
}

int TFormEditType::SelectedNo() const {
  const QList<QListWidgetItem*> items = linkageList_->selectedItems();
  // 0 stands for no selection; callers test for it before acting.
  return items.isEmpty() ? 0 : items.first()->data(Qt::UserRole).toInt();
}

void TFormEditType::ShowSelected() {
  const int no = SelectedNo();
  // A format that cannot be read clears the fields as though nothing were selected.
  const std::optional<TDmsFormat> f = no ? dms_.Format(no) : std::nullopt;
  if (!f) {
    linkageName_->clear();
    linkageType_->setCurrentIndex(-1);
    enabled_->setCurrentIndex(-1);
    return;
  }
  linkageName_->setText(Q(f->Name));
  int type = -1;
  const auto codes = dms_.TypeCodes();
  // A type outside TypeCodes leaves the combo without a selection (index -1).
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (f->Type == codes[i]) type = static_cast<int>(i);
  linkageType_->setCurrentIndex(type);
  // Index 0 is "False" and 1 "True", matching what CheckedEnabled returns.
  enabled_->setCurrentIndex(f->Enabled ? 1 : 0);
}

void TFormEditType::UpdateButtons() {
  const bool selected = SelectedNo() != 0;
  for (QPushButton* b : {updateBtn_, deleteBtn_, detailBtn_, exportBtn_}) b->setEnabled(selected);
  // The dialog of the type chosen in the combo, which may differ from the stored one.
  const std::string type = ChosenType();
  // Shown only when a router exists and has a dialog for the chosen type.
  detailBtn_->setVisible(router_ && !type.empty() && router_->OffersDetail(type));
}

std::string TFormEditType::ChosenType() const {
  const int index = linkageType_->currentIndex();
  const auto codes = dms_.TypeCodes();
  // An empty string stands for no type chosen.
  return index >= 0 && static_cast<std::size_t>(index) < codes.size() ? codes[static_cast<std::size_t>(index)]
                                                                      : std::string();
}

void TFormEditType::Detail() {
  const int no = SelectedNo();
  const std::string type = ChosenType();
  if (!no || type.empty() || !router_) return;
  // The combo's type is passed, so a format can be detailed as a new type before Update stores it.
  router_->EditDetail(no, type);
}

void TFormEditType::ReportFailure() { ShowMessage(MsgKind::Error, std::string(), dms_.LastError()); }

std::optional<int> TFormEditType::CheckedEnabled() {
  // Name and type are checked by the data module in this order; the enabled flag only a screen has.
  if (linkageName_->text().trimmed().isEmpty()) {
    ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", "Please input '%s'",
                   TranslatedText("TDataDMS", "Linkage Name"));
    linkageName_->setFocus();
    return std::nullopt;
  }
  if (linkageType_->currentIndex() < 0) {
    ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", "Please select %s",
                   TranslatedText("TDataDMS", "Linkage Type"));
    linkageType_->setFocus();
    return std::nullopt;
  }
  if (enabled_->currentIndex() < 0) {
    ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", "Please select %s", tr("Enabled").toStdString());
    enabled_->setFocus();
    return std::nullopt;
  }
  // The index doubles as the flag: 1 true, 0 false.
  return enabled_->currentIndex();
}

void TFormEditType::Add() {
  const std::optional<int> on = CheckedEnabled();
  if (!on) return;
  // CheckedEnabled has confirmed the index is not negative, so this lookup stays in range.
  const std::string type = dms_.TypeCodes()[static_cast<std::size_t>(linkageType_->currentIndex())];
  const std::optional<int> no = dms_.AddFormat(linkageName_->text().trimmed().toStdString(), type, *on == 1);
  if (!no) return ReportFailure();
  // The new item becomes current, which fires itemSelectionChanged and reloads the fields from the
  // stored format.
  auto* item = new QListWidgetItem(linkageName_->text().trimmed(), linkageList_);
  item->setData(Qt::UserRole, *no);
  linkageList_->setCurrentItem(item);
}

void TFormEditType::Update() {
  const int no = SelectedNo();
  // Without a selection nothing is checked and no message shows.
  const std::optional<int> on = no ? CheckedEnabled() : std::nullopt;
  if (!on) return;
  const std::string type = dms_.TypeCodes()[static_cast<std::size_t>(linkageType_->currentIndex())];
  if (!dms_.UpdateFormat(no, linkageName_->text().trimmed().toStdString(), type, *on == 1)) return ReportFailure();
  // A selected item exists, as no is nonzero; only its text changes, its number stays.
  linkageList_->selectedItems().first()->setText(linkageName_->text().trimmed());
}

void TFormEditType::Delete() {
  const int no = SelectedNo();
  if (!no) return;
  // QT_TRANSLATE_NOOP only marks the text for translation; ShowTranslated translates it under
  // kContext.
  if (ShowTranslated(MsgKind::Question, MsgButtons::OkCancel, kContext,
                     QT_TRANSLATE_NOOP("TFormEditType", "Delete applicable data. \rOK?")) != MsgResult::Ok)
    return;
  if (!dms_.DeleteFormat(no)) return ReportFailure();
  // Deleting the item removes it from the list; the selection is then cleared and fields and
  // buttons refreshed explicitly.
  delete linkageList_->selectedItems().first();
  linkageList_->clearSelection();
  ShowSelected();
  UpdateButtons();
}

QString TFormEditType::ChooseExportFile() {
  return QFileDialog::getSaveFileName(this, QString(), QString(), tr("All Files (*)"));
}

QString TFormEditType::ChooseImportFile() {
  return QFileDialog::getOpenFileName(this, QString(), QString(), tr("All Files (*)"));
}

void TFormEditType::Export() {
  const int no = SelectedNo();
  if (!no) return;
  const QString file = ChooseExportFile();
  if (file.isEmpty()) return;
  // The path reaches the data module as the UTF-8 bytes toStdString gives.
  if (!dms_.ExportFormat(no, file.toStdString())) ReportFailure();
}

void TFormEditType::Import() {
  const QString file = ChooseImportFile();
  if (file.isEmpty()) return;
  const std::optional<int> no = dms_.ImportFormat(file.toStdString());
  if (!no) return ReportFailure();
  // A format of the other family is stored, but listed only where that family is edited.
  const std::optional<TDmsFormat> f = dms_.Format(*no);
  const auto codes = dms_.TypeCodes();
  // A format that cannot be read back, or is of another family, adds no item; the import itself is
  // still stored.
  if (f && std::find_if(codes.begin(), codes.end(), [&](const char* c) { return f->Type == c; }) != codes.end()) {
    auto* item = new QListWidgetItem(Q(f->Name), linkageList_);
    item->setData(Qt::UserRole, *no);
  }
  // Nothing stays selected, even after an item was added, so the fields stay empty until a format
  // is chosen.
  linkageList_->clearSelection();
}

}  // namespace tarvo
