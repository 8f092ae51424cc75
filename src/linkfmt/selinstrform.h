// The format editor's "Select Instruction" dialog: one item of a transfer format chosen by its
// instruction code, with the data the instruction takes (a date/time format, a function key, a
// Ctrl letter, a text, two hexadecimal digits). Pages "Item" (the active family's), "Control" and
// "Literal"; one radio button per code (object name "Instr<code>"), one checked over all pages.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "common/retranslate.h"
#include "linkfmt/tdatadms.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class TFormSelInstr : public Retranslating<QDialog> {
  Q_OBJECT

public:
  explicit TFormSelInstr(QWidget* parent = nullptr);

  // Shows the family's item page with `code` checked (0: none) and its data in its field.
  void Load(TDataDMS::Family family, int code, const std::string& data);
  // After OK: the chosen code and its data ("1".."12" for a function key, the letter for Ctrl).
  int Code() const { return code_; }
  const std::string& Data() const { return data_; }

  // "OK": the checks with their messages; the dialog closes with OK when they pass.
  bool Choose();

protected:
  void RetranslateUi() override;

private:
  QRadioButton* Radio(QWidget* page, int code);
  void Checked();

  QTabWidget* pages_;
  QWidget* partsItems_;
  QWidget* menuItems_;
  QWidget* control_;
  QWidget* literal_;
  QButtonGroup* group_;
  std::map<int, QRadioButton*> radios_;
  QComboBox* dateTime_;
  QComboBox* functionKey_;
  QComboBox* ctrlLetter_;
  QLineEdit* ascii_;
  QLineEdit* hex_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
  TDataDMS::Family family_ = TDataDMS::Family::PartsList;
  int code_ = 0;
  std::string data_;
};

}  // namespace tarvo
