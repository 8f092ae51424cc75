/*
 * Builds a modal dialog in which one instruction code is picked by radio button and the data that
 * code needs is typed or chosen in the one field enabled for it. The constructor lays out the item
 * pages from the instruction tables of TDataDMS and the Control and Literal pages by hand. Each
 * code's radio button joins one exclusive button group under its code as id, so checkedId() gives
 * the chosen code directly. Load resets every field and check, shows the given family's item page
 * and restores a stored code with its data, and Checked keeps the enabled field in step with the
 * checked button. Choose validates the field of the checked code, then stores code and data in
 * code_ and data_ and accepts, so Code() and Data() hold a choice only after Choose returned true.
 */
#include "linkfmt/selinstrform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/appenv.h"
#include "common/help.h"
#include "common/messages.h"
#include "platform/prompter.h"
#include "platform/qtext.h"

namespace tarvo {

namespace {

// Messages are looked up in the "TDataDMS" context, where the data module's checks mark the same
// source strings, so one translation serves both.
constexpr const char* kChecks = "TDataDMS";
constexpr const char* kPleaseInput = "Please input '%s'";
constexpr const char* kPleaseSelect = "Please select %s";
constexpr const char* kInvalidValue = "%s is an invalid value.";

// Offered in an editable combo box; any other typed format is also taken, since Choose only
// refuses a blank one.
constexpr const char* kDateTimeFormats[] = {"mm/dd/yyyy hh:nn:ss", "dd/mm/yyyy hh:nn:ss", "yyyy/mm/dd hh:nn:ss"};

// Per the instruction tables these are Function Key, Ctrl +, Tab and Return, and below ASCII and
// HEX; both sets get their own pages and are kept off the item pages.
bool IsControl(int code) { return code == 60 || code == 61 || code == 70 || code == 71; }
bool IsLiteral(int code) { return code == 90 || code == 91; }

// Searches the parts table first, so a code found in both tables gets its parts caption; an
// unknown code yields an empty caption.
std::string Caption(int code) {
  for (const TDataDMS::Family f : {TDataDMS::Family::PartsList, TDataDMS::Family::MenuPricing})
    for (const TDmsInstruction& in : TDataDMS::Instructions(f))
      if (in.Code == code) return TranslatedText("TFormSelInstr", in.Caption);
  return {};
}

// Returns false so that a check in Choose can end with "return Warn(...)"; focus moves to the
// offending field only when one is given.
bool Warn(const char* source, const std::string& caption, QWidget* focus) {
  ShowTranslated(MsgKind::Warning, MsgButtons::Ok, kChecks, source, caption);
  if (focus) focus->setFocus();
  return false;
}

}  // namespace

TFormSelInstr::TFormSelInstr(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName("TFormSelInstr");
  setModal(true);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("Pages");
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  partsItems_ = new QWidget;
  partsItems_->setObjectName("ItemTab");
  menuItems_ = new QWidget;
  menuItems_->setObjectName("MenuItemTab");
  control_ = new QWidget;
  control_->setObjectName("ControlTab");
  literal_ = new QWidget;
  literal_->setObjectName("LiteralTab");

  dateTime_ = new QComboBox;
  dateTime_->setObjectName("DateTimeFormat");
  dateTime_->setEditable(true);
  functionKey_ = new QComboBox;
  functionKey_->setObjectName("FunctionKey");
  ctrlLetter_ = new QComboBox;
  ctrlLetter_->setObjectName("CtrlLetter");
  ascii_ = new QLineEdit;
  ascii_->setObjectName("AsciiText");
  hex_ = new QLineEdit;
  hex_->setObjectName("HexText");
  hex_->setMaxLength(2);
  // Keeps the hex digits lower case as they are typed; setText does not emit textEdited, so this
  // handler does not run again on its own change.
  connect(hex_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toLower()) hex_->setText(t.toLower());
  });

  // The item pages: two columns of radio buttons, the date/time format beside "Date/Time".
  const auto fillItems = [this](QWidget* page, TDataDMS::Family family) {
    auto* grid = new QGridLayout(page);
    // n counts the items placed so far and decides each item's row and column below.
    int n = 0;
    std::vector<const TDmsInstruction*> items;
    for (const TDmsInstruction& in : TDataDMS::Instructions(family))
      if (!IsControl(in.Code) && !IsLiteral(in.Code)) items.push_back(&in);
    // Two columns; three for the long list of the menu pricing, so that the dialog stays small.
    const int columns = items.size() > 24 ? 3 : 2;
    // Rounds up: 16 items in 2 columns give 8 rows, and 49 items in 3 columns give (49 + 2) / 3 =
    // 17 rows.
    const int rows = static_cast<int>((items.size() + columns - 1) / columns);
    for (const TDmsInstruction* in : items) {
      // Fills down each column first: with 8 rows, item 10 lands in row 2 and grid column 2;
      // radios take the even grid columns and the odd column to their right stays free for a
      // field.
      const int row = n % rows, column = (n / rows) * 2;
      grid->addWidget(Radio(page, in->Code), row, column);
      // Only the Date/Time instruction takes data on an item page, so the single date/time combo
      // box sits in the cell to its right.
      if (in->Data == TDmsInstructionData::DateTimeFormat) grid->addWidget(dateTime_, row, column + 1);
      ++n;
    }
    // Stretching the last grid column and the row after the last item keeps the buttons packed at
    // the top left when the dialog grows.
    grid->setColumnStretch(columns * 2 - 1, 1);
    grid->setRowStretch(rows, 1);
  };
  fillItems(partsItems_, TDataDMS::Family::PartsList);
  fillItems(menuItems_, TDataDMS::Family::MenuPricing);
  auto* controlGrid = new QGridLayout(control_);
  controlGrid->addWidget(Radio(control_, 60), 0, 0);
  controlGrid->addWidget(functionKey_, 0, 1);
  controlGrid->addWidget(Radio(control_, 61), 1, 0);
  controlGrid->addWidget(ctrlLetter_, 1, 1);
  controlGrid->addWidget(Radio(control_, 70), 2, 0);
  controlGrid->addWidget(Radio(control_, 71), 3, 0);
  controlGrid->setColumnStretch(2, 1);
  controlGrid->setRowStretch(4, 1);
  auto* literalGrid = new QGridLayout(literal_);
  literalGrid->addWidget(Radio(literal_, 90), 0, 0);
  literalGrid->addWidget(ascii_, 0, 1);
  literalGrid->addWidget(Radio(literal_, 91), 1, 0);
  literalGrid->addWidget(hex_, 1, 1);
  hex_->setMaximumWidth(60);
  literalGrid->setColumnStretch(2, 1);
  literalGrid->setRowStretch(2, 1);
  // The tab order parts, menu, control, literal is the index order that Load and RetranslateUi
  // address by number; titles come from RetranslateUi.
  for (QWidget* p : {partsItems_, menuItems_, control_, literal_}) pages_->addTab(p, QString());
  // Entries F1 to F12 sit at indexes 0 to 11; Load and Choose convert between the index and the
  // stored number with one added or taken away.
  for (int k = 1; k <= 12; ++k) functionKey_->addItem(QStringLiteral("F%1").arg(k));
  // The letters A to Z, the same range CheckData accepts for a Ctrl instruction.
  for (char c = 'A'; c <= 'Z'; ++c) ctrlLetter_->addItem(QString(QChar(c)));
  for (const char* f : kDateTimeFormats) dateTime_->addItem(QString::fromLatin1(f));
  // Reacting only to the button turned on runs Checked once per change of selection, not also for
  // the button turned off.
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) Checked();
  });

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName("OkBtn");
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(this);
  cancelBtn_->setObjectName("CancelBtn");
  helpBtn_ = new QPushButton(this);
  helpBtn_->setObjectName("HelpBtn");
  // OK does not close the dialog itself; Choose accepts only after its checks pass.
  connect(okBtn_, &QPushButton::clicked, this, [this] { Choose(); });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {okBtn_, cancelBtn_, helpBtn_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  resize(560, 400);
  RetranslateUi();
  // Starts in the parts family with nothing checked, so every data field begins disabled.
  Load(family_, 0, {});
}

