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
#include "viewer/browse/tformsavebm.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/screenrouter.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/linkage/tformtransferhistory.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string WithoutHyphens(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
  return s;
}

void Inform(const QString& text) { ShowMessage(MsgKind::Info, "", text.toStdString()); }

// Runs a step that reads the catalogue; a failure shows its message and ends the step.
template <class F>
bool Guarded(F&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return false;
  }
}

}  // namespace

TFormImageText::TFormImageText(TDataTop& top, TDataImageText& data, TDataPartsList& partsList, TScreenRouter& router,
                               QWidget* parent)
    : Retranslating<QWidget>(parent),
      top_(top),
      data_(data),
      partsList_(partsList),
      router_(router),
      source_(std::make_unique<TImageTextGrid>(data.Rows())) {
  setObjectName(QStringLiteral("FormImageText"));
  data_.SetSelections(&selections_);
  source_->OnTick = [this](int row, bool ticked) { return SetTick(row, ticked); };
  source_->OnUnfolding = [this](int header) { Unfolding(header); };
  ShowTransferHistory = [this](int row) {
    std::vector<TSupersessionItem> items;
    if (!Guarded([&] { items = data_.FillSupersessionList(row); })) return;
    TFormTransferHistory::Run(this, items, [this, row](const TSupersessionItem& item) {
      Guarded([&] { data_.ApplySupersessionChoice(row, item); });
    });
  };
  BuildControls();
  RetranslateUi();
}

TFormImageText::~TFormImageText() {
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
  connect(SelectCmb, &QComboBox::activated, this, [this](int index) { SelectEntry(index); });
  button(EllipsisBtn, "EllipsisBtn");
  EllipsisBtn->setText(QStringLiteral("..."));
  EllipsisBtn->hide();  // the figure-name memo view comes with the memo screens
  button(AddRefBtn, "AddRefBtn");
  MenuAddRef = new QMenu(this);
  MenuAddRef->setObjectName(QStringLiteral("MenuAddRef"));
  PicIdxItem = MenuAddRef->addAction(QString());
  PicIdxItem->setObjectName(QStringLiteral("PicIdxItem"));
  PicIdxItem->setVisible(false);  // the pictorial index comes with its own screen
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
  HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  connect(HelpBtn, &QToolButton::clicked, this, &TFormImageText::Help);
  picture(PrintBtn, "PrintBtn");
  PrintBtn->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  MenuPrint = new QMenu(this);
  MenuPrint->setObjectName(QStringLiteral("MenuPrint"));
  ImageTextItem = MenuPrint->addAction(QString());
  ImageTextItem->setObjectName(QStringLiteral("ImageTextItem"));
  ImageTextItem->setVisible(false);  // the text report comes with printing
  ImageOnlyItem = MenuPrint->addAction(QString());
  ImageOnlyItem->setObjectName(QStringLiteral("ImageOnlyItem"));
  TextOnlyItem = MenuPrint->addAction(QString());
  TextOnlyItem->setObjectName(QStringLiteral("TextOnlyItem"));
  TextOnlyItem->setVisible(false);
  CopyItem = MenuPrint->addAction(QString());
  CopyItem->setObjectName(QStringLiteral("CopyItem"));
  connect(ImageOnlyItem, &QAction::triggered, this, &TFormImageText::PrintImageOnly);
  connect(CopyItem, &QAction::triggered, this, &TFormImageText::CopyPicture);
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
  BookmarkSrchItem->setVisible(false);  // the history and bookmark list comes with its screen
  BookmarkAddItem = MenuBookmark->addAction(QString());
  BookmarkAddItem->setObjectName(QStringLiteral("BookmarkAddItem"));
  connect(BookmarkAddItem, &QAction::triggered, this, &TFormImageText::AddBookmark);
  connect(BookmarkBtn, &QPushButton::clicked, this,
          [this] { MenuBookmark->popup(BookmarkBtn->mapToGlobal(QPoint(0, -36))); });
  // The bulletin lists and the section memo come with their screens.
  button(PartBltnBtn, "PartBltnBtn");
  PartBltnBtn->hide();
  button(ServiceBltnBtn, "ServiceBltnBtn");
  ServiceBltnBtn->hide();
  button(MemoBtn, "MemoBtn");
  MemoBtn->hide();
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
  Grid->setItemDelegateForColumn(ColOrderQty, qtyDelegate_);
  Grid->horizontalHeader()->setFixedHeight(60);
  Grid->horizontalHeader()->setSectionsClickable(true);
  Grid->installEventFilter(this);
  connect(Grid, &TGridView::CellClicked, this, [this](int row, int column) {
    if (row < 0 || row >= static_cast<int>(data_.Rows().size())) return;
    const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
    if (r.Kind == TPartsRowKind::Header || (r.IsPartLine() && column == ColText)) ToggleRow(row);
  });
  connect(Grid, &TGridView::CellButtonClicked, this, &TFormImageText::CellButton);
  connect(Grid, &TGridView::SelectedRowChanged, this, &TFormImageText::ShowCurrentKeys);
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section == ColPrice) TogglePriceKind();
  });
  // Folding by the keyboard (the grid's own + and -) keeps the headers' expanded flags.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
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
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setChildrenCollapsible(false);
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
  bottomRow->addStretch(1);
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
  model_->SetHeaders({tr("D-Code"), tr("Part Name\nPart Number\nDescription"), tr("\nQty"), tr("Ord\nQty"),
                      tr("\nInfo."), tr("\nS/S"), tr("\nPrice")});
  UpdateCaption();
}

