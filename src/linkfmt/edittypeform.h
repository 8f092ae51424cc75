// The format editor's main window "DMS Setup": the list of the formats ("linkages") of the active
// family with name, type and enabled flag; add, update, delete, export and import.
#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "common/retranslate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TDataDMS;
class TLinkFmtRouter;

class TFormEditType : public Retranslating<QWidget> {
  Q_OBJECT

public:
  // Without a router no detail dialog is offered.
  explicit TFormEditType(TDataDMS& dms, TLinkFmtRouter* router = nullptr);

  // Fills the list from the data module, nothing selected.
  void ListFormats();

protected:
  void RetranslateUi() override;
  // The file dialogs of "Export" and "Import" ("" when cancelled); tests replace them.
  virtual QString ChooseExportFile();
  virtual QString ChooseImportFile();

private:
  void ShowSelected();
  void UpdateButtons();
  // The fields checked ("Please input '%s'", "Please select %s"); nullopt after a message.
  std::optional<int> CheckedEnabled();
  void ReportFailure();
  void Add();
  void Update();
  void Delete();
  void Export();
  void Import();
  void Detail();
  // The type code chosen in the combo; "" when none.
  std::string ChosenType() const;
  int SelectedNo() const;  // 0 when nothing is selected

  TDataDMS& dms_;
  TLinkFmtRouter* router_;
  QListWidget* linkageList_;
  QLabel* listLabel_;
  QLabel* nameLabel_;
  QLabel* typeLabel_;
  QLabel* enabledLabel_;
  QLineEdit* linkageName_;
  QComboBox* linkageType_;
  QComboBox* enabled_;
  QPushButton* addBtn_;
  QPushButton* updateBtn_;
  QPushButton* deleteBtn_;
  QPushButton* detailBtn_;
  QPushButton* importBtn_;
  QPushButton* exportBtn_;
  QPushButton* exitBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
