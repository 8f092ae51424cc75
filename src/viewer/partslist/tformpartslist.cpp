/*
 * Builds the parts list screen and ties it to the parts list data. The grid reads the lines
 * through a TPartsListRows adapter, which also keeps the tick boxes. The data reports every
 * insert, removal, refill, reset and totals change to LineChanged, which updates the adapter
 * before reloading the model so the rows stay in step with the line positions. Refresh prepares
 * the screen before the router shows it, and Activate rewrites the caption and header whenever the
 * screen becomes active. The footer buttons change the data, print, or leave the screen: they pop
 * it from the navigation stack and ask the router for the next screen.
 */
#include "viewer/partslist/tformpartslist.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/help.h"
#include "common/mdiactivation.h"
#include "common/messages.h"
#include "viewer/core/moneytext.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/partslistrows.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/tformpartsadd.h"
#include "viewer/partslist/tformpartsinfo.h"
#include "viewer/partslist/tformsshistory.h"
#include "viewer/reports/estimates.h"
#include "viewer/reports/printtext.h"
#include "common/appenv.h"
#include "common/report/reportprint.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/displayformat.h"
#include "viewer/core/navigation.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {

// Same context as the QT_TRANSLATE_NOOP markers below, so the message texts are looked up under
// this class.
constexpr const char* kContext = "TFormPartsList";

QString MoneyQ(Money m) { return Q(MoneyText(m)); }

// An error box with an empty caption and the exception's text, used wherever a data load or
// computation throws.
void ShowError(const std::exception& e) { ShowMessage(MsgKind::Error, "", e.what()); }

}  // namespace