void TFormImageText::UpdateCaption() { setWindowTitle(tr("Catalog Image/Text") + u' ' + Q(top_.Caption())); }

void TFormImageText::showEvent(QShowEvent* event) {
  Retranslating<QWidget>::showEvent(event);
  Activate();
}

void TFormImageText::resizeEvent(QResizeEvent* event) {
  Retranslating<QWidget>::resizeEvent(event);
  if (SectImg->PictureLoaded()) SectImg->FitToWindow();
}

// Space and Enter on a header row toggle its group as a click does.
bool TFormImageText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = Grid->CurrentRow();
    const bool toggleKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (toggleKey && key->modifiers() == Qt::NoModifier && row >= 0 &&
        row < static_cast<int>(data_.Rows().size()) &&
        data_.Rows()[static_cast<std::size_t>(row)].Kind == TPartsRowKind::Header) {
      ToggleRow(row);
      return true;
    }
  }
  return Retranslating<QWidget>::eventFilter(watched, event);
}

void TFormImageText::Activate() {
  if (mode_ != Mode::Linkage) EnableListButton();
}

void TFormImageText::EnableListButton() {
  if (mode_ == Mode::Linkage) return;
  ListBtn->setEnabled(!selections_.empty() || partsList_.Count() > 0);
}

// ---------------------------------------------------------------------------------------------
// Visits and entries

void TFormImageText::PrepareVisit() {
  UpdateCaption();
  lastIndex_ = -1;
  Guarded([&] { data_.OpenCatalogTables(); });
  const bool normal = mode_ == Mode::Normal;
  wMatchOn->setVisible(normal);
  ListBtn->setVisible(normal);
  TopBtn->setVisible(normal);
  AddRefBtn->setEnabled(normal);
  SelectCmb->setEnabled(mode_ != Mode::DCodeSelection);
  BackBtn->setText(tr("Ba&ck"));
  BackBtn->setDefault(!normal);
  BookmarkSrchItem->setEnabled(normal);
  if (normal) {
    const bool vehicle = !top_.ModelCodes().empty();
    wMatchOn->setEnabled(vehicle);
    wMatchOn->setChecked(vehicle && top_.Job().Identified);
    top_.NavStack().Push(TScreenKind::ImageText, true);
  }
}

void TFormImageText::OpenVisit(bool fromHits) {
  PrepareVisit();
  int index = -1;
  Guarded([&] {
    if (fromHits) {
      TSearchLists& lists = top_.SearchLists();
      for (int position : lists.Chosen) {
        if (position < 0 || position >= static_cast<int>(lists.Hits.size())) continue;
        const THitListRec& hit = lists.Hits[static_cast<std::size_t>(position)];
        int entry = data_.FindEntry(hit.Section, hit.Figure);
        if (entry < 0) {
          entry = data_.AddListEntry(hit.Applicable, hit.Section, hit.Figure, hit.SectionName, hit.FigureName,
                                     hit.File, "");
        } else {
          data_.Entries()[static_cast<std::size_t>(entry)].DcodeFilter.clear();
        }
        data_.Entries()[static_cast<std::size_t>(entry)].PendingHits = true;
        if (index < 0 && hit.Selected == kHitChosen) index = entry;
      }
    } else if (PictorialIndexSelection) {
      if (std::vector<TPicIdxSelection>* selection = PictorialIndexSelection())
        index = data_.FillFromPictorialIndex(*selection);
    }
  });
  FillList();
  if (index < 0) index = SelectCmb->currentIndex();
  data_.SingleEntryMode = data_.Entries().size() == 1;
  top_.SearchLists().SectionHits.clear();
  ShowEntry(index);
}

void TFormImageText::ShowEntry(int index) {
  FillList();
  SelectEntry(index);
}

int TFormImageText::FindEntry(const std::string& section, const std::string& illust) const {
  return data_.FindEntry(section, illust);
}

void TFormImageText::ClearEntries() {
  CloseQtyEditor();
  data_.ClearEntries();
  selections_.clear();
  lastIndex_ = -1;
  {
    const QSignalBlocker block(SelectCmb);
    SelectCmb->clear();
  }
  ClearCallouts();
  data_.Rows().clear();
  RebuildGrid();
  EnableListButton();
}

void TFormImageText::FillList() {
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
  const std::filesystem::path cd = top_.CdFolder().empty() ? top_.RootDB().folder() : std::filesystem::path(top_.CdFolder());
  return cd / "image";
}

