/*
 * This is a Qt window that lists the jobs a job search returned, in a grid whose columns depend on
 * the market. The market is read once, when the window is built. Search asks the jobs module for
 * rows and keeps them in rows_. Fill hands those rows to the grid model with a callback that maps
 * each row and column to a cell through Columns(home_). It then selects a row and enables the
 * buttons. RetranslateUi rebuilds captions and widths and refills while keeping the selection.
 * Delete, Open and Parts List act on the selected row through SelectedJob. Open and Close use the
 * screen router and then close the window, or the MDI sub-window that holds it.
 */
#include "viewer/partslist/tformjoblist.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/messages.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "platform/qtext.h"

#include <QDate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {

// Translation context for the messages this window shows.
constexpr const char* kContext = "TFormJobList";

// The stored date is ISO text. It is shown in the locale's short format, and text that does not
// parse as a date is shown unchanged.
QString ShortDate(const std::string& iso) {
  const QDate d = QDate::fromString(Q(iso), Qt::ISODate);
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : Q(iso);
}

enum class Col { Date, JobId, Customer, ModelYear, Vin, Plate, CustomerCode, Person, PartList, Remarks };

// The columns of the market, in order.
std::vector<Col> Columns(bool home) {
  // The home market drops Customer, Model Year and License Plate and adds Customer Code, giving 7
  // columns instead of 9. Fill and RetranslateUi both index by this list, so they must agree.
  if (home) return {Col::Date, Col::JobId, Col::Vin, Col::CustomerCode, Col::Person, Col::PartList, Col::Remarks};
  return {Col::Date,  Col::JobId,  Col::Customer, Col::ModelYear, Col::Vin,
          Col::Plate, Col::Person, Col::PartList, Col::Remarks};
}

}  // namespace

TFormJobList::TFormJobList(const TDataTop& top, TDataJobs& jobs, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), top_(top), jobs_(jobs), router_(router), home_(top.Connections().HomeMarket()) {
  setObjectName(QStringLiteral("FormJobList"));
  model_ = new TGridModel(this);
  wJobList = new TGridView(this);
  wJobList->setObjectName(QStringLiteral("wJobList"));
  wJobList->SetGridModel(model_);
  // One caption row of 40 pixels, taller when three lines of the font need more.
  wJobList->horizontalHeader()->setFixedHeight(
      std::max(40, 3 * wJobList->horizontalHeader()->fontMetrics().height() + 6));
  wJobList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Activating a row opens it only while OpenBtn is enabled, that is, only while the list has
  // rows.
  connect(wJobList, &TGridView::RowActivated, this, [this](int) {
    if (OpenBtn->isEnabled()) OpenJob(false);
  });

  // autoDefault is off for every button, so Enter presses only the one made default, OpenBtn.
  const auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(100);
    b->setAutoDefault(false);
    return b;
  };
  DeleteBtn = button("DeleteBtn");
  OpenBtn = button("OpenBtn");
  OpenBtn->setDefault(true);
  PartsListBtn = button("PartsListBtn");
  CloseBtn = button("CloseBtn");
  connect(DeleteBtn, &QPushButton::clicked, this, &TFormJobList::DeleteJob);
  connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenJob(false); });
  connect(PartsListBtn, &QPushButton::clicked, this, [this] { OpenJob(true); });
  connect(CloseBtn, &QPushButton::clicked, this, &TFormJobList::CloseList);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DeleteBtn);
  buttons->addStretch();
  for (QPushButton* b : {OpenBtn, PartsListBtn, CloseBtn}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wJobList, 1);
  layout->addLayout(buttons);
  // RetranslateUi refills with rows_ still empty, which already disables the buttons;
  // EnableButtons repeats that state.
  RetranslateUi();
  EnableButtons();
}

void TFormJobList::RetranslateUi() {
  setWindowTitle(tr("Job List"));
  std::vector<TGridColumn> columns;
  // The widths of the list, wider where a date or job number of the font would not fit.
  const QFontMetrics fm = wJobList->fontMetrics();
  // A sample 100 pixels wide gives max(96, 112) = 112, so the column grows only when the font
  // needs it.
  const auto fit = [&fm](int width, const QString& sample) {
    return std::max(width, fm.horizontalAdvance(sample) + 12);
  };
  for (Col c : Columns(home_)) {
    TGridColumn col;
    switch (c) {
      case Col::Date:
        col = {tr("Date"), fit(96, ShortDate("2024-12-28"))};
        break;
      case Col::JobId:
        col = {tr("Job ID"), fit(64, QStringLiteral("00000000"))};
        break;
      case Col::Customer:
        col = {tr("Customer"), 88};
        break;
      case Col::ModelYear:
        col = {tr("Model\nYear"), 64};
        break;
      case Col::Vin:
        col = {tr("VIN"), 160};
        break;
      case Col::Plate:
        col = {tr("License\nPlate\nNo"), 64};
        break;
      case Col::CustomerCode:
        col = {tr("Customer\nCode"), 88};
        break;
      case Col::Person:
        col = {tr("Person in\ncharge code"), 128};
        break;
      case Col::PartList:
        // Only the Part List column is centred. Its width is 48 in the home market and 90
        // elsewhere.
        col = {tr("Part\nList"), home_ ? 48 : 90, Qt::AlignCenter, Qt::AlignCenter};
        break;
      case Col::Remarks:
        col = {tr("Remarks"), 230};
        break;
    }
    columns.push_back(col);
  }
  model_->SetColumns(std::move(columns));
  DeleteBtn->setText(tr("Delete"));
  OpenBtn->setText(tr("&Open"));
  PartsListBtn->setText(tr("Parts &List"));
  CloseBtn->setText(tr("&Close"));
  // Refilling with the current selection keeps the same row selected after a language change.
  Fill(wJobList->SelectedRow());
}

