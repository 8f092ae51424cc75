/*
 * Builds and drives the D-code selection screen: a header of vehicle fields, a grid over
 * TDCodeSelRows through a TGridModel, and the AIC, Parts List and Back buttons. Fill points the
 * screen at a search data module's result list, and Close forgets it again; PartsList checks
 * search_ and does nothing outside that span. The order-quantity column uses TDCodeQtyDelegate,
 * which remembers its open editor. Before acting, each action calls CloseQtyEditor, so a quantity
 * still being typed is written into the rows before they are read. The illustration, parts list,
 * AIC window and entry screen are reached only through the router.
 */
#include "viewer/search/tformdcodesel.h"

#include "common/appenv.h"
#include "common/grid/griddelegate.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/messages.h"
#include "platform/prompter.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/search/dcodemessages.h"
#include "viewer/search/dcodepartsline.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvo {

// The order-quantity editor of column 7: the grid's digits editor, remembered so that it can be
// written back and closed before the screen acts.
class TDCodeQtyDelegate final : public TGridDelegate {
public:
  // closeEditor is also emitted when the editor is closed some other way, for example by Escape or
  // by losing focus. Forgetting the pointer then keeps Finish from committing an editor that is
  // already closed.
  explicit TDCodeQtyDelegate(QObject* parent) : TGridDelegate(parent) {
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
      if (editor == editor_) editor_ = nullptr;
    });
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = TGridDelegate::createEditor(parent, option, index);
    // Each editor made for this column is remembered. qobject_cast gives null when the base
    // delegate returns something other than a QLineEdit, and Finish then has nothing to do.
    editor_ = qobject_cast<QLineEdit*>(editor);
    return editor;
  }
  // Real lines get a frame around their order quantity.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TGridDelegate::paint(painter, option, index);
    if (!index.flags().testFlag(Qt::ItemIsEditable)) return;
    // The frame is a top line and a left line in the palette's dark colour. The painter state is
    // saved and restored so this pen does not carry over into later cells.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->drawLine(option.rect.topLeft(), option.rect.topRight());
    painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
    painter->restore();
  }
  // editor_ is cleared before the signals are emitted, because emitting closeEditor also runs the
  // constructor's handler and lets the view close the editor. A hidden editor is left alone, since
  // nothing is open to commit.
  void Finish() {
    QLineEdit* editor = editor_;
    editor_ = nullptr;
    if (!editor || !editor->isVisible()) return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

private:
  // QPointer turns null when the editor is deleted, so Finish never works on a destroyed editor.
  // It is mutable because createEditor is const.
  mutable QPointer<QLineEdit> editor_;
};

namespace {

// Runs a step that reads tables; a failure is shown and stops the step.
template <class F>
bool Guarded(F&& step) {
  // Only std::exception and its subclasses are caught. The message is shown with an empty caption
  // and the what() text. The return value tells the caller whether the step ran to its end.
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return false;
  }
}

void HideScreen(QWidget* screen) {
  // The frame of an MDI sub-window is hidden, not just the widget inside it. A screen with any
  // other parent hides itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
    sub->hide();
  } else {
    screen->hide();
  }
}

}  // namespace