// A change of entry: the selections of the previous one are committed first (the list goes back
// when that fails), then the grid is built, the picture loaded and the selections restored.
void TFormImageText::SelectEntry(int index) {
  std::vector<TImgTxtListItem>& entries = data_.Entries();
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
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
  PrevBtn->setEnabled(single || (!dcode && index > 0));
  NextBtn->setEnabled(single || (!dcode && index < static_cast<int>(entries.size()) - 1));

  TImgTxtListItem& entry = entries[static_cast<std::size_t>(index)];
  SectImg->PrefetchEntryPicture(PictureFolder(), entry.FileName);  // decoded while the parts text is built
  SectImg->SetCallouts(nullptr, nullptr);
  allExpanded_ = false;
  bool memoOpened = false;
  Guarded([&] {
    memoOpened = data_.OpenMemoTables(entry.SectionNo);
    data_.BuildPartsText(entry.Applicable, entry.SectionNo, entry.IllustNo, entry.DcodeFilter, entry.FileName);
  });
  RebuildGrid();
  SectImg->SetCallouts(&data_.PartCallouts(), &data_.SectionCallouts());

  pictureLoaded_ = false;
  try {
    pictureLoaded_ = SectImg->LoadEntryPicture(PictureFolder(), entry.FileName);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }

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
  if (special)
    Inform(tr("Special color (exclusive color for fleet vehicles)\nThis vehicle has an exclusive body color according "
              "to the customer's request\nPlease note that it may be necessary to paint parts that replicate the "
              "body color in the exclusive color."));
}

void TFormImageText::RebuildGrid() {
  source_->Reset();
  source_->NetPrices = false;
  source_->SupersessionButtons = mode_ != Mode::Linkage;
  source_->InfoButtons = static_cast<bool>(ShowPartsInfo);
  source_->SupersessionActs = static_cast<bool>(ShowTransferHistory);
  model_->SetPriceHeaderRed(false);
  model_->Reload();
}

void TFormImageText::MarkPendingHits(TImgTxtListItem& entry) {
  if (!entry.PendingHits) return;
  const TSearchKind kind = top_.Job().SearchKind;
  if (kind != TSearchKind::PartName && kind != TSearchKind::DCode && kind != TSearchKind::PartNumber) return;
  for (const THitListRec& hit : top_.SearchLists().Hits) {
    if (hit.Selected == kHitNotChosen || hit.Section != entry.SectionNo || hit.Figure != entry.IllustNo) continue;
    const std::string dcode = WithoutHyphens(hit.DCode);
    const auto& rows = data_.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      if (rows[static_cast<std::size_t>(r)].Kind == TPartsRowKind::Header && rows[static_cast<std::size_t>(r)].Key == dcode) {
        ExpandWithAutoTick(r);
        break;
      }
  }
  entry.PendingHits = false;
}

// ---------------------------------------------------------------------------------------------
// Selections

std::string TFormImageText::GroupDcode(int row) const {
  const int header = data_.GroupHeaderOf(row);
  return header < 0 ? std::string() : data_.Rows()[static_cast<std::size_t>(header)].Key;
}

bool TFormImageText::MatchesSelection(const TPartsRec& s, int row) const {
  if (lastIndex_ < 0) return false;
  const TImgTxtListItem& entry = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
  if (s.SecNo != entry.SectionNo || s.IllustNo != entry.IllustNo || s.Dcode != GroupDcode(row) ||
      s.QtyKey != r.QtyKey || s.Qty != r.Qty)
    return false;
  if (r.Kind == TPartsRowKind::SuperPart) return s.CatPartsNo == r.ListedNo;
  return s.CatPartsNo.empty() && s.PartsNo == r.Key;
}

int TFormImageText::FindSelection(int row) const {
  for (std::size_t i = 0; i < selections_.size(); ++i)
    if (MatchesSelection(selections_[i], row)) return static_cast<int>(i);
  return -1;
}