// rows_ is created in the initializer list because its callback captures this. It must exist
// before the model takes it as its source below.
TFormPartsList::TFormPartsList(TDataTop& top, TDataPartsList& data, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent),
      top_(top),
      data_(data),
      router_(router),
      rows_(std::make_unique<TPartsListRows>(data, [this] { ShowTotals(); })) {
  setObjectName(QStringLiteral("FormPartsList"));

  // Header: job, date, VIN, remark.
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  jobIdLabel_ = label("LabelJobId");
  dateLabel_ = label("LabelDate");
  vinLabel_ = label("LabelVin");
  remarkLabel_ = label("LabelRemark");
  JobIdText = label("JobIdText");
  DateText = label("DateText");
  VinText = label("VinText");
  RemarkText = label("RemarkText");
  auto* header = new QHBoxLayout;
  // A width of 0 means no minimum width and a stretch of 1, so the remark takes the space left
  // over. The job, date and VIN keep minimums of 120, 110 and 200.
  for (auto [caption, value, width] : {std::tuple{jobIdLabel_, JobIdText, 120},
                                       {dateLabel_, DateText, 110},
                                       {vinLabel_, VinText, 200},
                                       {remarkLabel_, RemarkText, 0}}) {
    header->addWidget(caption);
    if (width > 0) value->setMinimumWidth(width);
    header->addWidget(value, width > 0 ? 0 : 1);
    header->addSpacing(12);
  }

  // The grid.
  model_ = new TGridModel(this);
  // The column set depends on the market and the money decimals, and is fixed once here.
  model_->SetColumns(PartsListColumns(data_.HomeMarket(), MoneyDecimals()));
  model_->SetSource(rows_.get());
  wPartsList = new TGridView(this);
  wPartsList->setObjectName(QStringLiteral("wPartsList"));
  wPartsList->SetGridModel(model_);
  wPartsList->SetRowHeight(38);
  QFont bold = wPartsList->horizontalHeader()->font();
  bold.setBold(true);
  wPartsList->horizontalHeader()->setFont(bold);
  wPartsList->horizontalHeader()->setFixedHeight(52);
  wPartsList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Only the S/S and Information columns react to their cell buttons. The row number is passed on
  // as the line position, which both handlers check against Count().
  connect(wPartsList, &TGridView::CellButtonClicked, this, [this](int row, int column) {
    if (column == kColSS) OpenSSHistory(row);
    if (column == kColInfo) OpenPartsInfo(row);
  });

  // Footer: the totals and the buttons.
  wPriceTTL = label("wPriceTTL");
  wPriceTTL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont totals = wPriceTTL->font();
  totals.setBold(true);
  wPriceTTL->setFont(totals);
  const auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(100);
    return b;
  };
  ClearBtn = button("ClearBtn");
  DelBtn = button("DelBtn");
  AddBtn = button("AddBtn");
  AllSelBtn = button("AllSelBtn");
  SaveJobBtn = button("SaveJobBtn");
  PrintBtn = button("PrintBtn");
  RenkeiBtn = button("RenkeiBtn");
  Renkei2Btn = button("Renkei2Btn");
  HelpBtn = button("HelpBtn");
  TopBtn = button("TopBtn");
  CloseBtn = button("CloseBtn");
  // Enter is also routed to this button by keyPressEvent.
  CloseBtn->setDefault(true);
  BuildHandoverControls();
  // Visibility is decided once, from what the router offers when the screen is built.
  SaveJobBtn->setVisible(router_.Offers(TScreenRouter::TFeature::Jobs));
  PrintBtn->setVisible(router_.Offers(TScreenRouter::TFeature::Estimates));
  PrintBtn->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ClearBtn, DelBtn, AddBtn, AllSelBtn, SaveJobBtn, PrintBtn, RenkeiBtn, Renkei2Btn})
    buttons->addWidget(b);
  buttons->addStretch();
  for (QPushButton* b : {HelpBtn, TopBtn, CloseBtn}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(wPartsList, 1);
  layout->addWidget(wPriceTTL);
  layout->addLayout(buttons);

  connect(ClearBtn, &QPushButton::clicked, this, &TFormPartsList::ClearLines);
  connect(DelBtn, &QPushButton::clicked, this, &TFormPartsList::DeleteChecked);
  connect(AddBtn, &QPushButton::clicked, this, &TFormPartsList::AddParts);
  connect(AllSelBtn, &QPushButton::clicked, this, &TFormPartsList::SelectAll);
  // The header is read again after the save-job dialog, so a job number, date or remark set there
  // shows at once.
  connect(SaveJobBtn, &QPushButton::clicked, this, [this] {
    router_.ShowSaveJob();
    ShowHeader();
  });
  connect(PrintBtn, &QPushButton::clicked, this, &TFormPartsList::PrintEstimate);
  connect(CloseBtn, &QPushButton::clicked, this, &TFormPartsList::CloseList);
  connect(TopBtn, &QPushButton::clicked, this, &TFormPartsList::GoTop);
  connect(HelpBtn, &QPushButton::clicked, this,
          [this] { ShowHelpTopic("Vantra", top_.Env().Language1, "data\\00000011.htm"); });

  // Until the destructor removes it, every line change goes through LineChanged. The enum is
  // passed as int and cast back there.
  data_.SetObserver([this](TLineChange change, int position) { LineChanged(static_cast<int>(change), position); });
  RetranslateUi();
  // Reset(true), as in Refresh, starts the grid with every line unticked.
  rows_->Reset(true);
  model_->Reload();
}

TFormSSHistory* TFormPartsList::SSHistory() const { return history_; }

TFormPartsList::~TFormPartsList() {
  // The observer is removed first, so the data never calls back into a screen that is being
  // destroyed. history_ is a QPointer, so deleting it is harmless when it is already gone.
  data_.SetObserver(nullptr);
  delete history_;
}

void TFormPartsList::RetranslateUi() {
  // Nine captions, one per column. The leading newline puts the one-line captions on the second
  // line of the 52-pixel header, in line with the two-line ones.
  model_->SetHeaders({tr("D-Code/Part Name\nPart No"), tr("\nOrd Qty"), tr("Price\nCategory"), tr("Direct\nShipment"),
                      tr("\nS/S"), tr("\nInformation"), tr("\nUnit Price"), tr("\nPrice"), tr("\n Notes")});
  rows_->SetPriceCaption(tr("Unit Price"));
  jobIdLabel_->setText(tr("Job ID :"));
  dateLabel_->setText(tr("Date :"));
  vinLabel_->setText(tr("VIN :"));
  remarkLabel_->setText(tr("Remark :"));
  ClearBtn->setText(tr("Clear"));
  DelBtn->setText(tr("Delete"));
  AddBtn->setText(tr("Add"));
  AllSelBtn->setText(tr("Select all"));
  SaveJobBtn->setText(tr("Save Job"));
  PrintBtn->setToolTip(tr("Print"));
  // Text is set only when the theme offers no print icon; otherwise the button shows just the
  // icon, with the tooltip.
  if (PrintBtn->icon().isNull()) PrintBtn->setText(tr("Print"));
  RetranslateHandover();
  HelpBtn->setText(tr("&Help"));
  TopBtn->setText(tr("&Top"));
  CloseBtn->setText(tr("&Close"));
  setWindowTitle(tr("Parts List ") + Q(top_.Display().Caption()));
  // The totals line is rebuilt so its captions appear in the new language.
  ShowTotals();
}

