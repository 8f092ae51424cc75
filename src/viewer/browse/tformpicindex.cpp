/*
 * Runs the pictorial index screen. It has a page combo with Prev/Next, one checkable button per
 * picture of the shown page, an image view with clickable callouts, and a section tick grid backed
 * by TDataPicIndex through TPicIdxRowsSource. OpenIndex and the Pictorial Index button append the
 * pages the data module reports as chosen. Showing a page calls data_.ShowPage, rebuilds the
 * picture buttons, reloads the grid and shows a default picture with its callouts. Callout clicks
 * and grid ticks go through the data module, after which rows, hatches and OK are refreshed. The
 * splitter position is kept as a ratio that is saved on destruction.
 */
#include "viewer/browse/tformpicindex.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/imageview/imageview.h"
#include "platform/prompter.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/displayformat.h"
#include "common/appenv.h"
#include "viewer/core/navigation.h"
#include "platform/qtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace tarvo {

// The section list's rows as the grid shows them: tick box and section number, figure number,
// names. A tick goes through the data module, which may refuse it (an opened entry).
class TPicIdxRowsSource final : public TGridSource {
public:
  explicit TPicIdxRowsSource(TDataPicIndex& data) : data_(data) {}
  // Counts and cells are read live from data_.Rows(), so a Reload after the data changes is all
  // the grid needs.
  int RowCount() const override { return static_cast<int>(data_.Rows().size()); }
  TGridCell Cell(int row, int column) const override {
    const TPicIdxRow& r = data_.Rows()[static_cast<std::size_t>(row)];
    TGridCell cell;
    switch (column) {
      // Only column 0 carries the tick. Column 1 and every later column are plain text.
      case 0:
        cell.text = QString::fromStdString(r.Section);
        cell.tick = r.Ticked;
        break;
      case 1:
        cell.text = QString::fromStdString(r.Illust);
        break;
      default:
        cell.text = QString::fromStdString(r.Names);
        break;
    }
    return cell;
  }
  // The data module's answer is passed back unchanged, and false means it refused the tick.
  bool SetTicked(int row, bool ticked) override { return data_.SetTicked(row, ticked); }

private:
  TDataPicIndex& data_;
};

namespace {

// kHatch fills callouts marked highlighted, and kFrame outlines the callout of the selected row's
// group.
const QColor kHatch(0, 255, 255);  // aqua
const QColor kFrame(255, 255, 0);  // yellow

}  // namespace

// Runs work and turns any std::exception into an error message. The false result lets callers skip
// their remaining steps; exceptions not derived from std::exception pass through.
template <class F>
bool TFormPicIndex::Guarded(F&& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return false;
  }
}

TFormPicIndex::TFormPicIndex(TDataTop& top, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent),
      top_(top),
      router_(router),
      data_(top),
      source_(std::make_unique<TPicIdxRowsSource>(data_)),
      ratio_(top.Env().PicIdxRatio) {
  setObjectName(QStringLiteral("FormPicIndex"));
  BuildControls();
  RetranslateUi();
  UpdateOk();
}

TFormPicIndex::~TFormPicIndex() {
  if (ratio_ >= 0) top_.Env().SavePicIdxRatio(ratio_);
  // model_ is a Qt child deleted only in the base destructor, after source_ has been destroyed, so
  // it is detached from the rows source here first.
  model_->SetSource(nullptr);
}