bool TFormImageText::SetTick(int row, bool ticked, bool openEditor) {
  auto& rows = data_.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(row)].IsPartLine()) return false;
  TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  r.Selected = ticked;
  const int found = FindSelection(row);
  const std::string dcode = GroupDcode(row);
  if (ticked) {
    int s = found;
    if (s < 0) {
      TPartsRec rec;
      if (lastIndex_ >= 0) {
        const TImgTxtListItem& entry = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
        rec.SecNo = entry.SectionNo;
        rec.IllustNo = entry.IllustNo;
      }
      rec.Dcode = dcode;
      rec.PartsNo = r.Key;
      rec.CatPartsNo = r.Kind == TPartsRowKind::SuperPart ? r.ListedNo : std::string();
      rec.QtyKey = r.QtyKey;
      rec.Qty = r.Qty;
      rec.Num = data_.HomeMarket() ? std::int16_t(1) : r.Qty;
      const int header = data_.GroupHeaderOf(row);
      if (header >= 0) rec.PartsName = rows[static_cast<std::size_t>(header)].Cells[ColText];
      rec.PartsKind = r.PartKind;
      rec.SSType = r.SSTypeFollowed;
      rec.RowText = r.SSTypeRead;
      rec.Price = r.ListPrice;
      rec.ACSF = r.ACSF;
      rec.ACHF = r.ACHF;
      rec.PartsBltn = r.PartsBulletin;
      rec.SvcBltn = r.ServiceBulletin;
      rec.MemoFlag = r.Memo;
      rec.NoSS = r.StopFlag;
      rec.QtyRate = r.Ratio;
      selections_.push_back(std::move(rec));
      s = static_cast<int>(selections_.size()) - 1;
    }
    source_->SetOrderQty(row, QString::number(selections_[static_cast<std::size_t>(s)].Num));
  } else {
    if (found >= 0) selections_.erase(selections_.begin() + found);
    source_->SetOrderQty(row, QString());
  }

  // Callout highlights: the line's own number (the listed number of a kind-2 line) and the
  // D-code. A line without a callout of its own shares the D-code's with the other such lines
  // of its group, so that one stays while another of them is ticked.
  const auto numberOf = [](const TPartsRowRec& line) {
    return line.Kind == TPartsRowKind::SuperPart ? line.ListedNo : line.Key;
  };
  const std::string number = numberOf(r);
  if (ticked) {
    SectImg->HighlightKey(number, true);
    SectImg->HighlightKey(dcode, true);
  } else {
    bool shared = false;
    if (!SectImg->HasPartCallout(number)) {
      const int header = data_.GroupHeaderOf(row);
      for (int i = header + 1; i < GroupEnd(header) && !shared; ++i) {
        const TPartsRowRec& other = rows[static_cast<std::size_t>(i)];
        shared = i != row && other.IsPartLine() && other.Selected && !SectImg->HasPartCallout(numberOf(other));
      }
    }
    if (!shared) {
      SectImg->HighlightKey(number, false);
      SectImg->HighlightKey(dcode, false);
    }
  }
  Refresh(row);
  EnableListButton();
  if (ticked && openEditor && !restoring_ && IsRowVisible(row)) {
    Grid->SelectRow(row);
    Grid->EditCell(row, ColOrderQty);
  }
  return true;
}

bool TFormImageText::CommitSelections() {
  CloseQtyEditor();
  auto& rows = data_.Rows();
  if (selections_.empty() || rows.empty() || lastIndex_ < 0) return true;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if (!r.IsPartLine() || !r.Selected) continue;
    const QString quantity = source_->OrderQty(i).trimmed();
    if (quantity.isEmpty()) {
      Inform(tr("Quantity not yet entered"));
      Grid->setFocus();
      Grid->SelectRow(i);
      Grid->EditCell(i, ColOrderQty);
      return false;
    }
    const int s = FindSelection(i);
    if (s < 0) continue;
    TPartsRec& sel = selections_[static_cast<std::size_t>(s)];
    sel.Num = static_cast<std::int16_t>(quantity.toInt());
    if (r.Kind == TPartsRowKind::SuperPart) sel.PartsNo = r.Key;
    const int header = data_.GroupHeaderOf(i);
    if (header >= 0) sel.PartsName = rows[static_cast<std::size_t>(header)].Cells[ColText];
    sel.PartsKind = r.PartKind;
    sel.SSType = r.SSTypeFollowed;
    sel.RowText = r.SSTypeRead;
    sel.Price = r.ListPrice;
    sel.ACSF = r.ACSF;
    sel.ACHF = r.ACHF;
    sel.PartsBltn = r.PartsBulletin;
    sel.SvcBltn = r.ServiceBulletin;
    sel.MemoFlag = r.Memo;
    sel.NoSS = r.StopFlag;
    sel.QtyRate = r.Ratio;
  }
  return true;
}

// Ticks the lines of earlier selections again, then opens their groups (which highlights the
// ticked lines' callouts).
void TFormImageText::RestoreSelections() {
  auto& rows = data_.Rows();
  std::vector<int> groups;
  restoring_ = true;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if (!r.IsPartLine()) continue;
    const int s = FindSelection(i);
    if (s < 0) continue;
    const TPartsRec& sel = selections_[static_cast<std::size_t>(s)];
    r.Selected = true;
    source_->SetOrderQty(i, QString::number(sel.Num));
    r.PartKind = sel.PartsKind;
    r.SSTypeFollowed = sel.SSType;
    r.SSTypeRead = sel.RowText;
    r.PartsBulletin = sel.PartsBltn;
    r.ServiceBulletin = sel.SvcBltn;
    r.Memo = sel.MemoFlag;
    r.StopFlag = sel.NoSS;
    r.Ratio = sel.QtyRate;
    if (r.Kind == TPartsRowKind::SuperPart) {
      r.Key = sel.PartsNo;
      r.Cells[ColText] = PartNumberDisplay(sel.PartsNo);
    }
    const int header = data_.GroupHeaderOf(i);
    if (header >= 0 && (groups.empty() || groups.back() != header)) groups.push_back(header);
  }
  for (int header : groups) Expand(header, false);
  restoring_ = false;
  if (!groups.empty()) model_->RowsChanged(0, static_cast<int>(rows.size()) - 1);
}