void TFormPartsList::LineChanged(int change, int position) {
  switch (static_cast<TLineChange>(change)) {
    // The Before notifications need no work. Inserted and Removed first move the adapter's rows
    // and then reload, Refilled redraws only that line's row, and TotalsChanged touches only the
    // footer.
    case TLineChange::BeforeInsert:
    case TLineChange::BeforeRemove:
      break;
    case TLineChange::Inserted:
      rows_->LineInserted(position);
      model_->Reload();
      break;
    case TLineChange::Removed:
      rows_->LineRemoved(position);
      model_->Reload();
      break;
    case TLineChange::Refilled:
      model_->RowsChanged(position, position);
      break;
    case TLineChange::Reset:
      rows_->Reset(false);
      model_->Reload();
      break;
    case TLineChange::TotalsChanged:
      ShowTotals();
      break;
  }
}

void TFormPartsList::Refresh() {
  // The screen is pushed before anything that can fail, so LeaveScreen still finds it on top after
  // an error below.
  top_.NavStack().Push(TScreenKind::PartsList, true);
  try {
    if (!typeNamesLoaded_) {
      data_.LoadSSTypeNames();
      // The flag is set only after the load succeeds, so a load that throws is tried again at the
      // next Refresh.
      typeNamesLoaded_ = true;
    }
    if (data_.SupersessionDataOn()) data_.RefreshSSTypes();
  } catch (const std::exception& e) {
    ShowError(e);
  }
  // The grid is reset after the supersession types are read again, so the rows show the new types.
  rows_->Reset(true);
  model_->Reload();
  // The note is cleared each time and stays empty outside Japan. There the tax settings are loaded
  // instead; a failure is reported, and the totals are still shown with what is loaded.
  note_.clear();
  if (data_.Japan()) {
    note_ = data_.PriceDateNote();
  } else {
    try {
      data_.LoadTaxSettings();
    } catch (const std::exception& e) {
      ShowError(e);
    }
  }
  ShowTotals();
  Activate();
}

void TFormPartsList::Activate() {
  setWindowTitle(tr("Parts List ") + Q(top_.Display().Caption()));
  VinText->setText(Q(top_.Display().VinText(top_.Vehicle().Job().Vin)));
  ShowHeader();
}

void TFormPartsList::ShowHeader() {
  const TCurrentJob& job = data_.CurrentJob();
  JobIdText->setText(Q(job.JobNo));
  // UpdateDate is read as an ISO date. An empty or invalid value leaves the date blank instead of
  // showing garbage.
  const QDate date = QDate::fromString(Q(job.UpdateDate), Qt::ISODate);
  DateText->setText(date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString());
  RemarkText->setText(Q(job.Remark));
}

bool TFormPartsList::RunPrintDialog(QPrinter& printer) {
  return QPrintDialog(&printer, this).exec() == QDialog::Accepted;
}

void TFormPartsList::PrintEstimate() {
  std::unique_ptr<TEstimateReport> report;
  try {
    // In the home market the job is saved first, when jobs are offered, so the estimate header is
    // built from the job just saved. Building either report may throw; printing is then abandoned
    // after the message.
    if (data_.HomeMarket()) {
      if (router_.Offers(TScreenRouter::TFeature::Jobs)) {
        router_.ShowSaveJob();
        ShowHeader();
      }
      report = std::make_unique<TRepEstimate>(EstimateHeaderOf(top_, data_), data_.Lines(), note_);
    } else {
      report = std::make_unique<TRepEstimate2>(EstimateHeaderOf(top_, data_), data_.Lines(), data_.TaxSettings());
    }
  } catch (const std::exception& e) {
    ShowError(e);
    return;
  }
  UseReportPaper(*report, top_.Env());
  // The print dialog is reached through the virtual RunPrintDialog, so a subclass can replace it.
  PrintReport(this, *report, CurrentPrinter(), [this](QPrinter& printer) { return RunPrintDialog(printer); });
}