void TFormPicIndex::BuildControls() {
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("Caption"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  // The caption label mirrors the window title, which stays empty until PrepareIndex sets it.
  connect(this, &QWidget::windowTitleChanged, title, &QLabel::setText);

  // Tool bar: page selector, Prev/Next, the picture buttons, the page list.
  SelectCmb = new QComboBox(this);
  SelectCmb->setObjectName(QStringLiteral("SelectCmb"));
  SelectCmb->setMinimumWidth(120);
  SelectCmb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // activated fires only on a user choice. Code that calls setCurrentIndex calls ShowPage itself.
  connect(SelectCmb, &QComboBox::activated, this, [this] { ShowPage(); });
  PrevBtn = new QPushButton(this);
  PrevBtn->setObjectName(QStringLiteral("PrevBtn"));
  NextBtn = new QPushButton(this);
  NextBtn->setObjectName(QStringLiteral("NextBtn"));
  connect(PrevBtn, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { Step(1); });
  pictureGroup_ = new QButtonGroup(this);
  // One picture button is pressed at a time, and each button's id is its picture index in the
  // shown page.
  pictureGroup_->setExclusive(true);
  connect(pictureGroup_, &QButtonGroup::idClicked, this, [this](int id) { ShowPicture(id); });
  PicIdxBtn = new QPushButton(this);
  PicIdxBtn->setObjectName(QStringLiteral("PicIdxBtn"));
  connect(PicIdxBtn, &QPushButton::clicked, this, &TFormPicIndex::IndexButtonClicked);
  auto* topBar = new QHBoxLayout;
  topBar->setSpacing(1);
  topBar->addWidget(SelectCmb, 1);
  topBar->addSpacing(4);
  topBar->addWidget(PrevBtn);
  topBar->addWidget(NextBtn);
  topBar->addSpacing(10);
  pictureBar_ = new QHBoxLayout;
  pictureBar_->setSpacing(1);
  topBar->addLayout(pictureBar_);
  topBar->addStretch();
  topBar->addWidget(PicIdxBtn);

  PicImg = new TImageView(this);
  PicImg->setObjectName(QStringLiteral("PicIdxImg"));
  PicImg->SetRubberBandEnabled(false);
  connect(PicImg, &TImageView::PictureClicked, this, [this](QPoint, QPoint at) { PictureClicked(at, false); });
  connect(PicImg, &TImageView::PictureDoubleClicked, this, [this](QPoint, QPoint at) { PictureClicked(at, true); });

  model_ = new TGridModel(this);
  // Three columns: section with tick, figure number, names. The header is hidden.
  model_->SetColumns({{.width = 100}, {.width = 70}, {.width = 560}});
  PicIdxList = new TGridView(this);
  PicIdxList->setObjectName(QStringLiteral("PicIdxList"));
  PicIdxList->SetGridModel(model_);
  PicIdxList->horizontalHeader()->hide();
  model_->SetSource(source_.get());
  // A tick may change other rows (a refused untick) and the hatches: everything is redrawn.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    if (from.row() != 0 || to.row() != model_->Rows() - 1) model_->RowsChanged(0, model_->Rows() - 1);
    RefreshHighlights();
    UpdateOk();
  });
  connect(PicIdxList, &TGridView::CellClicked, this, [this](int row, int) { PicIdxList->ToggleTick(row); });
  connect(PicIdxList, &TGridView::RowActivated, this, [this](int row) {
    // If the data module refuses the tick, OpenSelection still runs and shows its message on an
    // empty selection.
    if (!model_->IsTicked(row)) model_->SetTicked(row, true);
    OpenSelection();
  });
  connect(PicIdxList, &TGridView::SelectedRowChanged, this, [this] { RefreshHighlights(); });

  wMatchOn = new QCheckBox(this);
  wMatchOn->setObjectName(QStringLiteral("wMatchOn"));
  connect(wMatchOn, &QCheckBox::clicked, this, &TFormPicIndex::MatchOnClicked);
  OKBtn = new QPushButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  BackBtn = new QPushButton(this);
  BackBtn->setObjectName(QStringLiteral("BackBtn"));
  for (QPushButton* b : {OKBtn, BackBtn}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
  }
  connect(OKBtn, &QPushButton::clicked, this, &TFormPicIndex::OpenSelection);
  connect(BackBtn, &QPushButton::clicked, this, &TFormPicIndex::Back);

  buttonPanel_ = new QWidget(this);
  buttonPanel_->setObjectName(QStringLiteral("ButtonPanel"));
  // The panel's fixed height is the same picidx::kButtonPanel that ApplyRatio and SplitterMoved
  // subtract from the splitter.
  buttonPanel_->setFixedHeight(picidx::kButtonPanel);
  auto* buttons = new QHBoxLayout(buttonPanel_);
  buttons->setContentsMargins(0, 2, 0, 2);
  buttons->addWidget(wMatchOn);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(BackBtn);

  bottomPanel_ = new QWidget(this);
  bottomPanel_->setObjectName(QStringLiteral("BottomPanel"));
  bottomPanel_->setMinimumHeight(picidx::kButtonPanel);
  auto* bottom = new QVBoxLayout(bottomPanel_);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(0);
  bottom->addWidget(PicIdxList, 1);
  bottom->addWidget(buttonPanel_);
  // A zero minimum lets the splitter squeeze the list away. ListShown then decides whether it is
  // hidden.
  PicIdxList->setMinimumHeight(0);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("Splitter"));
  // Panes never collapse through the splitter; the list is hidden by ListShown instead.
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(PicImg);
  splitter_->addWidget(bottomPanel_);
  // A 3:2 picture-to-list split applies until a stored ratio is applied.
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);
  connect(splitter_, &QSplitter::splitterMoved, this, &TFormPicIndex::SplitterMoved);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(topBar);
  layout->addWidget(splitter_, 1);
}