void TFormImageText::HandOverSelections() {
  std::vector<TPartsRec>& lines = partsList_.Lines();
  for (const TPartsRec& sel : selections_) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const TPartsRec& l) {
      return l.SecNo == sel.SecNo && l.Dcode == sel.Dcode && l.QtyKey == sel.QtyKey && l.Qty == sel.Qty &&
             (l.PartsNo == sel.PartsNo || l.CatPartsNo == sel.PartsNo);
    });
    TPartsRec* line = nullptr;
    if (it == lines.end()) {
      TPartsRec rec;
      rec.SecNo = sel.SecNo;
      rec.Dcode = sel.Dcode;
      rec.QtyKey = sel.QtyKey;
      rec.Qty = sel.Qty;
      rec.PartsNo = sel.PartsNo;
      line = &lines[static_cast<std::size_t>(partsList_.AppendLine(std::move(rec)))];
    } else {
      line = &*it;
    }
    if (line->PartsNo != sel.PartsNo) continue;
    line->PartsName = sel.PartsName;
    line->Num = sel.Num;
    line->Price = sel.Price;
    line->ACSF = sel.ACSF;
    line->ACHF = sel.ACHF;
    line->PartsKind = sel.PartsKind;
    line->SSType = sel.SSType;
    line->RowText = sel.RowText;
    line->CatPartsNo = sel.CatPartsNo;
    line->PartsBltn = sel.PartsBltn;
    line->SvcBltn = sel.SvcBltn;
    line->MemoFlag = sel.MemoFlag;
    line->NoSS = sel.NoSS;
    line->QtyRate = sel.QtyRate;
  }
}