void TFormPartsList::ShowTotals() {
  try {
    // ComputeTotals may throw; the label is then cleared so that stale totals do not stay on
    // screen.
    const TTotals t = data_.ComputeTotals();
    // Japan shows the price-date note with the subtotal; every other market shows both taxes and
    // the total.
    if (data_.Japan())
      wPriceTTL->setText(tr("%1    Total : %2").arg(Q(note_), MoneyQ(t.Subtotal)));
    else
      wPriceTTL->setText(tr("Tax1 : %1  Tax2 : %2  Total : %3").arg(MoneyQ(t.Tax1), MoneyQ(t.Tax2), MoneyQ(t.Total)));
  } catch (const std::exception& e) {
    wPriceTTL->clear();
    ShowError(e);
  }
}

void TFormPartsList::ClearLines() {
  if (ShowTranslated(MsgKind::Question, MsgButtons::YesNo, kContext,
                     QT_TRANSLATE_NOOP("TFormPartsList", "All parts will be deleted.\nOK?")) != MsgResult::Yes)
    return;
  // ShowTotals is called here even though the data also reports its changes to LineChanged.
  data_.ClearLines();
  ShowTotals();
}

void TFormPartsList::DeleteChecked() {
  const std::vector<int> ticked = rows_->TickedRows();
  if (ticked.empty()) {
    InformTranslated(kContext, QT_TRANSLATE_NOOP("TFormPartsList", "Please select part"));
    return;
  }
  for (auto it = ticked.rbegin(); it != ticked.rend(); ++it) data_.RemoveLine(*it);
  ShowTotals();
}

bool TFormPartsList::AddParts() {
  // The dialog adds the line to the data itself. Only an accepted dialog refreshes the totals and
  // returns true.
  TFormPartsAdd dialog(data_, data_.HomeMarket(), this);
  if (dialog.exec() != QDialog::Accepted) return false;
  ShowTotals();
  return true;
}

void TFormPartsList::SelectAll() {
  // Every row is redrawn, because every tick box changes.
  rows_->TickAll();
  model_->RowsChanged(0, data_.Count() - 1);
}

bool TFormPartsList::IsTicked(int position) const { return rows_->Ticked(position); }

void TFormPartsList::CloseList() {
  if (ShowTranslated(
          MsgKind::Question, MsgButtons::YesNo, kContext,
          QT_TRANSLATE_NOOP("TFormPartsList", "All contents since saving the last Job will be discarded.\nOK?")) !=
      MsgResult::Yes)
    return;
  // Runs only after Yes: it drops the contents that the question says will be discarded.
  data_.DropUnkeptLines();
  ShowTotals();
  // The screen pops itself first; the rest of the stack then decides where to go. An empty stack
  // leads to the top screen, a multiple D-code search anywhere on it leads back there, and
  // otherwise the illustration screen is shown.
  LeaveScreen();
  TNavStack& stack = top_.NavStack();
  if (stack.Empty()) {
    router_.ShowTop();
  } else {
    // The multiple D-code search when it is open, else the illustration screen.
    const std::vector<TScreenKind>& items = stack.Items();
    const bool dcodeSearch = std::find(items.begin(), items.end(), TScreenKind::DCodeSelect) != items.end();
    router_.ShowScreen(dcodeSearch ? TScreenKind::DCodeSelect : TScreenKind::ImageText);
  }
  // The parts information window is closed last, after the next screen has been asked for.
  TFormPartsInfo::CloseCurrent();
}

