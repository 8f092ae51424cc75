/*
 * The image/text screen of the catalog: a combo box of entries (figures of sections), a picture
 * with part and section callouts, and a parts grid whose rows live in TDataImageText. Entries come
 * in through OpenVisit (from the chosen search hits or from the pictorial index's selection list),
 * and SelectEntry shows one: it commits the ticks of the entry before, builds the parts text,
 * rebuilds the grid, loads the picture and restores the ticks. The grid reaches the data through
 * source_, whose callbacks send ticks to SetTick and unfolding to Unfolding. Every way out (entry
 * change, Match On, parts list, Top, Back, the index menus) calls CommitSelections first and stops
 * when it fails. selections_ is shared with data_ from construction until destruction.
 */
#include "viewer/browse/tformimagetext.h"

#include "common/appenv.h"
#include "common/grid/gridroles.h"
#include "common/grid/gridview.h"
#include "common/grid/gridvisiblerows.h"
#include "common/help.h"
#include "platform/prompter.h"
#include "viewer/browse/imagetextgrid.h"
#include "viewer/browse/imagetextpicture.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext_internal.h"
#include "viewer/browse/tformsavebm.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/screenrouter.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/linkage/tformtransferhistory.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/reports/picturepage.h"
#include "viewer/reports/printtext.h"
#include "common/report/reportprint.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/core/navigation.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvo {

using imagetext_form::Guarded;
using imagetext_form::Inform;

namespace {

// True when `text` begins with `prefix`; a text shorter than the prefix compares unequal, and an
// empty prefix matches every text. Example: "12345" starts with "123".
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Every hyphen removed, e.g. "AB-12-3" becomes "AB123", so that a hit's D-code can be compared
// with the keys of the grid's header rows.
std::string WithoutHyphens(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
  return s;
}

}  // namespace

// source_ is built in the initializer list over data.Rows(), before BuildControls hands it to the
// grid model; its first callback routes a row's tick to SetTick, its second a header's unfolding
// to Unfolding.
TFormImageText::TFormImageText(TDataTop& top, TDataImageText& data, TDataPartsList& partsList, TScreenRouter& router,
                               QWidget* parent)
    : Retranslating<QWidget>(parent),
      top_(top),
      data_(data),
      partsList_(partsList),
      router_(router),
      source_(std::make_unique<TImageTextGrid>(
          data.Rows(), [this](int row, bool ticked) { return SetTick(row, ticked); },
          [this](int header) { Unfolding(header); })) {
  setObjectName(QStringLiteral("FormImageText"));
  // data_ keeps a pointer to this screen's selection list; the destructor sets it back to null.
  data_.SetSelections(&selections_);
  BuildControls();
  RetranslateUi();
}

