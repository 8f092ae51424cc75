// The format editor's "Format Definition" dialog: the items of a format's header, body, trailer
// and parameter records, one page each, in the one grid (rows: TFormatDefRows). "Insert" and
// "Add" choose a new item in the "Select Instruction" dialog (through the router); "Delete"
// asks first; "OK" checks every shown page and stores all items of the format at once.
#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "common/retranslate.h"
#include "linkfmt/formatdefrows.h"
#include "linkfmt/tdatadms.h"

class QPushButton;
class QTabWidget;

namespace tarvo {

class TGridModel;
class TGridView;
class TLinkFmtRouter;

class TFormFormatDef : public Retranslating<QDialog> {
  Q_OBJECT

public:
  TFormFormatDef(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent = nullptr);
  ~TFormFormatDef() override;

  // Shows the items of format `no` edited as the type `type`: the pages of the rows the format
  // has, the columns its layout uses. False after a message when the format cannot be read.
  bool Load(int no, const std::string& type);

  // The buttons.
  void InsertItem();  // "Insert": above the current row
  void AddItem();     // "Add": at the end
  void EditItem();    // "Edit" (and a double click): the current row's item chosen anew
  void DeleteItem();  // "Delete": asks, then removes the current row
  bool Store();       // "OK": the checks, then every item stored; closes with OK

  // The rows of a page: 0 "Header", 1 "Body", 2 "Trailer", 3 "Parameter".
  const TFormatDefRows& Rows(int page) const { return *pages_[static_cast<std::size_t>(page)].rows; }

protected:
  void RetranslateUi() override;

private:
  struct Page {
    std::unique_ptr<TFormatDefRows> rows;
    TGridModel* model = nullptr;
    TGridView* view = nullptr;
    bool shown = false;
  };
  Page* Current();
  void SetColumns();
  void Choose(bool insert);

  TDataDMS& dms_;
  TLinkFmtRouter& router_;
  int no_ = 0;
  std::string type_;
  bool positions_ = false;
  bool delay_ = false;
  QTabWidget* tabs_;
  std::array<Page, 4> pages_;
  QPushButton* insertBtn_;
  QPushButton* addBtn_;
  QPushButton* editBtn_;
  QPushButton* deleteBtn_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