bool TFormImageText::PreselectPart(const std::string& dcode, const std::string& number, const std::string& qtyKey,
                                   int qty, bool ticked, int orderQty) {
  const auto& rows = data_.Rows();
  int header = -1;
  for (int i = 0; i < static_cast<int>(rows.size()) && header < 0; ++i)
    if (rows[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header && rows[static_cast<std::size_t>(i)].Key == dcode)
      header = i;
  if (header < 0) return false;
  for (int i = header + 1; i < GroupEnd(header); ++i) {
    const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if (!r.IsPartLine() || r.QtyKey != qtyKey || r.Qty != qty) continue;
    const bool same = r.Kind == TPartsRowKind::SuperPart ? r.ListedNo == number : r.Key == number;
    if (!same) continue;
    SetTick(i, ticked, false);
    if (ticked) source_->SetOrderQty(i, QString::number(orderQty));
    Refresh(i);
    Grid->setFocus();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Groups

int TFormImageText::GroupEnd(int header) const {
  const auto& rows = data_.Rows();
  int end = header + 1;
  while (end < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(end)].Kind != TPartsRowKind::Header) ++end;
  return end;
}

int TFormImageText::SinglePart(int header) const {
  const auto& rows = data_.Rows();
  if (header < 0 || rows[static_cast<std::size_t>(header)].Qty != 1) return -1;
  for (int i = header + 1; i < GroupEnd(header); ++i)
    if (rows[static_cast<std::size_t>(i)].IsPartLine()) return i;
  return -1;
}

bool TFormImageText::IsExpanded(int headerRow) const {
  const auto& rows = data_.Rows();
  return headerRow >= 0 && headerRow < static_cast<int>(rows.size()) &&
         rows[static_cast<std::size_t>(headerRow)].Kind == TPartsRowKind::Header &&
         rows[static_cast<std::size_t>(headerRow)].Selected;
}

bool TFormImageText::IsRowVisible(int row) const { return model_->IsVisible(row); }

QString TFormImageText::OrderQty(int row) const { return source_->OrderQty(row); }

// The lines of a group as it unfolds: details on first showing, callouts of ticked lines.
void TFormImageText::Unfolding(int header) {
  auto& rows = data_.Rows();
  TPartsRowRec& h = rows[static_cast<std::size_t>(header)];
  const std::string dcode = h.Key;
  Guarded([&] {
    for (int i = header + 1; i < GroupEnd(header); ++i) {
      TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
      if (r.IsPartLine()) {
        if (!r.DetailsLoaded) data_.LoadPartDetails(i, dcode);
        if (r.Selected) HighlightTicked(i);
      } else if (r.Kind == TPartsRowKind::Note && !r.DetailsLoaded) {
        data_.LoadNoteLine(i);
      }
    }
  });
  h.DetailsLoaded = true;
  h.Selected = true;
}

void TFormImageText::HighlightTicked(int row) {
  const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
  if (!SectImg->HighlightKey(GroupDcode(row), true))
    SectImg->HighlightKey(r.Kind == TPartsRowKind::SuperPart ? r.ListedNo : r.Key, true);
}

void TFormImageText::Expand(int header, bool scroll) {
  if (header < 0 || IsExpanded(header)) return;
  if (model_->IsFolded(header)) model_->SetFolded(header, false);
  else Unfolding(header);
  const int end = GroupEnd(header);
  model_->RowsChanged(header, end - 1);
  if (scroll) {
    // The group's last row, then its header, scrolled into view.
    const auto* shown = qobject_cast<const TGridVisibleRows*>(Grid->model());
    if (!shown) return;
    for (int r = end - 1; r > header; --r)
      if (IsRowVisible(r)) {
        Grid->scrollTo(shown->FilterIndex(r, 0));
        break;
      }
    Grid->scrollTo(shown->FilterIndex(header, 0));
  }
}

void TFormImageText::ExpandWithAutoTick(int header) {
  if (IsExpanded(header)) return;
  const auto& rows = data_.Rows();
  const bool opened =
      !rows[static_cast<std::size_t>(header)].DetailsLoaded && data_.OpenMemoTables(CurrentSection());
  Expand(header, true);
  const int part = SinglePart(header);
  if (part >= 0 && !rows[static_cast<std::size_t>(part)].Selected) SetTick(part, true, false);
  if (opened) data_.CloseMemoTables();
}

// Hides the group's lines that are not ticked; a group whose lines are all ticked stays open.
void TFormImageText::Collapse(int header) {
  if (!IsExpanded(header)) return;
  bool hides = false;
  for (int i = header + 1; i < GroupEnd(header) && !hides; ++i) hides = !source_->KeptWhenFolded(i);
  if (!hides) return;
  model_->SetFolded(header, true);
  data_.Rows()[static_cast<std::size_t>(header)].Selected = false;
}

void TFormImageText::ToggleRow(int row) {
  auto& rows = data_.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  if (r.Kind == TPartsRowKind::Header) {
    const int part = SinglePart(row);
    if (!r.Selected) {
      bool opened = false;
      Guarded([&] { opened = !r.DetailsLoaded && data_.OpenMemoTables(CurrentSection()); });
      Expand(row, true);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (part >= 0) SetTick(part, !rows[static_cast<std::size_t>(part)].Selected);
      if (opened) data_.CloseMemoTables();
    } else if (part >= 0) {
      SetTick(part, !rows[static_cast<std::size_t>(part)].Selected);
      if (!rows[static_cast<std::size_t>(part)].Selected) Collapse(row);
    } else {
      Collapse(row);
    }
    return;
  }
  if (!r.IsPartLine()) return;
  if (!IsRowVisible(row)) {
    const int header = data_.GroupHeaderOf(row);
    ToggleRow(header);
    if (header < 0 || rows[static_cast<std::size_t>(header)].Qty < 2) return;
  }
  SetTick(row, !rows[static_cast<std::size_t>(row)].Selected);
}

void TFormImageText::ExpandAllGroups() {
  bool opened = false;
  Guarded([&] { opened = data_.OpenMemoTables(CurrentSection()); });
  model_->SetAllFolded(false);
  // Groups the model already showed unfolded (none normally) get their details as well.
  const auto& rows = data_.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header && !rows[static_cast<std::size_t>(i)].Selected)
      Unfolding(i);
  if (!rows.empty()) model_->RowsChanged(0, static_cast<int>(rows.size()) - 1);
  if (opened) data_.CloseMemoTables();
  allExpanded_ = true;
}

void TFormImageText::CollapseAllGroups() {
  const auto& rows = data_.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header) Collapse(i);
  allExpanded_ = false;
}

void TFormImageText::TogglePartNumbers() {
  if (allExpanded_) CollapseAllGroups();
  else ExpandAllGroups();
}

std::string TFormImageText::CurrentSection() const {
  if (lastIndex_ < 0 || lastIndex_ >= static_cast<int>(data_.Entries().size())) return {};
  return data_.Entries()[static_cast<std::size_t>(lastIndex_)].SectionNo;
}

int TFormImageText::FindGroupHeader(int row, std::string* text) const {
  const int header = data_.GroupHeaderOf(row);
  if (text) *text = header < 0 ? std::string() : data_.Rows()[static_cast<std::size_t>(header)].Cells[ColDcode];
  return header;
}

void TFormImageText::Refresh(int row) { model_->RowsChanged(row, row); }

void TFormImageText::DrawInfoMarks(int row) { Refresh(row); }

void TFormImageText::ColourPartRow(int row) { Refresh(row); }

int TFormImageText::FindRowByKey(const std::string& key) const {
  const auto& rows = data_.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if ((r.Kind == TPartsRowKind::Header || r.IsPartLine()) && (r.Key == key || (!r.ListedNo.empty() && r.ListedNo == key)))
      return i;
  }
  return -1;
}

void TFormImageText::CloseQtyEditor() { qtyDelegate_->Finish(); }