TFormImageText::~TFormImageText() {
  // Teardown in order: the quantity editor finished while the grid still exists, the picture's
  // pointers into data_'s callout lists dropped, the model emptied, and only then data_ detached
  // from selections_.
  qtyDelegate_->Finish();
  SectImg->SetCallouts(nullptr, nullptr);
  model_->Clear();
  data_.SetSelections(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Controls

void TFormImageText::BuildControls() {
  const auto button = [this](QPushButton*& b, const char* name) {
    b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
  };
  const auto picture = [this](QToolButton*& b, const char* name) {
    b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(false);
    b->setIconSize(QSize(20, 20));
  };

  SelectCmb = new QComboBox(this);
  SelectCmb->setObjectName(QStringLiteral("SelectCmb"));
  SelectCmb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SelectCmb->setMinimumContentsLength(40);
  // activated fires only on the user's choice, so the programmatic setCurrentIndex calls (made
  // under QSignalBlocker as well) never re-enter SelectEntry.
  connect(SelectCmb, &QComboBox::activated, this, [this](int index) { SelectEntry(index); });
  button(EllipsisBtn, "EllipsisBtn");
  EllipsisBtn->setText(QStringLiteral("..."));
  // The figure's names in the memo window.
  EllipsisBtn->setVisible(router_.Offers(TScreenRouter::TFeature::Memos));
  connect(EllipsisBtn, &QPushButton::clicked, this, [this] {
    // Nothing is shown while no entry is on show (lastIndex_ is -1 after PrepareVisit and
    // ClearEntries).
    if (lastIndex_ < 0 || lastIndex_ >= static_cast<int>(data_.Entries().size())) return;
    const TImgTxtListItem& e = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
    // The second line reads figure number, two blanks, figure name.
    router_.ShowFigureNames(Q(e.SectionName), Q(e.IllustNo + "  " + e.IllustName));
  });
  button(AddRefBtn, "AddRefBtn");
  MenuAddRef = new QMenu(this);
  MenuAddRef->setObjectName(QStringLiteral("MenuAddRef"));
  PicIdxItem = MenuAddRef->addAction(QString());
  PicIdxItem->setObjectName(QStringLiteral("PicIdxItem"));
  PicIdxItem->setVisible(router_.Offers(TScreenRouter::TFeature::PictorialIndex));
  connect(PicIdxItem, &QAction::triggered, this, [this] {
    // The pictorial index opens only after the shown entry's ticks are committed.
    if (CommitSelections()) router_.ShowPictorialIndexFromImageText();
  });
  AllIdxItem = MenuAddRef->addAction(QString());
  AllIdxItem->setObjectName(QStringLiteral("AllIdxItem"));
  connect(AllIdxItem, &QAction::triggered, this, &TFormImageText::AllSectionsIndex);
  connect(AddRefBtn, &QPushButton::clicked, this,
          [this] { MenuAddRef->popup(AddRefBtn->mapToGlobal(QPoint(0, AddRefBtn->height()))); });

  picture(PrevBtn, "PrevBtn");
  PrevBtn->setArrowType(Qt::LeftArrow);
  picture(NextBtn, "NextBtn");
  NextBtn->setArrowType(Qt::RightArrow);
  connect(PrevBtn, &QToolButton::clicked, this, &TFormImageText::Prev);
  connect(NextBtn, &QToolButton::clicked, this, &TFormImageText::Next);
  picture(HelpBtn, "HelpBtn");
  // A question mark in every style: the styles' help icon may read as "close".
  HelpBtn->setText(QStringLiteral("?"));
  {
    QFont bold = HelpBtn->font();
    bold.setBold(true);
    HelpBtn->setFont(bold);
  }
  connect(HelpBtn, &QToolButton::clicked, this, &TFormImageText::Help);
  picture(PrintBtn, "PrintBtn");
  PrintBtn->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  MenuPrint = new QMenu(this);
  MenuPrint->setObjectName(QStringLiteral("MenuPrint"));
  ImageTextItem = MenuPrint->addAction(QString());
  ImageTextItem->setObjectName(QStringLiteral("ImageTextItem"));
  ImageOnlyItem = MenuPrint->addAction(QString());
  ImageOnlyItem->setObjectName(QStringLiteral("ImageOnlyItem"));
  TextOnlyItem = MenuPrint->addAction(QString());
  TextOnlyItem->setObjectName(QStringLiteral("TextOnlyItem"));
  CopyItem = MenuPrint->addAction(QString());
  CopyItem->setObjectName(QStringLiteral("CopyItem"));
  connect(ImageOnlyItem, &QAction::triggered, this, &TFormImageText::PrintImageOnly);
  connect(TextOnlyItem, &QAction::triggered, this, [this] { PrintText(false); });
  connect(ImageTextItem, &QAction::triggered, this, [this] { PrintText(true); });
  connect(CopyItem, &QAction::triggered, this, &TFormImageText::CopyPicture);
  // The menu opens upward from the print button, at 70 pixels above its top-left corner; the
  // bookmark menu below uses 36.
  connect(PrintBtn, &QToolButton::clicked, this, [this] { MenuPrint->popup(PrintBtn->mapToGlobal(QPoint(0, -70))); });

  button(AICBtn, "AICBtn");
  connect(AICBtn, &QPushButton::clicked, this, &TFormImageText::AIC);
  button(OriginalBtn, "OriginalBtn");
  OriginalBtn->setText(QStringLiteral("100%"));
  connect(OriginalBtn, &QPushButton::clicked, this, &TFormImageText::Original);
  button(PNoBtn, "PNoBtn");
  connect(PNoBtn, &QPushButton::clicked, this, &TFormImageText::TogglePartNumbers);
  button(BookmarkBtn, "BookmarkBtn");
  MenuBookmark = new QMenu(this);
  MenuBookmark->setObjectName(QStringLiteral("MenuBookmark"));
  BookmarkSrchItem = MenuBookmark->addAction(QString());
  BookmarkSrchItem->setObjectName(QStringLiteral("BookmarkSrchItem"));
  // "Search": the bookmark list, when the viewer has it.
  BookmarkSrchItem->setVisible(router_.Offers(TScreenRouter::TFeature::Bookmarks));
  connect(BookmarkSrchItem, &QAction::triggered, this, [this] { router_.ShowBookmarks(); });
  BookmarkAddItem = MenuBookmark->addAction(QString());
  BookmarkAddItem->setObjectName(QStringLiteral("BookmarkAddItem"));
  connect(BookmarkAddItem, &QAction::triggered, this, &TFormImageText::AddBookmark);
  connect(BookmarkBtn, &QPushButton::clicked, this,
          [this] { MenuBookmark->popup(BookmarkBtn->mapToGlobal(QPoint(0, -36))); });
  // The bulletin lists and the section memo, when the viewer has their windows.
  button(PartBltnBtn, "PartBltnBtn");
  PartBltnBtn->setVisible(router_.Offers(TScreenRouter::TFeature::PartsBulletins));
  // Parts bulletins are searched for the shown section; service bulletins use the fixed key
  // "SVCBLT".
  connect(PartBltnBtn, &QPushButton::clicked, this, [this] { router_.SearchBulletins(CurrentSection(), "ALL"); });
  button(ServiceBltnBtn, "ServiceBltnBtn");
  ServiceBltnBtn->setVisible(router_.Offers(TScreenRouter::TFeature::ServiceBulletins));
  connect(ServiceBltnBtn, &QPushButton::clicked, this, [this] { router_.SearchBulletins("SVCBLT", "ALL"); });
  button(MemoBtn, "MemoBtn");
  MemoBtn->setVisible(router_.Offers(TScreenRouter::TFeature::Memos));
  connect(MemoBtn, &QPushButton::clicked, this, [this] {
    // The memo window opens only while a section is shown.
    if (!CurrentSection().empty()) router_.ShowSectionMemos(CurrentSection());
  });
  // Which vehicle the screen works on: the first title line of the printed picture page.
  VehicleTitle = new QLabel(this);
  VehicleTitle->setObjectName(QStringLiteral("VehicleTitle"));
  VehicleTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  VehicleTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
  wMatchOn = new QCheckBox(this);
  wMatchOn->setObjectName(QStringLiteral("wMatchOn"));
  connect(wMatchOn, &QCheckBox::clicked, this, &TFormImageText::MatchOn);
  button(ListBtn, "ListBtn");
  connect(ListBtn, &QPushButton::clicked, this, &TFormImageText::PartsList);
  button(TopBtn, "TopBtn");
  connect(TopBtn, &QPushButton::clicked, this, &TFormImageText::Top);
  button(BackBtn, "BackBtn");
  connect(BackBtn, &QPushButton::clicked, this, &TFormImageText::Back);

  SectImg = new TImageTextPicture(this);
  SectImg->setObjectName(QStringLiteral("SectImg"));
  connect(SectImg, &TImageTextPicture::PartCalloutClicked, this, &TFormImageText::PartCalloutClicked);
  connect(SectImg, &TImageTextPicture::SectionCalloutClicked, this, &TFormImageText::SectionCalloutClicked);
  // The picture zooms to a dragged rectangle itself.
  connect(SectImg, &TImageView::PictureHovered, this,
          [this](QPoint, QPoint viewportPoint) { HoverCallout(viewportPoint); });

  model_ = new TImageTextGridModel(this);
  model_->SetColumns(ImageTextColumns());
  model_->SetSource(source_.get());
  Grid = new TGridView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetGridModel(model_);
  qtyDelegate_ = new TImageTextQtyDelegate(Grid);
  // The order quantity column gets its own editor delegate; the destructor finishes it before the
  // rest is torn down.
  Grid->setItemDelegateForColumn(ColOrderQty, qtyDelegate_);
  // Sixty pixels leave room for the three-line caption of the text column.
  Grid->horizontalHeader()->setFixedHeight(60);
  Grid->horizontalHeader()->setSectionsClickable(true);
  Grid->installEventFilter(this);
  // A click anywhere on a header row folds or unfolds its group; on a part line only the text
  // column toggles it, so the other columns keep their own clicks and buttons.
  connect(Grid, &TGridView::CellClicked, this, [this](int row, int column) {
    if (row < 0 || row >= static_cast<int>(data_.Rows().size())) return;
    const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
    if (r.Kind == TPartsRowKind::Header || (r.IsPartLine() && column == ColText)) ToggleRow(row);
  });
  connect(Grid, &TGridView::CellButtonClicked, this, &TFormImageText::CellButton);
  // A right click (or the menu key) on the number of a part line: its memo registration.
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = Grid->indexAt(at);
    // With the menu key there is no index under the point, so the current row is used and the
    // column test below is skipped.
    const int row = index.isValid() ? index.row() : Grid->CurrentRow();
    if (row < 0 || row >= static_cast<int>(data_.Rows().size())) return;
    // A right click outside the text column is ignored.
    if (index.isValid() && index.column() != ColText) return;
    if (!data_.Rows()[static_cast<std::size_t>(row)].IsPartLine()) return;
    if (router_.Offers(TScreenRouter::TFeature::Memos)) router_.EditRowMemos(row);
  });
  // Each change of the current row updates which keys are highlighted on the picture.
  connect(Grid, &TGridView::SelectedRowChanged, this, &TFormImageText::ShowCurrentKeys);
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Only the price column's header reacts to clicks: it switches between list and net prices.
    if (section == ColPrice) TogglePriceKind();
  });
  // Folding by the keyboard (the grid's own + and -) keeps the headers' expanded flags.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            // Other changes of data are ignored; for a folding change every header row in the
            // range stores "expanded" as not folded, and the loop also stops at the end of the
            // rows when the range reaches past it.
            if (!roles.contains(TGridRole::Folded)) return;
            auto& rows = data_.Rows();
            for (int r = from.row(); r <= to.row() && r < static_cast<int>(rows.size()); ++r)
              if (rows[static_cast<std::size_t>(r)].Kind == TPartsRowKind::Header)
                rows[static_cast<std::size_t>(r)].Selected = !model_->IsFolded(r);
          });

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->addWidget(SectImg);
  Splitter1->addWidget(Grid);
  // The picture takes any extra width while the grid keeps its own; neither side can be collapsed.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setChildrenCollapsible(false);
  // The grid starts as wide as all its columns plus the scroll bar, e.g. columns of 80, 200 and 40
  // pixels give 344; the picture starts at 600.
  int gridWidth = 24;  // room for the scroll bar
  for (const TGridColumn& c : model_->Columns()) gridWidth += c.width;
  Grid->setMinimumWidth(200);
  Splitter1->setSizes({600, gridWidth});

  auto* topRow = new QHBoxLayout;
  topRow->addWidget(SelectCmb, 1);
  topRow->addWidget(EllipsisBtn);
  topRow->addWidget(AddRefBtn);
  auto* bottomRow = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{PrevBtn, NextBtn, HelpBtn, PrintBtn, AICBtn, OriginalBtn, PNoBtn,
                                                    BookmarkBtn, PartBltnBtn, ServiceBltnBtn, MemoBtn})
    bottomRow->addWidget(w);
  bottomRow->addSpacing(12);
  bottomRow->addWidget(VehicleTitle, 1);
  bottomRow->addWidget(wMatchOn);
  bottomRow->addSpacing(12);
  bottomRow->addWidget(ListBtn);
  bottomRow->addWidget(TopBtn);
  bottomRow->addWidget(BackBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(topRow);
  layout->addWidget(Splitter1, 1);
  layout->addLayout(bottomRow);
  resize(1200, 800);
}