TFormDCodeSel::TFormDCodeSel(TDataTop& top, TDataPartsList& partsList, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent),
      top_(top),
      partsList_(partsList),
      router_(router),
      rows_([this](int row, bool ticked) { RowTicked(row, ticked); }) {
  setObjectName(QStringLiteral("FormDCodeSel"));
  header_ = BuildDCodeHeader(this, top_.Env().VinFieldMode);
  wVDS = header_.Vds;
  wVIS3 = header_.Vis3;
  wCategory = header_.Category;
  wCarName = header_.CarName;

  model_ = new TGridModel(this);
  DCodeGrid = new TGridView(this);
  DCodeGrid->setObjectName(QStringLiteral("DCodeGrid"));
  DCodeGrid->SetGridModel(model_);
  DCodeGrid->SetRowHeight(21);
  DCodeGrid->horizontalHeader()->setFixedHeight(40);
  // The delegate is a child of the grid and serves only the order-quantity column.
  qtyDelegate_ = new TDCodeQtyDelegate(DCodeGrid);
  DCodeGrid->setItemDelegateForColumn(DCodeSelCol::OrderQty, qtyDelegate_);

  AICBtn = new QPushButton(this);
  AICBtn->setObjectName(QStringLiteral("AICBtn"));
  ListBtn = new QPushButton(this);
  ListBtn->setObjectName(QStringLiteral("ListBtn"));
  BackBtn = new QPushButton(this);
  BackBtn->setObjectName(QStringLiteral("BackBtn"));
  // No button becomes the default button when it takes focus, and each is at least 100 pixels
  // wide.
  for (QPushButton* b : {AICBtn, ListBtn, BackBtn}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
  }

  connect(AICBtn, &QPushButton::clicked, this, &TFormDCodeSel::AIC);
  connect(ListBtn, &QPushButton::clicked, this, &TFormDCodeSel::PartsList);
  connect(BackBtn, &QPushButton::clicked, this, &TFormDCodeSel::Back);
  // Resizes of the viewport reach eventFilter, which refits the section-name column.
  DCodeGrid->viewport()->installEventFilter(this);
  // After the grid applied its column widths on a new fill.
  connect(model_, &QAbstractItemModel::modelReset, this, &TFormDCodeSel::FitSectionNames);
  connect(DCodeGrid, &TGridView::CellButtonClicked, this, [this](int row, int column) {
    // Only the illustration column's button opens an illustration; buttons in other columns are
    // ignored here.
    if (column == DCodeSelCol::Illust) OpenIllustration(row);
  });
  connect(DCodeGrid, &TGridView::CellClicked, this, [this](int row, int column) {
    // A click anywhere from the position column to the part-number column toggles the tick, so the
    // tick box itself need not be hit.
    if (column >= DCodeSelCol::Position && column <= DCodeSelCol::PartNo) ToggleRow(row);
  });

  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("Caption"));
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  title->setFont(bold);
  // The caption label follows the window title, so RetranslateUi only has to set the title.
  connect(this, &QWidget::windowTitleChanged, title, &QLabel::setText);

  // "Ba&ck" at the right edge, "Parts &List" left of it.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AICBtn);
  buttons->addStretch();
  buttons->addWidget(ListBtn);
  buttons->addSpacing(10);
  buttons->addWidget(BackBtn);
  buttons->setContentsMargins(0, 0, 10, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(header_.Panel);
  layout->addWidget(DCodeGrid, 1);
  layout->addLayout(buttons);

  RetranslateUi();
}

TFormDCodeSel::~TFormDCodeSel() = default;

// Runs from the constructor and again on each language change. The first run, while the model has
// no columns yet, builds the columns with widths, alignments and the quantity editor. Later runs
// only swap the header texts and redraw the rows.
void TFormDCodeSel::RetranslateUi() {
  setWindowTitle(tr("D-Code selection"));
  header_.VinLabel->setText(tr("Vehicle No (VIN)"));
  header_.CategoryLabel->setText(tr("Model/Category"));
  header_.CarNameLabel->setText(tr("Model Name"));
  AICBtn->setText(tr("&AIC"));
  ListBtn->setText(tr("Parts &List"));
  BackBtn->setText(tr("Ba&ck"));
  rows_.IllustCaption = tr("Illust.");
  // This text is taken from the shared D-code message context, not from this class's own
  // translation context.
  rows_.NotFoundText = QCoreApplication::translate(dcodemsg::kSelectionContext, dcodemsg::kNotFound);

  const QStringList headers = {tr("Check Ill"),  QString(),         QString(),         tr("D-Code"),
                               tr("Part Name"),  tr("Part Number"), tr("Qty"),         tr("Ord Qty"),
                               tr("Section No"), tr("Div."),        tr("Section Name")};
  if (model_->columnCount() == DCodeSelCol::Count) {
    model_->SetHeaders(headers);
    // Existing rows are redrawn so their cells pick up the caption and not-found texts just set on
    // rows_.
    if (model_->Rows() > 0) model_->RowsChanged(0, model_->Rows() - 1);
    return;
  }
  constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
  constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
  constexpr Qt::Alignment kCentre = Qt::AlignCenter;
  const int widths[DCodeSelCol::Count] = {76, 24, 30, 72, 226, 148, 48, 44, 72, 56, 226};
  // No header is clipped: a column is at least as wide as its header's text in this language.
  const QHeaderView* header = DCodeGrid->horizontalHeader();
  // The margin allowance is twice the style's header margin plus 4 pixels. For example, with a
  // margin of 4 and a translated header 90 pixels wide, a 72-pixel column grows to max(72, 90 +
  // 12) = 102.
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
  std::vector<TGridColumn> columns;
  for (int c = 0; c < DCodeSelCol::Count; ++c) {
    const int width = std::max(widths[c], header->fontMetrics().horizontalAdvance(headers[c]) + margins);
    TGridColumn col{.header = headers[c], .width = width, .headerAlign = kCentre};
    // Columns up to the tick column are centred. Position, quantity and order quantity are
    // right-aligned as numbers, and the rest are left-aligned.
    col.align = c <= DCodeSelCol::Tick                                                                ? kCentre
                : (c == DCodeSelCol::Position || c == DCodeSelCol::Qty || c == DCodeSelCol::OrderQty) ? kRight
                                                                                                      : kLeft;
    // Only the order quantity can be edited, and only with at most two digits.
    if (c == DCodeSelCol::OrderQty) {
      col.edit = TGridEdit::Digits;
      col.maxLength = 2;
    }
    columns.push_back(col);
  }
  model_->SetColumns(std::move(columns));
}

