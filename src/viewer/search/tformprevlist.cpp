/*
 * Runs the history and bookmark window. SetUp chooses the mode and the column layout. FillHistory
 * or FillBookmarks loads the records into rows_ as text rows, and ShowRows passes them to the grid
 * model. Each row carries extra columns whose positions are given by layout_; Text reads them with
 * bounds checks, and Open and Delete turn them back into keys. Open dispatches on mode_ to
 * OpenHistory or OpenBookmark and closes the window only when they report success. Exceptions from
 * the data layer are caught and shown, and the list stays open.
 */
#include "viewer/search/tformprevlist.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/messages.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/search/vehiclekeep.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/history.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/searchmessages.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvo {

namespace {

// Translation context for the question in Delete; it matches the context given to
// QT_TRANSLATE_NOOP there.
constexpr const char* kContext = "TFormPrevList";

// The single error box used for every data-layer exception caught in this file.
void ShowError(const std::exception& e) { ShowMessage(MsgKind::Error, "", e.what()); }

}  // namespace

TFormPrevList::TFormPrevList(TDataTop& top, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), top_(top), router_(router) {
  setObjectName(QStringLiteral("FormPrevList"));
  model_ = new TGridModel(this);
  grid_ = new TGridView(this);
  grid_->setObjectName(QStringLiteral("PrevList"));
  grid_->SetGridModel(model_);
  grid_->SetRowHeight(21);

  deleteBtn_ = new QPushButton(this);
  deleteBtn_->setObjectName(QStringLiteral("DeleteBtn"));
  openBtn_ = new QPushButton(this);
  openBtn_->setObjectName(QStringLiteral("OpenBtn"));
  // "&Open" is the default button, so Enter in the window presses it unless a focused auto-default
  // button takes it.
  openBtn_->setDefault(true);
  openBtn_->setAutoDefault(true);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  // Enter on a focused button presses that button; anywhere else it presses "&Open".
  deleteBtn_->setAutoDefault(true);
  closeBtn_->setAutoDefault(true);
  connect(openBtn_, &QPushButton::clicked, this, &TFormPrevList::Open);
  connect(deleteBtn_, &QPushButton::clicked, this, &TFormPrevList::Delete);
  connect(closeBtn_, &QPushButton::clicked, this, &TFormPrevList::CloseList);
  // A double click (or Enter on the grid) acts as "&Open" when that is enabled.
  connect(grid_, &TGridView::RowActivated, this, [this] {
    // With no records "&Open" is disabled, so activating the empty placeholder row does nothing.
    if (openBtn_->isEnabled()) Open();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(deleteBtn_);
  buttons->addWidget(openBtn_);
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  // The constructor already runs a full set-up in history mode: columns, one empty row and the
  // translated texts.
  SetUp(TPrevListMode::History);
}

void TFormPrevList::RetranslateUi() {
  // Header counts follow the layouts: 7 for bookmarks, 6 for home-market history and 8 for other
  // history. The empty trailing headers belong to the extra value columns.
  setWindowTitle(mode_ == TPrevListMode::History ? tr("History") : tr("Bookmark"));
  deleteBtn_->setText(tr("Delete"));
  openBtn_->setText(tr("&Open"));
  closeBtn_->setText(tr("&Close"));
  QStringList headers;
  if (mode_ == TPrevListMode::Bookmarks)
    headers = {tr("No"), tr("Model Name"), tr("Section No"), tr("Div."), tr("Bookmark Name"), tr("Date"), QString()};
  else if (top_.Connections().HomeMarket())
    headers = {tr("No"), tr("VIN"), tr("Model Category"), tr("Model Name"), tr("Creation Date"), QString()};
  else
    headers = {tr("No"),  tr("VIN"), tr("License Plate #"), tr("Customer"), tr("Model Name"), tr("Creation Date"),
               QString(), QString()};
  model_->SetHeaders(headers);
}

void TFormPrevList::keyPressEvent(QKeyEvent* event) {
  // Enter acts as "&Open" only while that button is enabled; otherwise the key goes to the base
  // class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && openBtn_->isEnabled()) {
    Open();
    return;
  }
  Retranslating<QWidget>::keyPressEvent(event);
}

void TFormPrevList::SetUp(TPrevListMode mode) {
  mode_ = mode;
  // The layout depends on the mode and the market. It gives the column widths and the column index
  // of every value that Open and Delete read.
  layout_ = PrevListLayout(mode, top_.Connections().HomeMarket());
  std::vector<TGridColumn> columns;
  for (int w : layout_.Widths) columns.push_back({.width = w});
  model_->SetColumns(std::move(columns));
  // Rows of the previous mode are dropped because their columns no longer match the new layout.
  rows_.clear();
  ShowRows();
  deleteBtn_->setVisible(mode == TPrevListMode::Bookmarks);
  // Runs last because the caption and the headers depend on mode_.
  RetranslateUi();
}

void TFormPrevList::SetUpHistory() { SetUp(TPrevListMode::History); }
void TFormPrevList::SetUpBookmarks() { SetUp(TPrevListMode::Bookmarks); }

// The grid always has a row under its caption row: an empty one when there are no records.
void TFormPrevList::ShowRows() {
  // A copy is used, so rows_ holds only real records and the placeholder never reaches Text, Open
  // or the row counts.
  std::vector<QStringList> shown = rows_;
  if (shown.empty()) shown.push_back(QStringList());
  model_->SetRows(std::move(shown), [](const QStringList& r, int column) {
    // Cells past a row's length are blank, so the empty placeholder row is blank in every column.
    return TGridCell{.text = column < r.size() ? r[column] : QString()};
  });
  // Only real records are selected; the first one is preselected for "&Open".
  if (!rows_.empty()) grid_->SelectRow(0);
}

int TFormPrevList::FillHistory() {
  // Cleared first, so a read that throws shows an empty list and returns 0 instead of keeping the
  // old rows.
  rows_.clear();
  try {
    rows_ = HistoryTexts(top_.History().Read(), top_.Connections().HomeMarket());
  } catch (const std::exception& e) {
    ShowError(e);
  }
  ShowRows();
  const int n = static_cast<int>(rows_.size());
  EnableButtons(n);
  return n;
}

int TFormPrevList::FillBookmarks() {
  rows_.clear();
  try {
    rows_ = BookmarkTexts(top_.Searches().ListBookmarks());
  } catch (const std::exception& e) {
    ShowError(e);
  }
  ShowRows();
  const int n = static_cast<int>(rows_.size());
  EnableButtons(n);
  return n;
}

void TFormPrevList::EnableButtons(int rows) {
  openBtn_->setEnabled(rows > 0);
  deleteBtn_->setEnabled(rows > 0);
  // The focus goes to "&Open" when there is something to open; otherwise it goes to "&Close", so
  // Enter still does something.
  if (rows > 0)
    openBtn_->setFocus();
  else
    closeBtn_->setFocus();
}

QString TFormPrevList::Text(int row, int column) const {
  // Any index out of range returns an empty string; for example, a layout column past the end of a
  // short row reads as blank.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= rows_[row].size()) return {};
  return rows_[row][column];
}

void TFormPrevList::CloseList() {
  // An empty navigation stack means that no illustration screen is in use to return to.
  if (top_.NavStack().Empty())
    router_.ShowTop();
  else
    router_.ShowScreen(TScreenKind::ImageText);
  Finish();
}

// The window goes (inside the main window: its MDI frame, which frees both).
void TFormPrevList::Finish() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void TFormPrevList::Open() {
  const int row = grid_->SelectedRow();
  // With no records rows_ is empty, so every selection, including the placeholder row, is rejected
  // here.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  bool done = false;
  try {
    // An exception counts as a failure, so the window stays open.
    done = mode_ == TPrevListMode::History ? OpenHistory(row) : OpenBookmark(row);
  } catch (const std::exception& e) {
    ShowError(e);
    done = false;
  }
  if (done) Finish();
}

// ---------------------------------------------------------------------------------------------
// History

bool TFormPrevList::ReopenHistoryVehicle(int row, TVehicleInput& in) {
  // In the home market the row's category is passed and no steering side is given; elsewhere the
  // category is empty and the steering side comes from the row's catalogue.
  const std::string key = Text(row, layout_.Vin).toStdString();
  const std::string catalogNo = Text(row, layout_.CatalogNo).toStdString();
  if (top_.Connections().HomeMarket())
    return top_.ReopenVehicle(in, key, CategoryKey(Text(row, layout_.Category)), std::string(), catalogNo);
  return top_.ReopenVehicle(in, key, std::string(), top_.Catalogues().SteeringSide(catalogNo), catalogNo);
}

bool TFormPrevList::OpenHistory(int row) {
  TVehicleInput in;
  if (router_.PartsListHasLines()) {
    // The clerk's lines go only once the stored vehicle is back: reopen first, then clear the
    // top screen (which empties the parts list) around the reopened vehicle.
    const TVehicleKeep before(top_);
    // If the reopen fails, the earlier vehicle is put back and the router takes it over onto the
    // top screen, so the parts list keeps its lines.
    if (!ReopenHistoryVehicle(row, in)) {
      before.Restore(top_);
      router_.AdoptTopVehicle();
      return false;
    }
    // ClearTopScreen also clears the vehicle that was just reopened, so it is saved here and put
    // back right after.
    const TVehicleKeep reopened(top_);
    router_.ClearTopScreen();
    reopened.Restore(top_);
  } else {
    // When ClearTopScreen returns false, the vehicle is cleared here instead, so the reopen never
    // starts on the old vehicle.
    if (!router_.ClearTopScreen()) top_.ClearVehicle();
    if (!ReopenHistoryVehicle(row, in)) return false;
  }

  if (!top_.Connections().HomeMarket()) {
    const std::string plate = Text(row, layout_.Plate).trimmed().toStdString();
    const std::string customerNo = Text(row, layout_.CustomerNo).trimmed().toStdString();
    TJobRec& job = top_.Vehicle().Job();
    // A plate takes precedence over a customer. The customer number is used only without a plate,
    // and the names are filled only if the resolver finds that customer. With neither value the
    // job gets nothing extra.
    if (plate.empty() && !customerNo.empty()) {
      job.CustomerNo = customerNo;
      if (const auto customer = top_.Resolver().GetCustomer(customerNo)) {
        job.LastName = customer->LastName;
        job.FirstName = customer->FirstName;
        in.Customer = customer->LastName;
      }
    } else if (!plate.empty()) {
      job.LicensePlate = plate;
      in.Category = plate;
    }
  }
  // The reopened vehicle and the values gathered in `in` are put on the top screen, which is then
  // shown.
  router_.PutTopVehicle(in);
  router_.ShowTop();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

bool TFormPrevList::OpenBookmark(int row) {
  // A catalogue is reopened only when none is open. The key is the current job's VIN: with a key
  // the input is put on the top screen, without one the router takes over the vehicle as it is.
  if (top_.Vehicle().Job().CatalogNo.empty()) {
    const std::string catalogNo = Text(row, layout_.CatalogNo).toStdString();
    const std::string key = top_.Vehicle().Job().Vin;
    TVehicleInput in;
    if (!top_.ReopenVehicle(in, key, std::string(), top_.Catalogues().SteeringSide(catalogNo), catalogNo)) return false;
    if (!key.empty())
      router_.PutTopVehicle(in);
    else
      router_.AdoptTopVehicle();
  }
  // The section and the figure come from the row's extra columns.
  const std::string section = SectionKey(Text(row, layout_.Section));
  const std::string figure = Text(row, layout_.Figure).toStdString();
  TSearchLists& lists = top_.Searches().Lists();

  if (!top_.NavStack().Empty()) {
    // The illustration screen is in use: the figure joins (or is found in) its list.
    lists.BookmarkMode = true;
    lists.SectionHits.clear();
    top_.Searches().SearchSections(section, figure);
    const auto hit = std::find_if(lists.SectionHits.begin(), lists.SectionHits.end(),
                                  [](const THitListRec& h) { return h.Applicable; });
    if (hit == lists.SectionHits.end()) {
      InformTranslated(searchmsg::kContext, searchmsg::kNoSection);
      return false;
    }
    // An entry that is already listed is reused; otherwise the hit is added. A negative index from
    // the add shows the screen without selecting an entry.
    int index = router_.FindImageEntry(hit->Section, hit->Figure);
    if (index < 0) index = router_.AddImageEntry(*hit);
    router_.ShowScreen(TScreenKind::ImageText);
    if (index >= 0) router_.ShowImageEntry(index);
    // The section hits serve only this lookup and are cleared afterwards.
    lists.SectionHits.clear();
    return true;
  }

  // From the top screen: the figure opens as a search in the open catalogue would open it.
  lists.BookmarkMode = false;
  top_.Searches().SearchSections(section, figure);
  // With 0 applicable hits a message is shown and the list stays open; with 1 the hit is selected
  // and opened; with more the hit list is shown. The job is recorded in the history in both cases
  // that open something.
  const int count = top_.Searches().CountApplicable();
  if (count == 0) {
    InformTranslated(searchmsg::kContext, searchmsg::kNoSection);
    return false;
  }
  top_.History().Record(top_.Vehicle().Job());
  if (count == 1) {
    top_.Searches().SelectFirstApplicable();
    router_.OpenVisit(true);
  } else {
    router_.ShowHitList(false);
  }
  return true;
}

void TFormPrevList::Delete() {
  const int row = grid_->SelectedRow();
  // Delete works only in bookmark mode and only on a real row.
  if (mode_ != TPrevListMode::Bookmarks || row < 0 || row >= static_cast<int>(rows_.size())) return;
  if (ShowTranslated(MsgKind::Question, MsgButtons::YesNo, kContext,
                     QT_TRANSLATE_NOOP("TFormPrevList", "Do you really want to delete the bookmark?")) !=
      MsgResult::Yes)
    return;
  bool deleted = false;
  try {
    // The key field holds the section without the blanks the key format pads it with.
    std::string section = SectionKey(Text(row, layout_.Section));
    // For example, "12-3  " becomes "12-3". A section of blanks only gives npos, and npos plus 1
    // wraps to 0, so the whole string is erased.
    section.erase(section.find_last_not_of(' ') + 1);
    deleted = top_.Searches().DeleteBookmark(Text(row, layout_.CatalogNo).toStdString(), section,
                                             Text(row, layout_.Figure).toStdString());
  } catch (const std::exception& e) {
    ShowError(e);
  }
  // A failed delete, or one that threw, leaves the rows as they were.
  if (!deleted) return;
  // When the last record is deleted, the grid falls back to the placeholder row and the buttons
  // are disabled.
  if (rows_.size() == 1) {
    rows_.clear();
    ShowRows();
    EnableButtons(0);
    return;
  }
  rows_.erase(rows_.begin() + row);
  Renumber(rows_);
  ShowRows();
  // The same index stays selected, or the new last row: with 3 rows, deleting row 2 selects min(2,
  // 1) = 1.
  grid_->SelectRow(std::min(row, static_cast<int>(rows_.size()) - 1));
  grid_->setFocus();
}

}  // namespace tarvo