void TFormImageText::RetranslateUi() {
  AddRefBtn->setText(tr("Additional reference"));
  PicIdxItem->setText(tr("Pictorial Index"));
  AllIdxItem->setText(tr("All Sections Index"));
  PrevBtn->setToolTip(tr("Previous"));
  NextBtn->setToolTip(tr("Next"));
  HelpBtn->setToolTip(tr("Help"));
  PrintBtn->setToolTip(tr("Print"));
  // The print button gets a text only when the icon theme has no printer icon.
  if (PrintBtn->icon().isNull()) PrintBtn->setText(tr("Print"));
  ImageTextItem->setText(tr("Image/Text"));
  ImageOnlyItem->setText(tr("Image Only"));
  TextOnlyItem->setText(tr("Text Only"));
  CopyItem->setText(tr("Copy"));
  AICBtn->setText(tr("&AIC"));
  PNoBtn->setText(tr("&Part #"));
  BookmarkBtn->setText(tr("B/M"));
  BookmarkSrchItem->setText(tr("Search"));
  BookmarkAddItem->setText(tr("Add Bookmark"));
  PartBltnBtn->setText(tr("P/B"));
  ServiceBltnBtn->setText(tr("S/B"));
  MemoBtn->setText(tr("M"));
  wMatchOn->setText(tr("Match On"));
  ListBtn->setText(tr("Parts &List"));
  TopBtn->setText(tr("&Top"));
  BackBtn->setText(tr("Ba&ck"));
  // The leading line breaks push the one-line captions down to line up with the three-line caption
  // of the text column.
  model_->SetHeaders({tr("D-Code"), tr("Part Name\nPart Number\nDescription"), tr("\nQty"), tr("Ord\nQty"),
                      tr("\nInfo."), tr("\nS/S"), tr("\nPrice")});
  UpdateCaption();
}

