/*
 * Runs the modal dialog that edits one format's items on four tab pages (header, body, trailer,
 * parameter), each a grid view whose model reads from its own TFormatDefRows. Load must run before
 * the dialog is shown: it reads the format and its files and items, chooses the pages and optional
 * columns, and rebuilds every page's rows. The button handlers act on the current tab's rows and
 * then refresh its model, taking new items from the router's instruction dialog. Store checks
 * every shown page and saves all items in one call.
 */
#include "linkfmt/formatdefform.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/help.h"
#include "common/messages.h"
#include "linkfmt/linkfmtrouter.h"
#include "platform/prompter.h"

namespace tarvo {

namespace {

// Item kinds by page index; kPageNames and the grid names use the same order, and Load and Store
// rely on index 2 being the trailer and 3 the parameter page.
constexpr const char* kKinds[] = {"H", "B", "T", "P"};
constexpr const char* kPageNames[] = {
    QT_TRANSLATE_NOOP("TFormFormatDef", "Header"), QT_TRANSLATE_NOOP("TFormFormatDef", "Body"),
    QT_TRANSLATE_NOOP("TFormFormatDef", "Trailer"), QT_TRANSLATE_NOOP("TFormFormatDef", "Parameter")};

// Each test accepts one code of each family: a digit for parts list and a letter for menu pricing.
bool IsFileInterface(const std::string& t) { return t == "0" || t == "A"; }
bool IsProgramKick(const std::string& t) { return t == "3" || t == "D"; }
// A string comparison, so only the letter codes A to D pass.
bool IsMenuPricing(const std::string& t) { return t >= "A" && t <= "D"; }

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TFormFormatDef::TFormFormatDef(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : Retranslating<QDialog>(parent), dms_(dms), router_(router) {
  setObjectName("TFormFormatDef");
  setModal(true);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Pages");
  const char* const gridNames[] = {"HeaderGrid", "BodyGrid", "TrailerGrid", "ParameterGrid"};
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Page& p = pages_[i];
    p.rows = std::make_unique<TFormatDefRows>(TDataDMS::Family::PartsList, kKinds[i]);
    p.model = new TGridModel(this);
    p.view = new TGridView;
    p.view->setObjectName(gridNames[i]);
    p.view->SetGridModel(p.model);
    p.model->SetSource(p.rows.get());
    // A double click on a row acts like Edit.
    connect(p.view, &TGridView::RowActivated, this, [this] { EditItem(); });
    tabs_->addTab(p.view, QString());
  }
  insertBtn_ = Button(this, "InsertBtn");
  addBtn_ = Button(this, "AddBtn");
  editBtn_ = Button(this, "EditBtn");
  editBtn_->setVisible(false);  // a double click on a row chooses its item anew
  deleteBtn_ = Button(this, "DeleteBtn");
  okBtn_ = Button(this, "OkBtn");
  cancelBtn_ = Button(this, "CancelBtn");
  helpBtn_ = Button(this, "HelpBtn");
  connect(insertBtn_, &QPushButton::clicked, this, &TFormFormatDef::InsertItem);
  connect(addBtn_, &QPushButton::clicked, this, &TFormFormatDef::AddItem);
  connect(editBtn_, &QPushButton::clicked, this, &TFormFormatDef::EditItem);
  connect(deleteBtn_, &QPushButton::clicked, this, &TFormFormatDef::DeleteItem);
  connect(okBtn_, &QPushButton::clicked, this, [this] { Store(); });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {insertBtn_, addBtn_, editBtn_, deleteBtn_}) buttons->addWidget(b);
  buttons->addStretch();
  for (QPushButton* b : {okBtn_, cancelBtn_, helpBtn_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
  resize(820, 420);
  RetranslateUi();
}

// The models are children of the dialog and are deleted after pages_ and its rows, so each model
// is detached here and never holds a freed source.
TFormFormatDef::~TFormFormatDef() {
  for (Page& p : pages_) p.model->SetSource(nullptr);
}

// Pages that Load took off the tab bar give -1 and are skipped; they get their caption when Load
// adds them again.
void TFormFormatDef::RetranslateUi() {
  setWindowTitle(tr("Format Definition"));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const int tab = tabs_->indexOf(pages_[i].view);
    if (tab >= 0) tabs_->setTabText(tab, QCoreApplication::translate("TFormFormatDef", kPageNames[i]));
  }
  insertBtn_->setText(tr("Insert"));
  addBtn_->setText(tr("Add"));
  editBtn_->setText(tr("Edit"));
  deleteBtn_->setText(tr("Delete"));
  okBtn_->setText(tr("OK"));
  cancelBtn_->setText(tr("Cancel"));
  helpBtn_->setText(tr("Help"));
  SetColumns();
}

// A width of 0 hides a column, so from, to and Alignment appear only with positions_ and Delay
// only with delay_. The one list goes to all four models and is rebuilt when the flags or the
// language change.
void TFormFormatDef::SetColumns() {
  constexpr auto kCentre = Qt::AlignCenter;
  constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
  const auto number = [&](const QString& header, int width, bool shown) {
    return TGridColumn{.header = header,
                       .width = shown ? width : 0,
                       .align = kRight,
                       .headerAlign = kCentre,
                       .edit = TGridEdit::Digits,
                       .maxLength = 5};
  };
  // The captions stand in two rows: "Position" over "from" and "to".
  const std::vector<TGridColumn> columns = {
      {.header = QString(), .width = 14},
      {.header = QStringLiteral("\n") + tr("Instruction"), .width = 160, .headerAlign = kCentre},
      {.header = QStringLiteral("\n") + tr("Data"), .width = 140, .headerAlign = kCentre},
      number(QStringLiteral("\n") + tr("Start"), 76, true),
      number(QStringLiteral("\n") + tr("Len"), 64, true),
      number(tr("Position") + QStringLiteral("\n") + tr("from"), 64, positions_),
      number(tr("Position") + QStringLiteral("\n") + tr("to"), 64, positions_),
      {.header = QStringLiteral("\n") + tr("Alignment"),
       .width = positions_ ? 94 : 0,
       .headerAlign = kCentre,
       .edit = TGridEdit::Choice,
       .choices = {tr("Left"), tr("Right")}},
      number(QStringLiteral("\n") + tr("Delay"), 64, delay_)};
  for (Page& p : pages_) p.model->SetColumns(columns);
}

// Replaces the contents of every page, so the kept dialog can be reused for another format; a read
// failure returns before anything changes.
bool TFormFormatDef::Load(int no, const std::string& type) {
  const std::optional<TDmsFormat> format = dms_.Format(no);
  if (!format) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  no_ = no;
  type_ = type;
  // Types that are neither file interface nor program kick get the Delay column; the position
  // columns appear only for the other types when the layout is "1".
  const bool keys = !IsFileInterface(type) && !IsProgramKick(type);
  positions_ = !keys && format->Layout == "1";
  delay_ = keys;
  const std::vector<TDmsFile> files = dms_.Files(no);
  const std::vector<TDmsItem> items = dms_.Items(no);
  const auto has = [&](const char* kind) {
    for (const TDmsFile& f : files)
      if (f.Kind == kind) return true;
    return false;
  };
  const TDataDMS::Family family = IsMenuPricing(type) ? TDataDMS::Family::MenuPricing : TDataDMS::Family::PartsList;
  // Header, trailer and parameter pages appear only when the format has a file of that kind; the
  // body page appears for every type but program kick.
  const bool shown[] = {has("H"), !IsProgramKick(type), has("T"), has("P")};
  int first = -1;
  for (int i = 0; i < 4; ++i) {
    Page& p = pages_[static_cast<std::size_t>(i)];
    // Detached before the next line frees the old rows.
    p.model->SetSource(nullptr);
    p.rows = std::make_unique<TFormatDefRows>(family, kKinds[i]);
    p.rows->ShowColumns(positions_, delay_);
    p.shown = shown[i];
    if (p.shown) p.rows->Load(items);
    p.model->SetSource(p.rows.get());
    // Only the shown pages are tabs (a tab bar hidden while its dialog is closed keeps its old
    // layout when a tab is shown again).
    const int tab = tabs_->indexOf(p.view);
    if (tab >= 0) tabs_->removeTab(tab);
    if (p.shown) tabs_->addTab(p.view, QCoreApplication::translate("TFormFormatDef", kPageNames[i]));
    // With Body and Trailer shown, Body becomes current; with only Trailer, first stays -1 and the
    // tab widget keeps its own choice.
    if (first < 0 && p.shown && i != 2) first = i;  // Header, Body, Parameter
  }
  SetColumns();
  if (first >= 0) tabs_->setCurrentWidget(pages_[static_cast<std::size_t>(first)].view);
  return true;
}

// Null when the current tab is not a shown page, for example when no page is shown; every button
// handler then does nothing.
TFormFormatDef::Page* TFormFormatDef::Current() {
  for (Page& p : pages_)
    if (p.shown && tabs_->currentWidget() == p.view) return &p;
  return nullptr;
}

// The dialog opens with code 0, nothing chosen. With current row 1 of 3, Insert puts the new item
// at 1 and the old one moves to 2; with no current row (-1) it goes to the top.
void TFormFormatDef::Choose(bool insert) {
  Page* p = Current();
  if (!p) return;
  int code = 0;
  std::string data;
  if (!router_.SelectInstruction(IsMenuPricing(type_), code, data)) return;
  const int current = p->view->CurrentRow();
  const int at = insert ? std::max(0, current) : p->rows->RowCount();
  p->rows->Insert(at, code, data);
  p->model->Reload();
  p->view->SelectRow(at);
}

void TFormFormatDef::InsertItem() { Choose(true); }
void TFormFormatDef::AddItem() { Choose(false); }

// The current code and data are passed in so the dialog opens on them; only this row is redrawn.
void TFormFormatDef::EditItem() {
  Page* p = Current();
  if (!p) return;
  const int row = p->view->CurrentRow();
  if (row < 0 || row >= p->rows->RowCount()) return;
  const TFormatDefRow& r = p->rows->Rows()[static_cast<std::size_t>(row)];
  int code = r.Code;
  std::string data = r.Data;
  if (!router_.SelectInstruction(IsMenuPricing(type_), code, data)) return;
  p->rows->Replace(row, code, data);
  p->model->RowsChanged(row, row);
}

void TFormFormatDef::DeleteItem() {
  Page* p = Current();
  if (!p) return;
  const int row = p->view->CurrentRow();
  if (row < 0 || row >= p->rows->RowCount()) return;
  if (ShowTranslated(MsgKind::Question, MsgButtons::OkCancel, "TFormEditType",
                     QT_TRANSLATE_NOOP("TFormEditType", "Delete applicable data. \rOK?")) != MsgResult::Ok)
    return;
  p->rows->Remove(row);
  p->model->Reload();
  // Deleting row 2 of 3 selects row 1; otherwise the same index stays selected.
  if (p->rows->RowCount() > 0) p->view->SelectRow(std::min(row, p->rows->RowCount() - 1));
}

// The first problem stops everything: its tab is shown, the cell selected, a warning given and
// nothing saved. Header, body and trailer must have items; the parameter page may be empty.
bool TFormFormatDef::Store() {
  std::vector<TDmsItem> items;
  for (int i = 0; i < 4; ++i) {
    Page& p = pages_[static_cast<std::size_t>(i)];
    if (!p.shown) continue;
    if (const std::optional<TFormatDefProblem> problem = p.rows->Check(i != 3)) {
      tabs_->setCurrentWidget(p.view);
      // A problem with no caption concerns the whole page, so the page name stands in the message.
      const std::string caption = problem->Caption ? TranslatedText("TFormFormatDef", problem->Caption)
                                                   : TranslatedText("TFormFormatDef", kPageNames[i]);
      if (problem->Row >= 0) {
        p.view->SelectRow(problem->Row);
        p.view->setCurrentIndex(p.view->model()->index(p.view->currentIndex().row(), problem->Column));
      }
      ShowTranslated(MsgKind::Warning, MsgButtons::Ok, "TDataDMS", problem->Message, caption);
      p.view->setFocus();
      return false;
    }
    if (i == 3 && p.rows->RowCount() == 0) continue;
    // Items of all pages go into one list in page order, each page numbering its own order from 1.
    for (TDmsItem& item : p.rows->Items()) items.push_back(std::move(item));
  }
  // A failed save leaves the dialog open with the data module's error.
  if (!dms_.SaveItems(no_, items)) {
    ShowMessage(MsgKind::Error, std::string(), dms_.LastError());
    return false;
  }
  accept();
  return true;
}

}  // namespace tarvo
