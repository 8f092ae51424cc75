/*
 * This dialog lets the clerk type in a part. It checks the part number, price and quantity when
 * Add is pressed and appends one line through the parts-list data's AddManualLine. The position of
 * the new line is kept in added_ before the dialog is accepted. Input rules are set up front:
 * upper case as typed, digits only for the quantity, and digits plus the locale's decimal point
 * for the price. The two flag fields and their labels are shown only in the home market. Elsewhere
 * they stay empty and their empty texts are passed through.
 */
#include "viewer/partslist/tformpartsadd.h"

#include "common/messages.h"
#include "viewer/core/moneytext.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/typedprice.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* kContext = "TFormPartsAdd";

// Keeps a field in upper case as the clerk types.
void UpperCaseAsTyped(QLineEdit* e) {
  // textEdited fires only for the clerk's own edits, not for setText, so replacing the text here
  // does not call this again. The cursor is put back because setText moves it to the end.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int at = e->cursorPosition();
    e->setText(upper);
    e->setCursorPosition(at);
  });
}

void AcceptOnly(QLineEdit* e, const QString& pattern) {
  // The validator gets the edit as its parent, so it is freed with the edit.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

}  // namespace

TFormPartsAdd::TFormPartsAdd(TDataPartsList& data, bool homeMarket, QWidget* parent)
    : Retranslating<QDialog>(parent), data_(data), home_(homeMarket) {
  setObjectName(QStringLiteral("FormPartsAdd"));
  const auto field = [this](const char* name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
  };
  wPartsNo = field("wPartsNo", 30);
  wPartsNo->setAttribute(Qt::WA_InputMethodEnabled, false);
  UpperCaseAsTyped(wPartsNo);
  wPartsName = field("wPartsName", 30);
  // Four digits at most and no sign, so a typed quantity runs from 0 to 9999.
  wNum = field("wNum", 4);
  AcceptOnly(wNum, QStringLiteral("[0-9]*"));
  const int decimals = MoneyDecimals();
  wPrice = field("wPrice", PriceInputMaxLength(decimals));
  // digits and the decimal point only; whether they make a price is checked on "Add"
  AcceptOnly(wPrice, QStringLiteral("[0-9%1]*").arg(QRegularExpression::escape(QLocale().decimalPoint())));
  wACSF = field("wACSF", 1);
  UpperCaseAsTyped(wACSF);
  wACHF = field("wACHF", 1);
  UpperCaseAsTyped(wACHF);

  const auto label = [this](QLineEdit* buddy) {
    auto* l = new QLabel(this);
    l->setBuddy(buddy);
    return l;
  };
  partsNoLabel_ = label(wPartsNo);
  partsNameLabel_ = label(wPartsName);
  numLabel_ = label(wNum);
  priceLabel_ = label(wPrice);
  acsfLabel_ = label(wACSF);
  achfLabel_ = label(wACHF);
  // Hidden outside the home market. Hidden edits keep their empty text, so AddPart passes empty
  // flags.
  for (QWidget* w : std::initializer_list<QWidget*>{wACSF, wACHF, acsfLabel_, achfLabel_}) w->setVisible(home_);

  wGuide = new QGroupBox(this);
  wGuide->setObjectName(QStringLiteral("wGuide"));
  guideText_ = new QLabel(wGuide);
  (new QVBoxLayout(wGuide))->addWidget(guideText_);

  AddBtn = new QPushButton(this);
  AddBtn->setObjectName(QStringLiteral("AddBtn"));
  // Enter presses Add; Cancel is excluded from autoDefault so it never takes Enter.
  AddBtn->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  connect(AddBtn, &QPushButton::clicked, this, &TFormPartsAdd::AddPart);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  int row = 0;
  for (auto [l, e] : {std::pair{partsNoLabel_, wPartsNo},
                      {partsNameLabel_, wPartsName},
                      {numLabel_, wNum},
                      {priceLabel_, wPrice},
                      {acsfLabel_, wACSF},
                      {achfLabel_, wACHF}}) {
    fields->addWidget(l, row, 0);
    fields->addWidget(e, row, 1);
    ++row;
  }
  wPartsNo->setMinimumWidth(260);
  for (QLineEdit* e : {wNum, wPrice}) e->setMaximumWidth(120);
  for (QLineEdit* e : {wACSF, wACHF}) e->setMaximumWidth(30);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(wGuide);
  layout->addLayout(buttons);
  RetranslateUi();
}

void TFormPartsAdd::RetranslateUi() {
  setWindowTitle(tr("Add parts"));
  partsNoLabel_->setText(tr("Part Number"));
  partsNameLabel_->setText(tr("Part Name"));
  // The quantity and price captions are the ones the input messages name.
  numLabel_->setText(QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("TFormPartsAdd", "Ord Qty")));
  priceLabel_->setText(QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("TFormPartsAdd", "Price")));
  acsfLabel_->setText(tr("Price Category"));
  achfLabel_->setText(tr("Direct Shipment Class."));
  wGuide->setTitle(tr("Input Guide"));
  guideText_->setText(
      tr("Please refer to the examples of part numbers.\n (Ex.) D00155225A\n   D00157100A00\n"
         "If other items are necessary, please enter them."));
  AddBtn->setText(tr("Add"));
  CancelBtn->setText(tr("Cancel"));
}

bool TFormPartsAdd::AddPart() {
  // Emptiness is judged on the trimmed text, before hyphens are removed.
  QString partNo = wPartsNo->text().trimmed();
  if (partNo.isEmpty()) {
    InformTranslated(kContext, QT_TRANSLATE_NOOP("TFormPartsAdd", "Please input part number"));
    wPartsNo->setFocus();
    return false;
  }
  // The caption in the message is read from the label, so the message names the field in the
  // current language. Focus goes back to the price field.
  const TTypedPrice price = ReadTypedPrice(wPrice->text(), MoneyDecimals());
  if (price.Status != TPriceInput::Ok) {
    const std::string caption = priceLabel_->text().toStdString();
    if (price.Status == TPriceInput::Invalid)
      InformTranslated(kContext, QT_TRANSLATE_NOOP("TFormPartsAdd", "Invalid numeric input %s"), caption);
    else
      InformTranslated(kContext, QT_TRANSLATE_NOOP("TFormPartsAdd", "Value of field \"%s\" is out of range"), caption);
    wPrice->setFocus();
    return false;
  }
  const QString num = wNum->text().trimmed();
  // An empty quantity field gives 1 when a price was typed and 0 when the price is zero; a typed
  // quantity, even 0, wins.
  int quantity = price.Value.isZero() ? 0 : 1;
  if (!num.isEmpty()) {
    bool ok = false;
    quantity = num.toInt(&ok);
    if (!ok) {
      InformTranslated(kContext, QT_TRANSLATE_NOOP("TFormPartsAdd", "Invalid numeric input %s"),
                       numLabel_->text().toStdString());
      wNum->setFocus();
      return false;
    }
  }
  // Hyphens go only now, after the checks, so "D00155-225A" is stored as "D00155225A".
  partNo.remove(u'-');
  // The name is trimmed but the two flags are passed as typed, in the order AddManualLine takes
  // them, flag ACHF before ACSF. accept() closes the dialog only after the line exists.
  added_ = data_.AddManualLine(partNo.toStdString(), wPartsName->text().trimmed().toStdString(),
                               wACHF->text().toStdString(), wACSF->text().toStdString(), price.Value, quantity);
  accept();
  return true;
}

}  // namespace tarvo