void TFormImageText::UpdateCaption() {
  setWindowTitle(tr("Catalog Image/Text") + u' ' + Q(top_.Display().Caption()));
  // The vehicle line is the one printed on picture pages; its tooltip shows it in full when the
  // label is cut short.
  VehicleTitle->setText(VehicleTitleLine());
  VehicleTitle->setToolTip(VehicleTitle->text());
}

void TFormImageText::showEvent(QShowEvent* event) {
  Retranslating<QWidget>::showEvent(event);
  Activate();
}

void TFormImageText::resizeEvent(QResizeEvent* event) {
  Retranslating<QWidget>::resizeEvent(event);
  // A loaded picture is refitted to the new size.
  if (SectImg->PictureLoaded()) SectImg->FitToWindow();
}

// Space and Enter on a header row toggle its group as a click does.
bool TFormImageText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = Grid->CurrentRow();
    const bool toggleKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Only unmodified keys on a header row are taken; returning true keeps the grid from also
    // handling the key.
    if (toggleKey && key->modifiers() == Qt::NoModifier && row >= 0 && row < static_cast<int>(data_.Rows().size()) &&
        data_.Rows()[static_cast<std::size_t>(row)].Kind == TPartsRowKind::Header) {
      ToggleRow(row);
      return true;
    }
  }
  return Retranslating<QWidget>::eventFilter(watched, event);
}

void TFormImageText::Activate() {
  // The parts list button is refreshed each time the screen is shown, except in linkage mode,
  // where it is hidden.
  if (mode_ != Mode::Linkage) EnableListButton();
}

void TFormImageText::EnableListButton() {
  if (mode_ == Mode::Linkage) return;
  // The parts list can be opened when this screen holds ticks or the parts list already has lines.
  ListBtn->setEnabled(!selections_.empty() || partsList_.Count() > 0);
}

// ---------------------------------------------------------------------------------------------
// Visits and entries

void TFormImageText::PrepareVisit() {
  // Readies the screen for a visit before any entry is shown: the caption, the catalog tables and
  // the per-mode controls.
  UpdateCaption();
  lastIndex_ = -1;
  Guarded([&] { data_.OpenCatalogTables(); });
  const bool normal = mode_ == Mode::Normal;
  // Match On, Parts List and Top exist only in normal mode; the D-code selection mode also locks
  // the entry list, and outside normal mode Back is the default button.
  wMatchOn->setVisible(normal);
  ListBtn->setVisible(normal);
  TopBtn->setVisible(normal);
  AddRefBtn->setEnabled(normal);
  SelectCmb->setEnabled(mode_ != Mode::DCodeSelection);
  BackBtn->setText(tr("Ba&ck"));
  BackBtn->setDefault(!normal);
  BookmarkSrchItem->setEnabled(normal);
  if (normal) {
    // Match On is offered only with a vehicle (non-empty model list) and starts checked when the
    // job is identified.
    const bool vehicle = !top_.Vehicle().ModelCodes().empty();
    wMatchOn->setEnabled(vehicle);
    wMatchOn->setChecked(vehicle && top_.Vehicle().Job().Identified);
    // Normal visits go on the navigation stack; Back pops them and Top clears it.
    top_.NavStack().Push(TScreenKind::ImageText, true);
  }
}

void TFormImageText::OpenVisit(bool fromHits) {
  PrepareVisit();
  int index = -1;
  // From hits: each chosen position that lies within the hit list either finds its entry (whose
  // D-code filter is then cleared) or adds a new one; either way the entry is marked so that
  // MarkPendingHits expands the hit groups when it is shown. The first hit with kHitChosen decides
  // the entry to show.
  Guarded([&] {
    if (fromHits) {
      TSearchLists& lists = top_.Searches().Lists();
      for (int position : lists.Chosen) {
        if (position < 0 || position >= static_cast<int>(lists.Hits.size())) continue;
        const THitListRec& hit = lists.Hits[static_cast<std::size_t>(position)];
        int entry = data_.FindEntry(hit.Section, hit.Figure);
        if (entry < 0) {
          entry = data_.AddListEntry(hit.Applicable, hit.Section, hit.Figure, hit.SectionName, hit.FigureName, hit.File,
                                     "");
        } else {
          data_.Entries()[static_cast<std::size_t>(entry)].DcodeFilter.clear();
        }
        data_.Entries()[static_cast<std::size_t>(entry)].PendingHits = true;
        if (index < 0 && hit.Selected == kHitChosen) index = entry;
      }
    } else if (std::vector<TPicIdxSelection>* selection = router_.PictorialIndexSelection()) {
      // Otherwise the pictorial index's selection list, when the router has one, fills the entries
      // and gives the index to show.
      index = data_.FillFromPictorialIndex(*selection);
    }
  });
  FillList();
  // Without a chosen entry the combo's current index is used; with an empty combo it is -1 and
  // SelectEntry shows nothing.
  if (index < 0) index = SelectCmb->currentIndex();
  // Exactly one entry switches Prev and Next to walking the hit list (StepHits).
  data_.SingleEntryMode = data_.Entries().size() == 1;
  // Cleared so that StepHits runs a fresh section search for this visit.
  top_.Searches().Lists().SectionHits.clear();
  ShowEntry(index);
}

void TFormImageText::ShowEntry(int index) {
  // The combo is brought up to date first so that the index exists in it when selected.
  FillList();
  SelectEntry(index);
}

