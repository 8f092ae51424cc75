/*
 * Builds the "Setup" dialog on top of TDataSetting. TFrameEPCSetting is a view of a TSettingForm:
 * LoadLists fills its combo boxes from TSettingLists, ShowSettings puts a form into the controls,
 * and Form reads one back, with each combo item holding the stored code as data and the shown name
 * as text. TFormSetting sets the order: it loads the lists into TDataSetting, copies them into the
 * frame, and then shows the stored settings. That last step must come after the lists, because
 * selecting a code needs the items. OK passes the frame's form to TDataSetting::Ok and closes only
 * when the checks and writes succeed.
 */
#include "viewer/datasetup/tformsetting.h"

#include "platform/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Sets the Qt object name and returns the same pointer, so a control can be made and named in one
// expression.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Each item's data is its code and its text is its name. The index is reset to -1 so nothing is
// chosen until ShowSettings selects an item.
void FillList(QComboBox* box, const std::vector<TSettingItem>& items) {
  box->clear();
  for (const TSettingItem& item : items) box->addItem(Q(item.Name), Q(item.Code));
  box->setCurrentIndex(-1);
}

// Selects the item of a code; nothing when the list does not hold it.
void SelectCode(QComboBox* box, const std::string& code) {
  // findData gives -1 for an absent code, so a code missing from the list selects nothing, just as
  // an empty one does.
  box->setCurrentIndex(code.empty() ? -1 : box->findData(Q(code)));
}

std::string ChosenCode(const QComboBox* box) {
  // Index -1 yields an empty code, which is the form's way of saying nothing is chosen.
  return box->currentIndex() < 0 ? std::string() : box->currentData().toString().toStdString();
}

QLineEdit* RateField(QWidget* parent, const char* name) {
  auto* e = Named(new QLineEdit(parent), name);
  // Six characters are enough for a rate such as "100.00".
  e->setMaxLength(6);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(70);
  return e;
}

}  // namespace