// The grid's visible width changes with the screen and with its scroll bar.
bool TFormDCodeSel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DCodeGrid->viewport() && event->type() == QEvent::Resize) FitSectionNames();
  // The event is not consumed; it still passes on to the base filter.
  return Retranslating<QWidget>::eventFilter(watched, event);
}

// Sums the widths of the visible columns before the last one. The last column gets what is left of
// the viewport, but never less than its configured width. With the default widths and no columns
// hidden, the others sum to 796. A 1100-pixel viewport then gives the section names max(226, 304)
// = 304, and a 900-pixel one leaves them at 226.
void TFormDCodeSel::FitSectionNames() {
  const int last = DCodeSelCol::Count - 1;
  // Before the first RetranslateUi has set the columns, there is nothing to fit.
  if (model_->columnCount() != DCodeSelCol::Count) return;
  int others = 0;
  for (int c = 0; c < last; ++c)
    if (!DCodeGrid->isColumnHidden(c)) others += DCodeGrid->columnWidth(c);
  const int room = DCodeGrid->viewport()->width() - others;
  DCodeGrid->setColumnWidth(last, std::max(model_->Columns()[static_cast<std::size_t>(last)].width, room));
}

void TFormDCodeSel::FillHeader() { FillDCodeHeader(header_, top_); }

void TFormDCodeSel::Fill(TDataDCode& search) {
  // The open editor is committed to the old rows before they are replaced.
  CloseQtyEditor();
  search_ = &search;
  // lastRow_ is reset because TakeBackSelection matches against the run of the last illustration,
  // and that run belongs to the old list.
  lastRow_ = -1;
  FillHeader();
  rows_.Fill(&search.Results(), top_.Connections().HomeMarket());
  model_->SetSource(&rows_);
  // The first row is selected only when the list has any rows.
  if (model_->Rows() > 0) DCodeGrid->SelectRow(0);
  DCodeGrid->setFocus();
}

// The navigation stack is popped only while this screen is its top, so a second Close leaves other
// entries alone. The grid is pointed at the emptied rows before search_ is dropped; then the
// router is told and the window hidden.
void TFormDCodeSel::Close() {
  CloseQtyEditor();
  TNavStack& stack = top_.NavStack();
  if (stack.Top() == TScreenKind::DCodeSelect) stack.Pop();
  rows_.Clear();
  model_->SetSource(&rows_);
  search_ = nullptr;
  lastRow_ = -1;
  router_.DCodeSelectionClosed();
  HideScreen(this);
}

void TFormDCodeSel::CloseQtyEditor() { qtyDelegate_->Finish(); }

void TFormDCodeSel::Redraw(int row) {
  // Rows out of range are ignored, including the -1 that a failed take-back gives.
  if (row >= 0 && row < model_->Rows()) model_->RowsChanged(row, row);
}

void TFormDCodeSel::ToggleRow(int row) {
  // Rows outside the list and not-found lines cannot be ticked. The tick is flipped through the
  // model so the view sees the change.
  if (row < 0 || row >= rows_.RowCount() || rows_.Line(row).NotFound) return;
  model_->SetTicked(row, !rows_.IsTicked(row));
}