int TFormImageText::FindEntry(const std::string& section, const std::string& illust) const {
  return data_.FindEntry(section, illust);
}

void TFormImageText::ClearEntries() {
  // The quantity editor is closed before the rows it edits are dropped.
  CloseQtyEditor();
  data_.ClearEntries();
  selections_.clear();
  lastIndex_ = -1;
  UpdateCaption();
  {
    // Cleared with signals blocked so that no entry change fires while the entries are gone.
    const QSignalBlocker block(SelectCmb);
    SelectCmb->clear();
  }
  ClearCallouts();
  data_.Rows().clear();
  // The picture is unloaded and the grid rebuilt over the now empty rows.
  RebuildGrid();
  EnableListButton();
}

void TFormImageText::FillList() {
  // The combo is updated in place, not refilled: with 3 items and 5 entries items 0 to 2 are
  // retexted when changed and 2 are appended; with 5 items and 3 entries the combo is first
  // cleared and all 3 added again.
  const std::vector<TImgTxtListItem>& entries = data_.Entries();
  const QSignalBlocker block(SelectCmb);
  if (SelectCmb->count() > static_cast<int>(entries.size())) SelectCmb->clear();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const QString text = Q(entries[static_cast<std::size_t>(i)].DisplayText());
    if (i < SelectCmb->count()) {
      if (SelectCmb->itemText(i) != text) SelectCmb->setItemText(i, text);
    } else {
      SelectCmb->addItem(text);
    }
  }
}

bool TFormImageText::SingleEntryMode() const { return data_.SingleEntryMode; }

bool TFormImageText::NetPrices() const { return source_->NetPrices; }

std::filesystem::path TFormImageText::PictureFolder() const {
  // The CD folder when one is set, else the root database's folder; pictures sit in its "image"
  // subfolder.
  const std::filesystem::path cd = top_.Connections().CdFolder().empty()
                                       ? top_.Connections().RootDB().folder()
                                       : std::filesystem::path(top_.Connections().CdFolder());
  return cd / "image";
}

// A change of entry: the selections of the previous one are committed first (the list goes back
// when that fails), then the grid is built, the picture loaded and the selections restored.
void TFormImageText::SelectEntry(int index) {
  std::vector<TImgTxtListItem>& entries = data_.Entries();
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  // When the ticks of the entry before cannot be committed, the combo goes back to that entry
  // without firing, and nothing else changes.
  if (!CommitSelections()) {
    const QSignalBlocker block(SelectCmb);
    SelectCmb->setCurrentIndex(lastIndex_);
    return;
  }
  lastIndex_ = index;
  {
    const QSignalBlocker block(SelectCmb);
    SelectCmb->setCurrentIndex(index);
  }
  const bool single = SingleEntryMode();
  const bool dcode = mode_ == Mode::DCodeSelection;
  // In single-entry mode both buttons stay enabled because they walk the hits; in D-code selection
  // mode both are off; otherwise by position, e.g. the last of 3 entries (index 2) enables Prev
  // only.
  PrevBtn->setEnabled(single || (!dcode && index > 0));
  NextBtn->setEnabled(single || (!dcode && index < static_cast<int>(entries.size()) - 1));

  TImgTxtListItem& entry = entries[static_cast<std::size_t>(index)];
  // Decoding starts before the parts text is built, and the picture's callout pointers are dropped
  // because BuildPartsText refills the lists they point into.
  SectImg->PrefetchEntryPicture(PictureFolder(), entry.FileName);  // decoded while the parts text is built
  SectImg->SetCallouts(nullptr, nullptr);
  allExpanded_ = false;
  bool memoOpened = false;
  Guarded([&] {
    // The memo tables are closed at the end only when this call reports it opened them.
    memoOpened = data_.OpenMemoTables(entry.SectionNo);
    data_.BuildPartsText(entry.Applicable, entry.SectionNo, entry.IllustNo, entry.DcodeFilter, entry.FileName);
  });
  RebuildGrid();
  // The callouts are handed back only after the parts text and grid are rebuilt.
  SectImg->SetCallouts(&data_.PartCallouts(), &data_.SectionCallouts());
  PartBltnBtn->setEnabled(data_.SectionMarks().PartsBulletin);
  ServiceBltnBtn->setEnabled(data_.SectionMarks().ServiceBulletin);
  SetSectionMemoMark(data_.SectionMarks().Memo);

  pictureLoaded_ = false;
  try {
    pictureLoaded_ = SectImg->LoadEntryPicture(PictureFolder(), entry.FileName);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }

  // Ticks and hit expansion need rows; an empty parts text only shows a message.
  if (!data_.Rows().empty()) {
    Guarded([&] {
      RestoreSelections();
      MarkPendingHits(entry);
    });
  } else {
    Inform(tr("No corresponding appropriate part exists"));
  }
  if (memoOpened) data_.CloseMemoTables();
  if (!pictureLoaded_) Inform(tr("No illustration file exists"));
  bool special = false;
  Guarded([&] { special = data_.IsSpecialColourVehicle(); });
  // A vehicle with a special fleet colour gets its notice on every entry shown.
  if (special)
    Inform(
        tr("Special color (exclusive color for fleet vehicles)\nThis vehicle has an exclusive body color according "
           "to the customer's request\nPlease note that it may be necessary to paint parts that replicate the "
           "body color in the exclusive color."));
}

void TFormImageText::SetSectionMemoMark(bool current) {
  // The memo button shows in bold when the section has a memo and struck out when it has none.
  QFont f = MemoBtn->font();
  f.setBold(current);
  f.setStrikeOut(!current);
  MemoBtn->setFont(f);
}

void TFormImageText::RebuildGrid() {
  // Each rebuild goes back to list prices with a plain header; supersession buttons are shown
  // except in linkage mode, and info buttons only when the viewer offers parts info.
  source_->Reset();
  source_->NetPrices = false;
  source_->SupersessionButtons = mode_ != Mode::Linkage;
  source_->InfoButtons = router_.Offers(TScreenRouter::TFeature::PartsInfo);
  source_->SupersessionActs = true;
  model_->SetPriceHeaderRed(false);
  model_->Reload();
}

