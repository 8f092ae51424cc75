// "Bookmark": the name under which the current figure is bookmarked. Shows the name of an
// existing bookmark of the figure (with "Bookmark already exists"); "&Save" stores the trimmed
// name, enabled only while there is one.
#pragma once

#include "common/retranslate.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TDataImageText;

class TFormSaveBM : public Retranslating<QDialog> {
  Q_OBJECT
public:
  TFormSaveBM(TDataImageText& data, std::string section, std::string illust, QWidget* parent = nullptr);

  QLineEdit* NameEdit() const { return name_; }
  QLabel* ExistsLabel() const { return exists_; }
  QPushButton* SaveButton() const { return save_; }

protected:
  void RetranslateUi() override;

private:
  void Save();

  TDataImageText& data_;
  std::string section_, illust_;
  QLabel* caption_;
  QLineEdit* name_;
  QLabel* exists_;
  QPushButton* save_;
  QPushButton* close_;
};

}  // namespace tarvo