void TFormPicIndex::RetranslateUi() {
  PrevBtn->setText(tr("Prev"));
  NextBtn->setText(tr("Next"));
  PicIdxBtn->setText(tr("Pictorial Index"));
  wMatchOn->setText(tr("Match On"));
  OKBtn->setText(tr("&OK"));
  // In return mode, Back cancels back to the image/text screen, so it is labelled Cancel.
  BackBtn->setText(returnMode_ ? tr("&Cancel") : tr("Ba&ck"));
  const TPicIdxListItem* page = nullptr;
  if (data_.ShownPage() >= 0) page = &data_.Pages()[static_cast<std::size_t>(data_.ShownPage())];
  for (std::size_t i = 0; page && i < pictureButtons_.size() && i < page->Pictures.size(); ++i) {
    const std::string& number = page->Pictures[i].Number;
    // Picture "00" is the overview. Other numbers are parsed as integers, so "03" gives "Pictorial
    // Index3".
    pictureButtons_[i]->setText(number == "00" ? tr("Overview Illustration")
                                               : tr("Pictorial Index") + QString::number(Q(number).toInt()));
  }
  // The title is only refreshed once PrepareIndex has set one, so a screen never opened keeps an
  // empty caption.
  if (!windowTitle().isEmpty()) setWindowTitle(tr("Pictorial index Image/Text ") + Q(top_.Display().Caption()));
}

// ---- openers ----------------------------------------------------------------------------------

void TFormPicIndex::PrepareIndex() {
  setWindowTitle(tr("Pictorial index Image/Text ") + Q(top_.Display().Caption()));
  data_.ClearSelection();
}

void TFormPicIndex::SetReturnMode(bool returnMode) {
  returnMode_ = returnMode;
  // In return mode, the entry below the top of the stack becomes PicIndex instead of a new entry
  // being pushed.
  if (returnMode)
    top_.NavStack().ReplaceBelowTop(TScreenKind::PicIndex);
  else
    top_.NavStack().Push(TScreenKind::PicIndex, true);
  RetranslateUi();
}

void TFormPicIndex::SetUpMatchOn() {
  const bool enabled = data_.HasVehicle();
  wMatchOn->setEnabled(enabled);
  wMatchOn->setChecked(enabled && data_.Narrowing());
}

void TFormPicIndex::OpenIndex() {
  SetUpMatchOn();
  int first = -1;
  // A thrown error stops the opening after its message. A negative result leaves the combo's
  // current page unchanged.
  if (!Guarded([&] { first = data_.AddChosenPages(); })) return;
  {
    const QSignalBlocker block(SelectCmb);
    // Starting at the combo's current count appends only pages not yet listed. Signals are
    // blocked, so nothing is shown until ShowPage.
    for (int i = SelectCmb->count(); i < static_cast<int>(data_.Pages().size()); ++i)
      SelectCmb->addItem(Q(data_.Pages()[static_cast<std::size_t>(i)].Name));
    if (first >= 0) SelectCmb->setCurrentIndex(first);
  }
  UpdateOk();
  if (SelectCmb->count() > 0) ShowPage();
}

void TFormPicIndex::ClearIndex() {
  // The data is cleared first, so the model reload, button rebuild and empty combo all see no
  // pages.
  data_.ClearIndex();
  model_->Reload();
  {
    const QSignalBlocker block(SelectCmb);
    SelectCmb->clear();
  }
  RebuildPictureButtons();
  PicImg->Clear();
  UpdateOk();
}

// ---- pages and pictures ---------------------------------------------------------------------------

void TFormPicIndex::ShowPage() {
  const int page = SelectCmb->currentIndex();
  if (page < 0 || page >= static_cast<int>(data_.Pages().size())) return;
  // For example, with three pages and page 2 shown, Prev is enabled and Next disabled.
  PrevBtn->setEnabled(page > 0);
  NextBtn->setEnabled(page < SelectCmb->count() - 1);
  if (!Guarded([&] { data_.ShowPage(page); })) return;
  RebuildPictureButtons();
  model_->Reload();
  const std::size_t pictures = data_.Pages()[static_cast<std::size_t>(page)].Pictures.size();
  if (pictures == 0) {
    data_.ClearCallouts();
    PicImg->Clear();
    return;
  }
  // A single picture is shown as index 0. With several pictures, index 1 is shown first instead.
  const int pressed = pictures == 1 ? 0 : 1;
  // setChecked emits no idClicked, so the picture is shown by the direct call below.
  pictureButtons_[static_cast<std::size_t>(pressed)]->setChecked(true);
  ShowPicture(pressed);
}