void TFormImageText::MarkPendingHits(TImgTxtListItem& entry) {
  // Runs once per entry, only for part name, D-code and part number searches; for other search
  // kinds it returns before the flag is cleared.
  if (!entry.PendingHits) return;
  const TSearchKind kind = top_.Vehicle().Job().SearchKind;
  if (kind != TSearchKind::PartName && kind != TSearchKind::DCode && kind != TSearchKind::PartNumber) return;
  for (const THitListRec& hit : top_.Searches().Lists().Hits) {
    // Every hit of this section and figure not marked kHitNotChosen expands the first header whose
    // key equals its D-code without hyphens, ticking as it expands.
    if (hit.Selected == kHitNotChosen || hit.Section != entry.SectionNo || hit.Figure != entry.IllustNo) continue;
    const std::string dcode = WithoutHyphens(hit.DCode);
    const auto& rows = data_.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      if (rows[static_cast<std::size_t>(r)].Kind == TPartsRowKind::Header &&
          rows[static_cast<std::size_t>(r)].Key == dcode) {
        ExpandWithAutoTick(r);
        break;
      }
  }
  entry.PendingHits = false;
}

// ---------------------------------------------------------------------------------------------
// Grid buttons and the picture

void TFormImageText::CellButton(int row, int column) {
  // The grid's cell buttons: a note's D-code cell shows the note, a part line's info cell its
  // parts info, a superseded part's S/S cell its transfer history; other cells do nothing.
  const auto& rows = data_.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  if (column == ColDcode && r.Kind == TPartsRowKind::Note)
    ShowNote(row);
  else if (column == ColInfo && r.IsPartLine())
    ShowInfo(row);
  else if (column == ColSS && r.Kind == TPartsRowKind::SuperPart)
    ShowSupersession(row);
}

void TFormImageText::ShowNote(int row) {
  std::string text;
  // When the note cannot be read the error has been shown and no description window opens.
  if (!Guarded([&] { text = data_.GetNoteText(row); })) return;
  router_.ShowDescription(tr("Application Description"), Q(text));
}

void TFormImageText::ShowInfo(int row) {
  if (!router_.Offers(TScreenRouter::TFeature::PartsInfo)) return;
  const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
  TPartsInfoRequest request;
  request.Section = CurrentSection();
  FindGroupHeader(row, &request.GroupText);
  request.Memo = r.Memo;
  request.ServiceBulletin = r.ServiceBulletin;
  request.PartsBulletin = r.PartsBulletin;
  // The supersession memo mark is set for the types "C", "CG" and "G", unless the row has its stop
  // flag.
  request.SupersessionMemo = (r.SSTypeRead == "C" || r.SSTypeRead == "CG" || r.SSTypeRead == "G") && !r.StopFlag;
  request.Quantity = ShownQuantity(r.Qty, r.Ratio);  // the quantity the memo marks are looked up with
  request.QtyKey = r.QtyKey;
  request.ShownText = r.Cells[ColText];
  request.Number = r.Key;
  request.At = mapToGlobal(QPoint(0, 0));
  router_.ShowPartsInfo(request);
}

void TFormImageText::ShowSupersession(int row) {
  // After the history dialog the row is recoloured and its info marks redrawn, since a chosen item
  // may have changed the row.
  ShowTransferHistory(row);
  ColourPartRow(row);
  DrawInfoMarks(row);
}

void TFormImageText::ShowTransferHistory(int row) {
  std::vector<TSupersessionItem> items;
  if (!Guarded([&] { items = data_.FillSupersessionList(row); })) return;
  TFormTransferHistory::Run(this, items, [this, row](const TSupersessionItem& item) {
    // A choice in the dialog is applied to the row through data_.
    Guarded([&] { data_.ApplySupersessionChoice(row, item); });
  });
}

bool TFormImageText::RunPrintDialog(QPrinter& printer) {
  return QPrintDialog(&printer, this).exec() == QDialog::Accepted;
}

void TFormImageText::TogglePriceKind() {
  // In the home market the price kind does not switch.
  if (data_.HomeMarket()) return;
  source_->NetPrices = !source_->NetPrices;
  model_->SetPriceHeaderRed(source_->NetPrices);
  // Every row repaints with the other price; with no rows the range would be 0 to -1, so nothing
  // is sent.
  if (!data_.Rows().empty()) model_->RowsChanged(0, static_cast<int>(data_.Rows().size()) - 1);
}

void TFormImageText::ShowCurrentKeys(int row) {
  const auto& rows = data_.Rows();
  std::vector<std::string> keys;
  // An out-of-range row or a row outside any group gives an empty key list.
  const int header = row < 0 || row >= static_cast<int>(rows.size()) ? -1 : data_.GroupHeaderOf(row);
  if (header >= 0) {
    keys.push_back(rows[static_cast<std::size_t>(header)].Key);
    const auto add = [&](const TPartsRowRec& line) {
      keys.push_back(line.Key);
      if (!line.ListedNo.empty()) keys.push_back(line.ListedNo);
    };
    // On a header the group's key plus the keys (and listed numbers) of all its part lines are
    // highlighted; on another row only the header's key and the nearest part line at or above it.
    if (row == header) {
      for (int i = header + 1; i < GroupEnd(header); ++i)
        if (rows[static_cast<std::size_t>(i)].IsPartLine()) add(rows[static_cast<std::size_t>(i)]);
    } else {
      for (int i = row; i > header; --i)  // a description or note line belongs to the line above
        if (rows[static_cast<std::size_t>(i)].IsPartLine()) {
          add(rows[static_cast<std::size_t>(i)]);
          break;
        }
    }
  }
  SectImg->ShowCurrentKeys(keys);
}