TFrameEPCSetting::TFrameEPCSetting(QWidget* parent) : Retranslating<QFrame>(parent) {
  setObjectName(QStringLiteral("TFrameEPCSetting"));
  wCountry = Named(new QComboBox(this), "wCountry");
  wLang1 = Named(new QComboBox(this), "wLang1");
  wLang2 = Named(new QComboBox(this), "wLang2");
  // The three lists share a minimum width of 240 and grow to fit their longest name.
  for (QComboBox* box : {wCountry, wLang1, wLang2}) {
    box->setMinimumWidth(240);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }
  countryLabel_ = new QLabel(this);
  countryLabel_->setBuddy(wCountry);
  lang1Label_ = new QLabel(this);
  lang1Label_->setBuddy(wLang1);
  lang2Label_ = new QLabel(this);
  lang2Label_->setBuddy(wLang2);

  PanelTax = Named(new QGroupBox(this), "PanelTax");
  CheckTax1 = Named(new QCheckBox(PanelTax), "CheckTax1");
  wTax1 = RateField(PanelTax, "wTax1");
  CheckTax2 = Named(new QCheckBox(PanelTax), "CheckTax2");
  wTax2 = RateField(PanelTax, "wTax2");
  CheckTax2on1 = Named(new QCheckBox(PanelTax), "CheckTax2on1");
  GroupRounding = Named(new QGroupBox(PanelTax), "GroupRounding");
  roundUp_ = Named(new QRadioButton(GroupRounding), "RoundUp");
  roundDown_ = Named(new QRadioButton(GroupRounding), "RoundDown");
  roundOff_ = Named(new QRadioButton(GroupRounding), "RoundOff");
  auto* rounding = new QVBoxLayout(GroupRounding);
  for (QRadioButton* b : {roundUp_, roundDown_, roundOff_}) rounding->addWidget(b);
  wSignFig = Named(new QLineEdit(PanelTax), "wSignFig");
  wSignFig->setMaxLength(1);
  wSignFig->setAlignment(Qt::AlignRight);
  wSignFig->setMaximumWidth(40);
  signFigLabel_ = new QLabel(PanelTax);
  signFigLabel_->setBuddy(wSignFig);
  decimalPlacesLabel_ = new QLabel(PanelTax);

  auto* tax = new QGridLayout(PanelTax);
  tax->addWidget(CheckTax1, 0, 0);
  tax->addWidget(wTax1, 0, 1);
  tax->addWidget(new QLabel(QStringLiteral("%"), PanelTax), 0, 2);
  tax->addWidget(CheckTax2, 1, 0);
  tax->addWidget(wTax2, 1, 1);
  tax->addWidget(new QLabel(QStringLiteral("%"), PanelTax), 1, 2);
  tax->addWidget(CheckTax2on1, 2, 0, 1, 3);
  // The rounding group sits in column 3 and spans the three tax rows; the significant-figure row
  // below spans all four columns.
  tax->addWidget(GroupRounding, 0, 3, 3, 1);
  auto* signFig = new QHBoxLayout;
  signFig->addWidget(signFigLabel_);
  signFig->addWidget(wSignFig);
  signFig->addWidget(decimalPlacesLabel_);
  signFig->addStretch();
  tax->addLayout(signFig, 3, 0, 1, 4);
  tax->setColumnStretch(4, 1);

  wRenkei = Named(new QCheckBox(this), "wRenkei");
  wCmbRenkei = Named(new QComboBox(this), "wCmbRenkei");
  wCmbRenkei->setMinimumWidth(100);
  wHiseibi = Named(new QCheckBox(this), "wHiseibi");

  auto* grid = new QGridLayout(this);
  grid->addWidget(countryLabel_, 0, 0);
  grid->addWidget(wCountry, 0, 1);
  grid->addWidget(lang1Label_, 1, 0);
  grid->addWidget(wLang1, 1, 1);
  grid->addWidget(lang2Label_, 2, 0);
  grid->addWidget(wLang2, 2, 1);
  grid->addWidget(PanelTax, 3, 0, 1, 3);
  auto* linkage = new QHBoxLayout;
  linkage->addWidget(wRenkei);
  linkage->addWidget(wCmbRenkei);
  linkage->addStretch();
  grid->addLayout(linkage, 4, 0, 1, 3);
  grid->addWidget(wHiseibi, 5, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  // Focus moves down the rows in order, and the rounding group is entered through roundUp_, the
  // only radio button placed in the chain.
  setTabOrder(wCountry, wLang1);
  setTabOrder(wLang1, wLang2);
  setTabOrder(wLang2, CheckTax1);
  setTabOrder(CheckTax1, wTax1);
  setTabOrder(wTax1, CheckTax2);
  setTabOrder(CheckTax2, wTax2);
  setTabOrder(wTax2, CheckTax2on1);
  setTabOrder(CheckTax2on1, roundUp_);
  setTabOrder(roundUp_, wSignFig);
  setTabOrder(wSignFig, wRenkei);
  setTabOrder(wRenkei, wCmbRenkei);
  setTabOrder(wCmbRenkei, wHiseibi);

  // The tax panel follows the chosen country, and each rate field follows its box. FollowTaxBoxes
  // runs once here so both fields start disabled.
  connect(wCountry, &QComboBox::currentIndexChanged, this, &TFrameEPCSetting::FollowCountry);
  connect(CheckTax1, &QCheckBox::toggled, this, &TFrameEPCSetting::FollowTaxBoxes);
  connect(CheckTax2, &QCheckBox::toggled, this, &TFrameEPCSetting::FollowTaxBoxes);
  FollowTaxBoxes();
  RetranslateUi();
}

void TFrameEPCSetting::LoadLists(const TSettingLists& lists) {
  FillList(wCountry, lists.Countries);
  // Both language boxes are filled from the same list.
  std::vector<TSettingItem> languages = lists.Languages;
  FillList(wLang1, languages);
  FillList(wLang2, languages);
  wCmbRenkei->clear();
  // Each linkage kind is both the text and the data, so ChosenCode gives the kind itself. The
  // combo box is hidden when the list is not to be shown.
  for (const std::string& kind : lists.LinkageKinds) wCmbRenkei->addItem(Q(kind), Q(kind));
  wCmbRenkei->setCurrentIndex(-1);
  wCmbRenkei->setVisible(lists.LinkageListShown);
}

void TFrameEPCSetting::ShowSettings(const TSettingForm& form) {
  SelectCode(wCountry, form.Country);
  SelectCode(wLang1, form.Language1);
  SelectCode(wLang2, form.Language2);
  CheckTax1->setChecked(form.Tax1);
  wTax1->setText(Q(form.Tax1Rate));
  CheckTax2->setChecked(form.Tax2);
  wTax2->setText(Q(form.Tax2Rate));
  CheckTax2on1->setChecked(form.Tax2onTax1);
  // An exclusive group cannot be cleared by unchecking its checked button.
  for (QRadioButton* b : {roundUp_, roundDown_, roundOff_}) b->setAutoExclusive(false);
  // With auto-exclusive off, a Rounding of -1 leaves all three unchecked. Auto-exclusive is turned
  // back on afterwards, so the user can still pick only one.
  roundUp_->setChecked(form.Rounding == 0);
  roundDown_->setChecked(form.Rounding == 1);
  roundOff_->setChecked(form.Rounding == 2);
  for (QRadioButton* b : {roundUp_, roundDown_, roundOff_}) b->setAutoExclusive(true);
  wSignFig->setText(Q(form.SignificantFigure));
  SelectCode(wCmbRenkei, form.RenkeiKind);
  wRenkei->setChecked(form.Renkei);
  wHiseibi->setChecked(form.Hiseibi);
  // Called directly because keeping the same index, such as -1 over -1, emits no change signal,
  // and setChecked on an unchanged box does not toggle.
  FollowCountry();
  FollowTaxBoxes();
}

TSettingForm TFrameEPCSetting::Form() const {
  TSettingForm form;
  form.Country = ChosenCode(wCountry);
  form.Language1 = ChosenCode(wLang1);
  form.Language2 = ChosenCode(wLang2);
  form.Tax1 = CheckTax1->isChecked();
  form.Tax1Rate = wTax1->text().toStdString();
  form.Tax2 = CheckTax2->isChecked();
  form.Tax2Rate = wTax2->text().toStdString();
  form.Tax2onTax1 = CheckTax2on1->isChecked();
  // The first checked button wins. With none checked the form gets -1, and ApplySettings then
  // keeps the stored rounding.
  form.Rounding = roundUp_->isChecked() ? 0 : roundDown_->isChecked() ? 1 : roundOff_->isChecked() ? 2 : -1;
  form.SignificantFigure = wSignFig->text().toStdString();
  form.Renkei = wRenkei->isChecked();
  form.RenkeiKind = ChosenCode(wCmbRenkei);
  form.Hiseibi = wHiseibi->isChecked();
  return form;
}

void TFrameEPCSetting::FollowCountry() {
  TSettingForm form;
  // The rule is TSettingForm::TaxPanelShown, the same test CheckInput and ApplySettings use. With
  // no country chosen the code is empty, and the panel shows.
  form.Country = ChosenCode(wCountry);
  PanelTax->setVisible(form.TaxPanelShown());
}

void TFrameEPCSetting::FollowTaxBoxes() {
  // A rate field is editable only while its box is ticked; its text is kept when the box is
  // unticked.
  wTax1->setEnabled(CheckTax1->isChecked());
  wTax2->setEnabled(CheckTax2->isChecked());
}

void TFrameEPCSetting::RetranslateUi() {
  countryLabel_->setText(tr("Country"));
  lang1Label_->setText(tr("First Language"));
  lang2Label_->setText(tr("Secondary Language"));
  CheckTax1->setText(tr("Tax1"));
  CheckTax2->setText(tr("Tax2"));
  CheckTax2on1->setText(tr("Tax2 on Tax1"));
  GroupRounding->setTitle(tr("Rounding"));
  roundUp_->setText(tr("Round Up"));
  roundDown_->setText(tr("Round Down"));
  roundOff_->setText(tr("Round Off"));
  signFigLabel_->setText(tr("Significant Figure"));
  decimalPlacesLabel_->setText(tr("Decimal places"));
  wRenkei->setText(tr("Enable Parts List Export to DMS System"));
  wHiseibi->setText(tr("Enable Part Supersession Search"));
}

TFormSetting::TFormSetting(TDataSetting& data, QWidget* parent) : Retranslating<QDialog>(parent), data_(data) {
  setObjectName(QStringLiteral("FormSetting"));
  frame_ = new TFrameEPCSetting(this);
  // The result of LoadLists is not used here. A failing file has already been reported and its
  // list left empty, so the dialog still opens.
  data_.LoadLists();
  frame_->LoadLists(data_.Lists());
  // ShowSettings comes after LoadLists so that SelectCode finds the stored codes among the items.
  frame_->ShowSettings(data_.ShowSettings());

  OKBtn = Named(new QPushButton(this), "OKBtn");
  OKBtn->setDefault(true);
  CloseBtn = Named(new QPushButton(this), "CloseBtn");
  // With autoDefault off, CloseBtn does not become the default when focused, so Enter keeps going
  // to OK.
  CloseBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, &TFormSetting::Ok);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  RetranslateUi();
}

bool TFormSetting::Ok() {
  // On a failed check or write the dialog stays open with the user's entries, and TDataSetting has
  // already shown the message.
  if (!data_.Ok(frame_->Form())) return false;
  accept();
  return true;
}

void TFormSetting::RetranslateUi() {
  setWindowTitle(tr("Setup"));
  OKBtn->setText(tr("&OK"));
  CloseBtn->setText(tr("&Close"));
}

}  // namespace tarvo