void TFormPicIndex::RebuildPictureButtons() {
  // Old buttons leave the group before deletion, so picture ids can be reused.
  for (QToolButton* b : pictureButtons_) {
    pictureGroup_->removeButton(b);
    delete b;
  }
  pictureButtons_.clear();
  // No buttons are made when no page is shown or the combo is empty.
  if (data_.ShownPage() < 0 || SelectCmb->count() == 0) return;
  const TPicIdxListItem& page = data_.Pages()[static_cast<std::size_t>(data_.ShownPage())];
  for (std::size_t i = 0; i < page.Pictures.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("PictureBtn%1").arg(i));
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pictureGroup_->addButton(b, static_cast<int>(i));
    pictureBar_->addWidget(b);
    pictureButtons_.push_back(b);
  }
  // RetranslateUi labels the new buttons from the shown page's picture numbers.
  RetranslateUi();
}

void TFormPicIndex::ShowPicture(int picture) {
  const int page = data_.ShownPage();
  if (page < 0) return;
  const TPicIdxListItem& item = data_.Pages()[static_cast<std::size_t>(page)];
  if (picture < 0 || picture >= static_cast<int>(item.Pictures.size())) return;
  const std::string& file = item.Pictures[static_cast<std::size_t>(picture)].File;
  const std::optional<std::filesystem::path> path = data_.PicturePath(file);
  if (!path) {
    ShowMessage(MsgKind::Info, "", tr("No Pictorial Index file exists").toStdString());
    return;
  }
  TPicture decoded;
  QString error;
  if (!decoded.Load(Q(path->string()), &error)) {
    ShowMessage(MsgKind::Error, "", error.toStdString());
    return;
  }
  // Fewer than 4 bits per pixel are shown as 4, so line art shrunk to fit keeps its thin lines.
  if (decoded.BitsPerPixel() < 4) decoded = TPicture::FromImage(decoded.Source(), 4);
  PicImg->SetPicture(decoded);
  PicImg->FitToWindow();
  // If loading callouts throws, the callouts are cleared, so no hot spots from an earlier picture
  // stay clickable.
  if (!Guarded([&] { data_.LoadIndexCallouts(file); })) data_.ClearCallouts();
  RefreshHighlights();
}

void TFormPicIndex::Step(int delta) {
  const int to = SelectCmb->currentIndex() + delta;
  // Steps past either end are ignored.
  if (to < 0 || to >= SelectCmb->count()) return;
  SelectCmb->setCurrentIndex(to);
  ShowPage();
}

void TFormPicIndex::MatchOnClicked(bool checked) {
  data_.SetNarrowing(checked);
  ShowPage();
}

void TFormPicIndex::IndexButtonClicked() {
  // Nothing changes when the router returns false.
  if (!router_.ShowPictorialIndexPages()) return;
  int first = -1;
  if (!Guarded([&] { first = data_.AddChosenPages(); })) return;
  {
    const QSignalBlocker block(SelectCmb);
    for (int i = SelectCmb->count(); i < static_cast<int>(data_.Pages().size()); ++i)
      SelectCmb->addItem(Q(data_.Pages()[static_cast<std::size_t>(i)].Name));
    if (first >= 0) SelectCmb->setCurrentIndex(first);
  }
  // No combo-count check is needed, because ShowPage returns on an index outside the pages.
  ShowPage();
}

// ---- ticks and callouts -------------------------------------------------------------------------

void TFormPicIndex::PictureClicked(QPoint viewportPoint, bool doubleClick) {
  // The catalogue's hot spots count (scroll + point) × 100 / zoom in percent, rounded.
  const QPointF p = PicImg->MapToPicture(QPointF(viewportPoint));
  // Coordinates are rounded to the nearest pixel, with halves away from zero, so 12.5 becomes 13.
  const TPicIdxCallout* hit =
      data_.CalloutAt(QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))));
  if (!hit) return;
  // hit points into the data module's callouts, so the label is copied before the data module is
  // called.
  const std::string label = hit->Label;
  RowsTicked(doubleClick ? data_.DoubleClickCallout(label) : data_.ClickCallout(label));
  if (doubleClick) OpenSelection();
}