// Hovering over a parts callout makes its line (or its folded group) the grid's current row.
void TFormImageText::HoverCallout(QPoint viewportPoint) {
  if (!SectImg->PictureLoaded()) return;
  const TImageTextPicture::Hit hit = SectImg->HitTest(SectImg->HotSpotPixel(viewportPoint));
  // Only part callouts are used; section callouts and empty spots leave the grid as it is.
  if (!hit.item || hit.section) return;
  const int row = FindRowByKey(hit.item->Name);
  if (row < 0) return;
  // A line inside a folded group selects its group header instead.
  const int target = IsRowVisible(row) ? row : data_.GroupHeaderOf(row);
  if (target >= 0 && Grid->CurrentRow() != target) Grid->SelectRow(target);
}

void TFormImageText::PartCalloutClicked(const QString& name) {
  const int row = FindRowByKey(name.toStdString());
  // A callout whose name matches no row does nothing.
  if (row < 0) return;
  ToggleRow(row);
  // A ticked line has its quantity editor open on it, which a new current row would close.
  if (!qtyDelegate_->Editor()) Grid->SelectRow(IsRowVisible(row) ? row : data_.GroupHeaderOf(row));
}

void TFormImageText::SectionCalloutClicked(const QString& sectionText) {
  // Section callouts jump only in normal mode.
  if (mode_ != Mode::Normal) return;
  const std::string section = sectionText.toStdString();
  const auto findListed = [&] {
    const auto& entries = data_.Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
      if (StartsWith(entries[static_cast<std::size_t>(i)].SectionNo, section)) return i;
    return -1;
  };
  int index = findListed();
  if (index < 0) {
    // When no entry matches, data_ adds the sections of that prefix; when it gives no index the
    // list is searched again, and a read error ends the click.
    if (!Guarded([&] { index = data_.FillFromSectionPrefix(section); })) return;
    if (index < 0) index = findListed();
  }
  if (index < 0) {
    Inform(tr("No corresponding section found"));
    return;
  }
  ShowEntry(index);
}