int TFormJobList::Search(const QString& jobId, const QString& remark) {
  // Both fields are trimmed before the search. On any std::exception the rows are emptied and the
  // message shown, so Fill still runs: the grid empties, the buttons disable and 0 is returned.
  try {
    rows_ = jobs_.SearchJobs(jobId.trimmed().toStdString(), remark.trimmed().toStdString());
  } catch (const std::exception& e) {
    rows_.clear();
    ShowMessage(MsgKind::Error, "", e.what());
  }
  Fill(0);
  return RowCount();
}

void TFormJobList::Fill(int select) {
  const std::vector<Col> columns = Columns(home_);
  const QString yes = tr("Yes"), no = tr("No");
  const TDataTop& top = top_;
  // columns and the Yes/No texts are captured by value because the model may call this later; they
  // keep the language of this fill until the next one. A column outside the list gives an empty
  // cell.
  model_->SetRows(rows_, [columns, yes, no, &top](const TJobListRow& r, int column) -> TGridCell {
    if (column < 0 || column >= static_cast<int>(columns.size())) return {};
    switch (columns[static_cast<std::size_t>(column)]) {
      case Col::Date:
        return {.text = ShortDate(r.Date)};
      case Col::JobId:
        return {.text = Q(r.JobNo)};
      case Col::Customer:
        return {.text = Q(r.CustomerName)};
      case Col::ModelYear:
        return {.text = Q(r.CatalogueName)};
      case Col::Vin:
        // The VIN is shown through the display module's formatting, not as stored.
        return {.text = Q(top.Display().VinText(r.Vin))};
      case Col::Plate:
        return {.text = Q(r.LicensePlate)};
      case Col::CustomerCode:
        return {.text = Q(r.CustomerCode)};
      case Col::Person:
        return {.text = Q(r.PersonCode)};
      case Col::PartList:
        return {.text = r.HasLines ? yes : no};
      case Col::Remarks:
        return {.text = Q(r.Remark)};
    }
    return {};
  });
  // The selection is clamped into the rows, so asking for 5 with 3 rows selects row 2. With no
  // rows nothing is selected.
  if (!rows_.empty()) wJobList->SelectRow(std::clamp(select, 0, RowCount() - 1));
  EnableButtons();
}

void TFormJobList::EnableButtons() {
  const bool any = !rows_.empty();
  // CloseBtn is left out and so stays enabled even with an empty list.
  for (QPushButton* b : {DeleteBtn, OpenBtn, PartsListBtn}) b->setEnabled(any);
}

std::string TFormJobList::SelectedJob() const {
  const int row = wJobList->SelectedRow();
  // SelectedRow may be -1 or past the rows, and then no job is named; callers stop on the empty
  // string.
  if (row < 0 || row >= RowCount()) return {};
  return rows_[static_cast<std::size_t>(row)].JobNo;
}

void TFormJobList::DeleteJob() {
  // The row is taken before the question so the same row is erased afterwards.
  const int row = wJobList->SelectedRow();
  const std::string jobNo = SelectedJob();
  if (jobNo.empty()) return;
  if (ShowTranslated(MsgKind::Question, MsgButtons::YesNo, kContext,
                     QT_TRANSLATE_NOOP("TFormJobList", "Selected job will be deleted. \nOK?")) != MsgResult::Yes)
    return;
  if (!jobs_.DeleteJob(jobNo)) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, QT_TRANSLATE_NOOP("TFormJobList", "Failed to save Job."));
    return;
  }
  // The row is erased locally instead of searching again. Fill(row) then selects the row that
  // moved up; deleting the last of 3 rows, row 2, clamps to row 1.
  rows_.erase(rows_.begin() + row);
  Fill(row);
}

bool TFormJobList::OpenJob(bool toPartsList) {
  const std::string jobNo = SelectedJob();
  if (jobNo.empty()) return false;
  // Nothing is shown or closed when the job cannot be read; the window stays open on the same row.
  if (!jobs_.LoadJob(jobNo)) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, QT_TRANSLATE_NOOP("TFormJobList", "Failed to read Job."));
    return false;
  }
  // The job's vehicle is shown first. When the parts list cannot be shown, the top screen is shown
  // instead.
  router_.ShowJobVehicle();
  if (toPartsList) {
    if (!router_.ShowPartsList()) router_.ShowTop();
  } else {
    router_.ShowTop();
  }
  CloseWindow();
  return true;
}

void TFormJobList::CloseList() {
  router_.ShowTop();
  CloseWindow();
}

void TFormJobList::CloseWindow() {
  // Inside an MDI sub-window, closing the sub-window closes its frame as well as this widget.
  // Otherwise the widget closes itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->close();
    return;
  }
  close();
}

}  // namespace tarvo