void TFormPicIndex::RowsTicked(const std::vector<int>& rows) {
  // Every row is redrawn, then the view scrolls to each returned row that ended up ticked, so the
  // last such row stays in view.
  RefreshRows();
  for (int row : rows)
    if (data_.Rows()[static_cast<std::size_t>(row)].Ticked) PicIdxList->scrollTo(PicIdxList->model()->index(row, 0));
  RefreshHighlights();
  UpdateOk();
}

void TFormPicIndex::RefreshRows() { model_->RowsChanged(0, model_->Rows() - 1); }

void TFormPicIndex::RefreshHighlights() {
  QList<THighlight> highlights;
  for (const TPicIdxCallout& c : data_.Callouts())
    if (c.Rect.Highlighted)
      highlights.push_back({QRect(QPoint(c.Rect.StartX, c.Rect.StartY), QPoint(c.Rect.EndX, c.Rect.EndY)),
                            {.shape = THighlightStyle::Shape::Hatch, .colour = kHatch}});
  // The selected row's group callout is framed.
  const int row = PicIdxList->SelectedRow();
  if (row >= 0 && row < static_cast<int>(data_.Rows().size()))
    if (const TPicIdxCallout* c = data_.CalloutOf(data_.Rows()[static_cast<std::size_t>(row)].Section.substr(0, 4)))
      highlights.push_back({QRect(QPoint(c->Rect.StartX, c->Rect.StartY), QPoint(c->Rect.EndX, c->Rect.EndY)),
                            {.shape = THighlightStyle::Shape::Outline, .colour = kFrame, .grow = 2}});
  PicImg->SetHighlights(highlights);
}

void TFormPicIndex::UpdateOk() { OKBtn->setEnabled(!data_.Selection().empty()); }

// ---- OK and Back ----------------------------------------------------------------------------------

void TFormPicIndex::OpenSelection() {
  if (data_.Selection().empty()) {
    ShowMessage(MsgKind::Info, "", tr("Please select section No").toStdString());
    return;
  }
  // The visit opens before the entries are marked opened. Return mode ends, so Back is labelled
  // Back again.
  router_.OpenVisit(false);
  returnMode_ = false;
  RetranslateUi();
  data_.MarkOpened();
}

void TFormPicIndex::Back() {
  // Return mode goes back to the image/text screen. Otherwise the navigation stack is emptied and
  // the top screen shown.
  if (returnMode_) {
    returnMode_ = false;
    RetranslateUi();
    router_.ShowScreen(TScreenKind::ImageText);
    return;
  }
  top_.NavStack().Clear();
  router_.ShowTop();
}

void TFormPicIndex::closeEvent(QCloseEvent* event) {
  // Closing clears the pages, grid, buttons and picture, so the next OpenIndex starts empty.
  ClearIndex();
  Retranslating<QWidget>::closeEvent(event);
}

// ---- layout ratio ---------------------------------------------------------------------------------

void TFormPicIndex::resizeEvent(QResizeEvent* event) {
  Retranslating<QWidget>::resizeEvent(event);
  if (PicImg->HasPicture()) PicImg->FitToWindow();
  ApplyRatio();
}

void TFormPicIndex::ApplyRatio() {
  if (ratio_ < 0) return;
  // For example, a 600-pixel splitter with a 5-pixel handle and a 40-pixel panel gives 595
  // available and 555 for list and picture.
  const int available = splitter_->height() - splitter_->handleWidth();
  const int total = available - picidx::kButtonPanel;  // list and picture together
  if (total <= 0) return;
  const int list = picidx::ListHeight(ratio_, total);
  const bool shown = picidx::ListShown(list);
  PicIdxList->setVisible(shown);
  // A hidden list leaves only the button panel in the lower pane.
  const int bottom = shown ? list + picidx::kButtonPanel : picidx::kButtonPanel;
  splitter_->setSizes({available - bottom, bottom});
}

void TFormPicIndex::SplitterMoved() {
  // h is never negative, because the lower panel's minimum height is kButtonPanel.
  const int h = bottomPanel_->height() - picidx::kButtonPanel;
  const int picture = PicImg->height();
  if (picidx::ListShown(h)) {
    PicIdxList->setVisible(true);
  } else {
    PicIdxList->setVisible(false);
    const int available = splitter_->height() - splitter_->handleWidth();
    splitter_->setSizes({available - picidx::kButtonPanel, picidx::kButtonPanel});
  }
  // The ratio uses h as dragged, before any snap to the panel height.
  ratio_ = picidx::RatioOf(h, h + picture);
}

}  // namespace tarvo