// ---------------------------------------------------------------------------------------------
// Grid buttons and the picture

void TFormImageText::CellButton(int row, int column) {
  const auto& rows = data_.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  if (column == ColDcode && r.Kind == TPartsRowKind::Note) ShowNote(row);
  else if (column == ColInfo && r.IsPartLine()) ShowInfo(row);
  else if (column == ColSS && r.Kind == TPartsRowKind::SuperPart) ShowSupersession(row);
}

void TFormImageText::ShowNote(int row) {
  std::string text;
  if (!Guarded([&] { text = data_.GetNoteText(row); })) return;
  router_.ShowDescription(tr("Application Description"), Q(text));
}

void TFormImageText::ShowInfo(int row) {
  if (!ShowPartsInfo) return;
  const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
  TPartsInfoRequest request;
  request.Section = CurrentSection();
  FindGroupHeader(row, &request.GroupText);
  request.Memo = r.Memo;
  request.ServiceBulletin = r.ServiceBulletin;
  request.PartsBulletin = r.PartsBulletin;
  request.SupersessionMemo = (r.SSTypeRead == "C" || r.SSTypeRead == "CG" || r.SSTypeRead == "G") && !r.StopFlag;
  request.Quantity = r.Qty * r.Ratio;
  request.QtyKey = r.QtyKey;
  request.ShownText = r.Cells[ColText];
  request.Number = r.Key;
  request.At = mapToGlobal(QPoint(0, 0));
  ShowPartsInfo(request);
}

void TFormImageText::ShowSupersession(int row) {
  if (!ShowTransferHistory) return;
  ShowTransferHistory(row);
  ColourPartRow(row);
  DrawInfoMarks(row);
}

void TFormImageText::TogglePriceKind() {
  if (data_.HomeMarket()) return;
  source_->NetPrices = !source_->NetPrices;
  model_->SetPriceHeaderRed(source_->NetPrices);
  if (!data_.Rows().empty()) model_->RowsChanged(0, static_cast<int>(data_.Rows().size()) - 1);
}