// The object name and the "tag" property both carry the code. Only the first button made for a
// code is kept in radios_ and joins the group; a later button for the same code is still returned
// for layout but stays outside the group.
QRadioButton* TFormSelInstr::Radio(QWidget* page, int code) {
  auto* r = new QRadioButton(page);
  r->setObjectName(QStringLiteral("Instr%1").arg(code));
  r->setProperty("tag", code);
  // Codes 60 to 91 stand on the shared pages once; the item codes of the families differ.
  if (!radios_.count(code)) {
    radios_[code] = r;
    group_->addButton(r, code);
  }
  return r;
}

// Both item tabs read "Item" because Load keeps only one of them visible; the radio texts are
// fetched again from the instruction tables on each retranslation.
void TFormSelInstr::RetranslateUi() {
  setWindowTitle(tr("Select Instruction"));
  pages_->setTabText(0, tr("Item"));
  pages_->setTabText(1, tr("Item"));
  pages_->setTabText(2, tr("Control"));
  pages_->setTabText(3, tr("Literal"));
  for (const auto& [code, radio] : radios_) radio->setText(Q(Caption(code)));
  okBtn_->setText(tr("OK"));
  cancelBtn_->setText(tr("Cancel"));
  helpBtn_->setText(tr("Help"));
}

void TFormSelInstr::Load(TDataDMS::Family family, int code, const std::string& data) {
  family_ = family;
  const bool menu = family == TDataDMS::Family::MenuPricing;
  pages_->setTabVisible(0, !menu);
  pages_->setTabVisible(1, menu);
  pages_->setCurrentIndex(menu ? 1 : 0);
  // Index -1 leaves each combo box showing nothing.
  dateTime_->setCurrentIndex(-1);
  dateTime_->setEditText(QString());
  functionKey_->setCurrentIndex(-1);
  ctrlLetter_->setCurrentIndex(-1);
  ascii_->clear();
  hex_->clear();
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while every
  // button is cleared, then restored.
  group_->setExclusive(false);
  for (const auto& [c, radio] : radios_) radio->setChecked(false);
  group_->setExclusive(true);
  // Cleared here so that a dialog cancelled after Load reports code 0 and empty data.
  code_ = 0;
  data_.clear();
  // Code 0 has no button and leaves all unchecked. The family check goes through the stored text:
  // menu code 160 becomes "A0" and is found, while parts code 20 loaded for the menu family
  // becomes "14", which the menu table lacks, so nothing is checked.
  const auto it = radios_.find(code);
  // Only the codes of the active family (the shared ones included) can be shown.
  if (it != radios_.end() && TDataDMS::FindInstruction(family, TDataDMS::CodeText(family, code))) {
    it->second->setChecked(true);
    // A shared code opens its Control or Literal page; any other code stays on the family's item
    // page.
    pages_->setCurrentIndex(IsControl(code) ? 2 : IsLiteral(code) ? 3 : (menu ? 1 : 0));
    const QString d = Q(data);
    switch (code) {
      case 50:
        dateTime_->setEditText(d);
        break;
      case 60:
        // Stored "5" selects index 4, which is F5; a text that is not a number converts to 0 and
        // leaves the index at -1, so no key is shown.
        functionKey_->setCurrentIndex(d.toInt() - 1);
        break;
      case 61:
        // findText returns -1 for a text that is not one of the letters, leaving the box empty.
        ctrlLetter_->setCurrentIndex(ctrlLetter_->findText(d));
        break;
      case 90:
        ascii_->setText(d);
        break;
      case 91:
        hex_->setText(d.toLower());
        break;
      default:
        break;
    }
  }
  // Run after the checks are restored so that only the field of the loaded code is enabled.
  Checked();
}