// Unlike Close, there is no question, and the parts information window is closed before any
// routing.
void TFormPartsList::GoTop() {
  LeaveScreen();
  TNavStack& stack = top_.NavStack();
  TFormPartsInfo::CloseCurrent();
  if (stack.Empty()) {
    router_.ShowTop();
    return;
  }
  const std::vector<TScreenKind>& items = stack.Items();
  if (std::find(items.begin(), items.end(), TScreenKind::DCodeSelect) == items.end()) {
    // The illustration screen's own "Top": it hands over its selections, keeps every line and
    // closes its tables.
    router_.ImageTextTop();
    return;
  }
  // Leaving the browsing screens through "Top" keeps every line of the list.
  data_.KeepAllLines();
  // The stack is cleared because going back to the top screen abandons every browsing screen.
  stack.Clear();
  router_.ShowTop();
}

// Pops this screen from the navigation stack.
void TFormPartsList::LeaveScreen() {
  TNavStack& stack = top_.NavStack();
  // The stack is popped only when this screen is on top; a stack with another screen above it is
  // left alone.
  if (stack.Top() == TScreenKind::PartsList) stack.Pop();
}

void TFormPartsList::OpenSSHistory(int position) {
  // Out-of-range positions are ignored, and so are lines without an active supersession type.
  if (position < 0 || position >= data_.Count()) return;
  const TPartsRec& line = data_.Lines()[static_cast<std::size_t>(position)];
  if (!TDataPartsList::IsActiveType(line.SSType, line.NoSS)) return;
  // history_ is a QPointer: it is null when the window is already gone, and it still holds a
  // window that a Cancel kept.
  delete history_;  // one closed another way before
  auto* history = new TFormSSHistory(data_, this);
  history->setWindowModality(Qt::WindowModal);  // the parts information window stays usable
  history_ = history;
  // When SetLine throws, the new window is freed, which also clears history_, and the history is
  // not shown.
  try {
    history->SetLine(position);
  } catch (const std::exception& e) {
    delete history;
    ShowError(e);
    return;
  }
  const int result = history->exec();
  // Yes or No ends the history and frees it. Any other result keeps it in history_ so
  // ReopenSSHistory can show it again.
  if (result == TFormSSHistory::Yes || result == TFormSSHistory::No) delete history_;
}

bool TFormPartsList::ReopenSSHistory() {
  if (!history_) return false;
  // The result is handled as in OpenSSHistory. The method returns true even when the window is
  // kept once more.
  const int result = history_->exec();
  if (result == TFormSSHistory::Yes || result == TFormSSHistory::No) delete history_;
  return true;
}

void TFormPartsList::OpenPartsInfo(int position) {
  if (position < 0 || position >= data_.Count()) return;
  const TPartsRec& l = data_.Lines()[static_cast<std::size_t>(position)];
  // The item carries the line's display forms for the labels and the raw fields for the bulletin
  // and memo windows. SSMemo uses the same active-type test as OpenSSHistory.
  TPartsInfoItem item;
  item.Section = l.SecNo;
  item.DcodeText = DCodeDisplay(l.Dcode);
  item.PartNoText = PartNumberDisplay(l.PartsNo);
  item.PartNo = l.PartsNo;
  item.PartsBltn = l.PartsBltn;
  item.SvcBltn = l.SvcBltn;
  item.MemoFlag = l.MemoFlag;
  item.SSMemo = TDataPartsList::IsActiveType(l.SSType, l.NoSS);
  item.Quantity = l.Qty;
  item.QtyKey = l.QtyKey;
  // The screen's top-left corner is used only if the window has to be created.
  TFormPartsInfo::ShowFor(item, mapToGlobal(QPoint(0, 0)));
}

void TFormPartsList::showEvent(QShowEvent* event) {
  Retranslating<QWidget>::showEvent(event);
  // The hook makes Activate run again each time the MDI window is activated; the direct call
  // covers this show.
  HookMdiActivation(this, [this] { Activate(); });
  Activate();
}

// Enter answers the default button "&Close" (the grid's editors take their own Enter first).
void TFormPartsList::keyPressEvent(QKeyEvent* event) {
  // Return and Enter both go to Close, which still asks before leaving. All other keys go to the
  // base class.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    CloseBtn->click();
    event->accept();
    return;
  }
  Retranslating<QWidget>::keyPressEvent(event);
}

}  // namespace tarvo