void TFormImageText::ShowCurrentKeys(int row) {
  const auto& rows = data_.Rows();
  std::vector<std::string> keys;
  const int header = row < 0 || row >= static_cast<int>(rows.size()) ? -1 : data_.GroupHeaderOf(row);
  if (header >= 0) {
    keys.push_back(rows[static_cast<std::size_t>(header)].Key);
    const auto add = [&](const TPartsRowRec& line) {
      keys.push_back(line.Key);
      if (!line.ListedNo.empty()) keys.push_back(line.ListedNo);
    };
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
  if (!hit.item || hit.section) return;
  const int row = FindRowByKey(hit.item->Name);
  if (row < 0) return;
  const int target = IsRowVisible(row) ? row : data_.GroupHeaderOf(row);
  if (target >= 0 && Grid->CurrentRow() != target) Grid->SelectRow(target);
}

void TFormImageText::PartCalloutClicked(const QString& name) {
  const int row = FindRowByKey(name.toStdString());
  if (row < 0) return;
  ToggleRow(row);
  Grid->SelectRow(IsRowVisible(row) ? row : data_.GroupHeaderOf(row));
}

void TFormImageText::SectionCalloutClicked(const QString& sectionText) {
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
  SectImg->SetCallouts(nullptr, nullptr);
  SectImg->Unload();
  pictureLoaded_ = false;
  data_.PartCallouts().clear();
  data_.SectionCallouts().clear();
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TFormImageText::Prev() {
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
  if (lastIndex_ < 0) return;
  TSearchLists& lists = top_.SearchLists();
  const bool searchList = top_.Job().SearchKind == TSearchKind::AllSections;
  std::vector<THitListRec>& hits = searchList ? lists.Hits : lists.SectionHits;
  if (!searchList && hits.empty()) {
    lists.BookmarkMode = true;
    if (!Guarded([&] { top_.SearchSections(""); })) return;
  }
  const TImgTxtListItem& shown = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  const int count = static_cast<int>(hits.size());
  int start = -1;
  for (int i = 0; i < count; ++i)
    if (hits[static_cast<std::size_t>(i)].Section == shown.SectionNo && hits[static_cast<std::size_t>(i)].Figure == shown.IllustNo)
      start = i;
  if (start < 0) return;
  const bool narrowing = top_.Job().Identified;
  int chosen = -1;
  for (int step = 1; step < count && chosen < 0; ++step) {
    const int i = ((start + direction * step) % count + count) % count;
    if (!narrowing || hits[static_cast<std::size_t>(i)].Applicable) chosen = i;
  }
  if (chosen < 0) return;
  const THitListRec hit = hits[static_cast<std::size_t>(chosen)];
  int index = data_.FindEntry(hit.Section, hit.Figure);
  if (index < 0)
    index = data_.AddListEntry(hit.Applicable, hit.Section, hit.Figure, hit.SectionName, hit.FigureName, hit.File, "");
  ShowEntry(index);
}

void TFormImageText::MatchOn(bool checked) {
  if (!CommitSelections()) {
    const QSignalBlocker block(wMatchOn);
    wMatchOn->setChecked(!checked);
    return;
  }
  top_.Job().Identified = checked;
  if (lastIndex_ >= 0) ShowEntry(lastIndex_);
}

void TFormImageText::AllSectionsIndex() {
  if (!CommitSelections()) return;
  TSearchLists& lists = top_.SearchLists();
  if (lists.Hits.empty() || top_.Job().SearchKind != TSearchKind::AllSections) {
    lists.Hits.clear();
    lists.Chosen.clear();
    lists.BookmarkMode = false;
    if (!Guarded([&] { top_.SearchSections(""); })) return;
  }
  router_.ShowHitList(true);
}

void TFormImageText::PartsList() {
  if (ClosePartsInfo) ClosePartsInfo();
  CloseQtyEditor();
  if (!CommitSelections()) return;
  HandOverSelections();
  router_.ShowPartsList();
}

void TFormImageText::Top() {
  if (ClosePartsInfo) ClosePartsInfo();
  CloseQtyEditor();
  if (!CommitSelections()) return;
  HandOverSelections();
  partsList_.KeepAllLines();
  ClearCallouts();
  data_.CloseCatalogTables();
  top_.NavStack().Clear();
  if (ClosePartsInfo) ClosePartsInfo();
  router_.ShowTop();
}

void TFormImageText::Back() {
  if (ClosePartsInfo) ClosePartsInfo();
  CloseQtyEditor();
  if (!CommitSelections()) return;
  const auto& rows = data_.Rows();
  if (mode_ == Mode::Linkage && LinkageTakeBack) {
    for (const TPartsRec& s : selections_) LinkageTakeBack(s);
  } else if (mode_ == Mode::DCodeSelection && DCodeTakeBack) {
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
      DCodeTakeBack(back);
    }
  }
  ClearCallouts();
  data_.CloseCatalogTables();
  switch (mode_) {
    case Mode::Linkage:
      if (ShowLinkageScreen) ShowLinkageScreen();
      break;
    case Mode::DCodeSelection:
      router_.ShowScreen(TScreenKind::DCodeSelect);
      break;
    case Mode::Normal:
      top_.NavStack().Pop();
      router_.ShowNavigationTop();
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Other controls

void TFormImageText::Original() { SectImg->ShowFitted(); }

void TFormImageText::AIC() {
  if (top_.Job().Vin.empty()) {
    Inform(tr("Please specify VIN"));
    return;
  }
  if (ShowVehicleSpecification) ShowVehicleSpecification();
}

void TFormImageText::Help() { ShowHelpTopic("Vantra", top_.Env().Language1, "data\\00000011.htm"); }

void TFormImageText::AddBookmark() {
  if (lastIndex_ < 0) return;
  const TImgTxtListItem& entry = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  TFormSaveBM dialog(data_, entry.SectionNo, entry.IllustNo, this);
  dialog.exec();
}

void TFormImageText::PrintImageOnly() {
  QPrinter& printer = CurrentPrinter();
  const bool accepted = RunPrintDialog ? RunPrintDialog(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
  if (!accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  top_.Env().PreparePrinterPaper(1, &printer);
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  QPainter painter;
  if (painter.begin(&printer)) {
    for (int copy = 0; copy < copies; ++copy) {
      if (copy > 0) printer.newPage();
      SectImg->PaintPicturePage(painter, painter.viewport(), font(), VehicleTitleLine(), SectionTitleLine());
    }
    painter.end();
  }
  QApplication::restoreOverrideCursor();
}

void TFormImageText::CopyPicture() { SectImg->CopyToClipboard(); }

QString TFormImageText::VehicleTitleLine() const {
  const TJobRec& job = top_.Job();
  const QString base = tr("Model/Year") + u':' + Q(job.CarNames) + u' ' + Q(job.ModelYear);
  const std::string plate = Trim(job.LicensePlate);
  if (!plate.empty()) return tr("License Plate") + u':' + Q(plate) + u' ' + base;
  if (!job.CustomerNo.empty() || !Trim(job.LastName).empty() || !Trim(job.FirstName).empty())
    return tr("Customer") + u':' + Q(Trim(job.LastName)) + u' ' + Q(Trim(job.FirstName)) + u' ' + base;
  if (!job.Vin.empty()) return QStringLiteral("VIN:") + Q(top_.VinText(job.Vin)) + u' ' + base;
  return base;
}

QString TFormImageText::SectionTitleLine() const {
  if (lastIndex_ < 0 || lastIndex_ >= static_cast<int>(data_.Entries().size())) return tr("Section") + u':';
  const TImgTxtListItem& e = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  return tr("Section") + u':' + Q(e.SectionNo) + u' ' + Q(e.IllustNo) + u' ' + Q(e.SectionName) + Q(e.IllustName);
}

}  // namespace tarvo