// checkedId is -1 when nothing is checked, which disables every data field.
void TFormSelInstr::Checked() {
  const int code = group_->checkedId();
  dateTime_->setEnabled(code == 50);
  functionKey_->setEnabled(code == 60);
  ctrlLetter_->setEnabled(code == 61);
  ascii_->setEnabled(code == 90);
  hex_->setEnabled(code == 91);
}

bool TFormSelInstr::Choose() {
  const int code = group_->checkedId();
  // No button checked: the message names the instruction itself and no field takes focus.
  if (code < 0) return Warn(kPleaseSelect, TranslatedText("TDataDMS", "Instruction"), nullptr);
  std::string data;
  switch (code) {
    case 50:
      // The trimmed text is stored, so surrounding spaces never reach the format.
      data = dateTime_->currentText().trimmed().toStdString();
      if (data.empty()) return Warn(kPleaseInput, Caption(50), dateTime_);
      break;
    case 60:
      if (functionKey_->currentIndex() < 0) return Warn(kPleaseSelect, Caption(60), functionKey_);
      // Index 4, shown as F5, is stored as "5".
      data = std::to_string(functionKey_->currentIndex() + 1);
      break;
    case 61:
      if (ctrlLetter_->currentIndex() < 0) return Warn(kPleaseSelect, Caption(61), ctrlLetter_);
      data = ctrlLetter_->currentText().toStdString();
      break;
    case 90:
      if (ascii_->text().trimmed().isEmpty()) return Warn(kPleaseInput, Caption(90), ascii_);
      // The text is stored as typed, spaces included; only an all-blank text is refused.
      data = ascii_->text().toStdString();
      break;
    case 91: {
      const QString text = hex_->text();
      if (text.isEmpty()) return Warn(kPleaseInput, Caption(91), hex_);
      bool ok = false;
      // Worked cases: "0a" parses to 10 and is stored as typed; "00" is refused as zero; "+f" is
      // refused by the sign test; "g1" fails to parse; a single digit fails the length test.
      const int value = text.toInt(&ok, 16);
      // A NUL can neither be typed into a window nor written into a text field.
      if (text.size() != 2 || !ok || value == 0 || text.contains(u'+') || text.contains(u'-'))
        return Warn(kInvalidValue, text.toStdString(), hex_);
      data = text.toStdString();
      break;
    }
    // Codes without data, such as Tab or Return, end with empty data.
    default:
      break;
  }
  // Reached only after the checks of the checked code passed.
  code_ = code;
  data_ = std::move(data);
  accept();
  return true;
}

}  // namespace tarvo