void TFormDCodeSel::RowTicked(int row, bool ticked) {
  // Unticking does nothing.
  if (!ticked) return;
  // The proposed quantity is there; the editor opens on it once the click is over.
  QTimer::singleShot(0, this, [this, row] {
    // By the time the timer runs, the list may have been refilled or the row unticked again, so
    // both are checked before the editor opens.
    if (row < model_->Rows() && rows_.IsTicked(row)) DCodeGrid->EditCell(row, DCodeSelCol::OrderQty);
  });
}

void TFormDCodeSel::OpenIllustration(int row) {
  if (row < 0 || row >= rows_.RowCount() || rows_.Line(row).NotFound) return;
  CloseQtyEditor();
  // The request covers the whole run of the row, from RunStart up to but not including RunEnd.
  // lastRow_ remembers the run's first row for TakeBackSelection. For example, if rows 4 to 6 form
  // a run and row 5's button is pressed, lastRow_ becomes 4 and rows 4, 5 and 6 are sent.
  const int start = rows_.RunStart(row);
  lastRow_ = start;
  const TSrchListRec& first = rows_.Line(start);
  TDCodeIllustration request;
  // Section and illustration are taken from the run's first line.
  request.Section = first.SectionNo;
  request.Illust = first.IllustNo;
  for (int r = start, end = rows_.RunEnd(start); r < end; ++r) {
    const TSrchListRec& line = rows_.Line(r);
    // A D-code that appears on several lines is listed once, in order of first appearance, while
    // each line still becomes its own preselected part.
    if (std::find(request.Dcodes.begin(), request.Dcodes.end(), line.Dcode) == request.Dcodes.end())
      request.Dcodes.push_back(line.Dcode);
    // QString::toInt gives 0 for empty or non-numeric text, which is the "none given" value of the
    // preselection.
    request.Parts.push_back({.Dcode = line.Dcode,
                             .Number = line.Number,
                             .QtyKey = line.QtyKey,
                             .Qty = line.Qty,
                             .Ticked = rows_.IsTicked(r),
                             .OrderQty = rows_.OrderQty(r).toInt()});
  }
  router_.ShowDCodeIllustration(request);
}

bool TFormDCodeSel::TakeBackSelection(const std::string& number, const std::string& secondNumber, bool ticked,
                                      int orderQty, int qty, const std::string& qtyKey) {
  // rows_ looks for the line in the run that starts at lastRow_. It returns that line's row, or a
  // negative value when none matched.
  const int row = rows_.TakeBack(lastRow_, number, secondNumber, ticked, orderQty, qty, qtyKey);
  Redraw(row);
  return row >= 0;
}

void TFormDCodeSel::PartsList() {
  // The editor is committed first so that a quantity still being typed counts in the check below.
  CloseQtyEditor();
  // Before Fill or after Close there is no search, and so nothing to list.
  if (!search_) return;
  // Every quantity is checked before anything is appended, so that a second try after typing
  // the missing quantity does not list the first lines twice.
  const int missing = rows_.FirstTickedWithoutQty();
  if (missing >= 0) {
    InformTranslated(dcodemsg::kSelectionContext, dcodemsg::kNoQuantity);
    DCodeGrid->SelectRow(missing);
    DCodeGrid->EditCell(missing, DCodeSelCol::OrderQty);
    return;
  }
  std::vector<TPartsRec> lines;
  // All lines are built before any is appended. If building one throws, the message is shown and
  // nothing reaches the parts list.
  const bool built = Guarded([&] {
    for (int r : rows_.TickedRows())
      lines.push_back(DCodePartsLine(rows_.Line(r), rows_.OrderQty(r).toInt(), *search_));
  });
  if (!built) return;
  std::vector<int> positions;
  // AppendLine returns each line's position, and pricing works on these positions. A pricing
  // failure is shown, but the parts list screen still opens.
  for (TPartsRec& line : lines) positions.push_back(partsList_.AppendLine(std::move(line)));
  Guarded([&] { partsList_.PriceLines(positions); });
  router_.ShowPartsList();
}

void TFormDCodeSel::AIC() {
  CloseQtyEditor();
  // The AIC window needs the job's VIN; without one, an information message is shown instead.
  if (top_.Vehicle().Job().Vin.empty()) {
    ShowMessage(MsgKind::Info, "", tr("Please specify VIN").toStdString());
    return;
  }
  router_.ShowAicWindow();
}

void TFormDCodeSel::Back() {
  CloseQtyEditor();
  // The router goes back to the entry screen before Close pops this screen off the stack and
  // empties the grid.
  router_.ReturnToDCodeEntry();
  Close();
}

}  // namespace tarvo