void TFormImageText::ClearCallouts() {
  // The picture lets go of its callout pointers before the lists are cleared.
  SectImg->SetCallouts(nullptr, nullptr);
  SectImg->Unload();
  pictureLoaded_ = false;
  data_.PartCallouts().clear();
  data_.SectionCallouts().clear();
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TFormImageText::Prev() {
  // Prev and Next share the rules: single-entry mode steps through hits, D-code selection mode
  // never moves, and the ends of the entry list do not wrap.
  if (SingleEntryMode()) {
    StepHits(-1);
  } else if (mode_ != Mode::DCodeSelection && lastIndex_ > 0) {
    ShowEntry(lastIndex_ - 1);
  }
}

void TFormImageText::Next() {
  if (SingleEntryMode()) {
    StepHits(1);
  } else if (mode_ != Mode::DCodeSelection && lastIndex_ >= 0 &&
             lastIndex_ < static_cast<int>(data_.Entries().size()) - 1) {
    ShowEntry(lastIndex_ + 1);
  }
}

// Single-entry mode: Prev and Next walk a list of section hits, round at both ends.
void TFormImageText::StepHits(int direction) {
  // The hit list: the all-sections search's hits, or otherwise the section hits, filled by a
  // section search in bookmark mode when empty.
  if (lastIndex_ < 0) return;
  TSearchLists& lists = top_.Searches().Lists();
  const bool searchList = top_.Vehicle().Job().SearchKind == TSearchKind::AllSections;
  std::vector<THitListRec>& hits = searchList ? lists.Hits : lists.SectionHits;
  if (!searchList && hits.empty()) {
    lists.BookmarkMode = true;
    if (!Guarded([&] { top_.Searches().SearchSections(""); })) return;
  }
  const TImgTxtListItem& shown = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  const int count = static_cast<int>(hits.size());
  int start = -1;
  // The loop does not stop at a match, so the last hit of the shown section and figure is the
  // start; none means no step.
  for (int i = 0; i < count; ++i)
    if (hits[static_cast<std::size_t>(i)].Section == shown.SectionNo &&
        hits[static_cast<std::size_t>(i)].Figure == shown.IllustNo)
      start = i;
  if (start < 0) return;
  const bool narrowing = top_.Vehicle().Job().Identified;
  int chosen = -1;
  for (int step = 1; step < count && chosen < 0; ++step) {
    // Wraps at both ends: with 5 hits, start 0 and direction -1, step 1 gives (-1 % 5 + 5) % 5 =
    // 4.
    const int i = ((start + direction * step) % count + count) % count;
    // With the job identified, hits that do not apply are skipped; since step stays below the
    // count the start hit itself is never chosen again.
    if (!narrowing || hits[static_cast<std::size_t>(i)].Applicable) chosen = i;
  }
  if (chosen < 0) return;
  const THitListRec hit = hits[static_cast<std::size_t>(chosen)];
  int index = data_.FindEntry(hit.Section, hit.Figure);
  // A hit without an entry becomes a new entry.
  if (index < 0)
    index = data_.AddListEntry(hit.Applicable, hit.Section, hit.Figure, hit.SectionName, hit.FigureName, hit.File, "");
  ShowEntry(index);
}

void TFormImageText::MatchOn(bool checked) {
  // When the ticks cannot be committed, the box goes back to its old state without firing again.
  if (!CommitSelections()) {
    const QSignalBlocker block(wMatchOn);
    wMatchOn->setChecked(!checked);
    return;
  }
  top_.Vehicle().Job().Identified = checked;
  // The shown entry is rebuilt so that its parts follow the new identification.
  if (lastIndex_ >= 0) ShowEntry(lastIndex_);
}

void TFormImageText::AllSectionsIndex() {
  if (!CommitSelections()) return;
  TSearchLists& lists = top_.Searches().Lists();
  // The last hit list is reused only when it came from an all-sections search and is not empty;
  // otherwise it is cleared and searched again.
  if (lists.Hits.empty() || top_.Vehicle().Job().SearchKind != TSearchKind::AllSections) {
    lists.Hits.clear();
    lists.Chosen.clear();
    lists.BookmarkMode = false;
    if (!Guarded([&] { top_.Searches().SearchSections(""); })) return;
  }
  router_.ShowHitList(true);
}

void TFormImageText::PartsList() {
  // Leaving for the parts list: parts info and quantity editor closed, ticks committed, then
  // handed over; a failed commit stays here.
  router_.ClosePartsInfo();
  CloseQtyEditor();
  if (!CommitSelections()) return;
  HandOverSelections();
  router_.ShowPartsList();
}

void TFormImageText::Top() {
  router_.ClosePartsInfo();
  CloseQtyEditor();
  if (!CommitSelections()) return;
  HandOverSelections();
  // Beyond what the parts list button does, Top keeps all parts list lines, unloads the picture,
  // closes the catalog tables and clears the navigation stack.
  partsList_.KeepAllLines();
  ClearCallouts();
  data_.CloseCatalogTables();
  top_.NavStack().Clear();
  router_.ClosePartsInfo();
  router_.ShowTop();
}

void TFormImageText::Back() {
  router_.ClosePartsInfo();
  CloseQtyEditor();
  if (!CommitSelections()) return;
  const auto& rows = data_.Rows();
  if (mode_ == Mode::Linkage) {
    // In linkage mode each committed selection is handed back to the linkage screen.
    for (const TPartsRec& s : selections_) router_.LinkageTakeBack(s);
  } else if (mode_ == Mode::DCodeSelection) {
    // In D-code selection mode every part line is reported: the listed number when it has one (the
    // key then second), else the key, with its tick and its order quantity, or -1 when unticked.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
      if (!r.IsPartLine()) continue;
      TDCodeTakeBack back;
      back.Number = r.ListedNo.empty() ? r.Key : r.ListedNo;
      if (!r.ListedNo.empty()) back.SecondNumber = r.Key;
      back.Ticked = r.Selected;
      back.OrderQty = r.Selected ? source_->OrderQty(i).toInt() : -1;
      back.Qty = r.Qty;
      back.QtyKey = r.QtyKey;
      router_.DCodeTakeBack(back);
    }
  }
  ClearCallouts();
  data_.CloseCatalogTables();
  switch (mode_) {
    case Mode::Linkage:
      router_.ShowLinkageScreen();
      break;
    case Mode::DCodeSelection:
      router_.ShowScreen(TScreenKind::DCodeSelect);
      break;
    case Mode::Normal:
      // Normal mode pops the entry that PrepareVisit pushed.
      top_.NavStack().Pop();
      router_.ShowNavigationTop();
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Other controls

void TFormImageText::Original() { SectImg->ShowFitted(); }

void TFormImageText::AIC() {
  // The AIC window needs a VIN in the job.
  if (top_.Vehicle().Job().Vin.empty()) {
    Inform(tr("Please specify VIN"));
    return;
  }
  router_.ShowAicWindow();
}

void TFormImageText::Help() { ShowHelpTopic("Vantra", top_.Env().Language1, "data\\00000011.htm"); }

void TFormImageText::AddBookmark() {
  // A bookmark saves the shown entry's section and figure; with no entry shown nothing happens.
  if (lastIndex_ < 0) return;
  const TImgTxtListItem& entry = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  TFormSaveBM dialog(data_, entry.SectionNo, entry.IllustNo, this);
  dialog.exec();
}

void TFormImageText::PrintImageOnly() {
  QPrinter& printer = CurrentPrinter();
  if (!RunPrintDialog(printer)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  top_.Env().PreparePrinterPaper(1, &printer);
  // Copies are printed by hand: the dialog's count (at least 1) is read, the printer set to one
  // copy, and the picture page drawn that many times with a new page between, e.g. 3 copies give 3
  // pages.
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  QPainter painter;
  // When the painter cannot start on the printer nothing is printed, and the wait cursor is still
  // restored.
  if (painter.begin(&printer)) {
    for (int copy = 0; copy < copies; ++copy) {
      if (copy > 0) printer.newPage();
      SectImg->PaintPicturePage(painter, painter.viewport(), font(), VehicleTitleLine(), SectionTitleLine());
    }
    painter.end();
  }
  QApplication::restoreOverrideCursor();
}

void TFormImageText::PrintText(bool withPicture) {
  QPrinter& printer = CurrentPrinter();
  if (!RunPrintDialog(printer)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string section = CurrentSection();
  // All details of the shown section are loaded before the rows are printed.
  if (!section.empty()) data_.LoadAllDetails(section);
  const QString vehicleLine = VehicleTitleLine();
  const QString sectionLine = SectionTitleLine();
  TRepPrintText report(data_.Rows(), vehicleLine, sectionLine, PrintTextDataMonth(partsList_, top_));
  UseReportPaper(report, top_.Env());
  if (withPicture)
    report.SetFrontPage([&](QPainter& painter, const QRect& page) {
      SectImg->PaintPicturePage(painter, page, font(), vehicleLine, sectionLine);
    });
  QApplication::restoreOverrideCursor();
  PrintReport(this, report, printer, [](QPrinter&) { return true; });  // the dialog was answered above
}

void TFormImageText::CopyPicture() { SectImg->CopyToClipboard(); }

QString TFormImageText::VehicleTitleLine() const { return ::tarvo::VehicleTitleLine(top_); }

QString TFormImageText::SectionTitleLine() const {
  // With no entry shown the title line gets null.
  const bool shown = lastIndex_ >= 0 && lastIndex_ < static_cast<int>(data_.Entries().size());
  return ::tarvo::SectionTitleLine(shown ? &data_.Entries()[static_cast<std::size_t>(lastIndex_)] : nullptr);
}

}  // namespace tarvo
