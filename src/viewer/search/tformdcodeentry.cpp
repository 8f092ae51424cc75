/*
 * Builds the entry screen of the multiple D-code search: a vehicle header, a scrolled grid of 100
 * upper-case boxes of up to six characters numbered down five columns of 20, and Search, Clear and
 * Back buttons. Open creates the search data module if needed and empties the boxes. Search checks
 * the entries, records the job in the history, sets the identified flag, runs the search and then
 * pushes and shows the selection screen. Close tears down the selection screen and image entries
 * before freeing the data module, so the next Open or Search starts with a new one.
 */
#include "viewer/search/tformdcodeentry.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/prompter.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/search/dcodemessages.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/history.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QValidator>
#include <QVBoxLayout>

#include <exception>

namespace tarvo {

namespace {

// Whatever is typed into a box is upper case.
class TUpperCase final : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    // The validator upper-cases text as it is typed or pasted and accepts every text; setMaxLength
    // alone limits the length.
    input = input.toUpper();
    return Acceptable;
  }
};

// Geometry of the boxes: 5 columns of 20.
constexpr int kRows = 20;
// 20 rows by 5 columns gives 100 boxes, the most RunDCodeSearch accepts.
constexpr int kColumns = 5;

}  // namespace

TFormDCodeEntry::TFormDCodeEntry(TDataTop& top, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), top_(top), router_(router) {
  setObjectName(QStringLiteral("FormDCodeEntry"));
  header_ = BuildDCodeHeader(this, top_.Env().VinFieldMode);
  wVDS = header_.Vds;
  wVIS3 = header_.Vis3;
  wCategory = header_.Category;
  wCarName = header_.CarName;

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  BuildBoxes();

  SearchBtn = new QPushButton(this);
  SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
  BackBtn = new QPushButton(this);
  BackBtn->setObjectName(QStringLiteral("BackBtn"));
  ClearBtn = new QPushButton(this);
  ClearBtn->setObjectName(QStringLiteral("ClearBtn"));
  for (QPushButton* b : {SearchBtn, BackBtn, ClearBtn}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
  }
  connect(SearchBtn, &QPushButton::clicked, this, &TFormDCodeEntry::Search);
  connect(BackBtn, &QPushButton::clicked, this, &TFormDCodeEntry::Back);
  connect(ClearBtn, &QPushButton::clicked, this, &TFormDCodeEntry::Clear);

  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("Caption"));
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  title->setFont(bold);
  // The caption follows the window title, so the setWindowTitle in RetranslateUi updates it too.
  connect(this, &QWidget::windowTitleChanged, title, &QLabel::setText);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SearchBtn);
  buttons->addWidget(ClearBtn);
  buttons->addStretch();
  buttons->addWidget(BackBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(header_.Panel);
  layout->addWidget(ScrollBox, 1);
  layout->addLayout(buttons);
  // Tab from the last box moves on to Search.
  setTabOrder(boxes_.back(), SearchBtn);

  RetranslateUi();
}

TFormDCodeEntry::~TFormDCodeEntry() = default;

void TFormDCodeEntry::BuildBoxes() {
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("Boxes"));
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      // Numbering runs down each column: column 1, row 0 is box 21.
      const int k = kRows * c + r + 1;
      auto* label = new QLabel(QString::number(k), area);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Right-aligned against the box; wide enough for "100".
      label->setGeometry(150 * c + 8, 27 * r + 6, 28, 19);
      auto* box = new QLineEdit(area);
      box->setObjectName(QStringLiteral("Edit%1").arg(k));
      // Each column is 150 pixels wide and each row 27 high; the box starts 32 pixels to the right
      // of its label.
      box->setGeometry(150 * c + 40, 27 * r + 4, 80, 23);
      box->setMaxLength(6);
      box->setValidator(new TUpperCase(box));
      box->setAttribute(Qt::WA_InputMethodEnabled, false);
      // This filter makes Return and Enter in a box move the focus on.
      box->installEventFilter(this);
      boxes_.push_back(box);
    }
  }
  // Box k follows box k-1 (down the columns).
  std::vector<QLineEdit*> ordered(boxes_.begin(), boxes_.end());
  for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
  area->setMinimumSize(150 * kColumns + 20, 27 * kRows + 8);
  ScrollBox->setWidget(area);
  // Not resizable, so the area keeps its minimum size and the scroll area scrolls instead of
  // squeezing the fixed geometry.
  ScrollBox->setWidgetResizable(false);
}

void TFormDCodeEntry::RetranslateUi() {
  setWindowTitle(tr("Enter multiple D-Codes"));
  header_.VinLabel->setText(tr("Vehicle No (VIN)"));
  header_.CategoryLabel->setText(tr("Model/Category"));
  header_.CarNameLabel->setText(tr("Model Name"));
  SearchBtn->setText(tr("Search"));
  BackBtn->setText(tr("Ba&ck"));
  ClearBtn->setText(tr("Clear"));
}

bool TFormDCodeEntry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return or Enter in any box moves the focus like Tab and is consumed there; every other event
    // goes on to the base filter.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
      focusNextChild();
      return true;
    }
  }
  return Retranslating<QWidget>::eventFilter(watched, event);
}

std::vector<std::string> TFormDCodeEntry::Entries() const {
  std::vector<std::string> texts;
  texts.reserve(boxes_.size());
  for (const QLineEdit* box : boxes_) texts.push_back(box->text().toStdString());
  return texts;
}

void TFormDCodeEntry::Open() {
  // The data module is created only when missing and is kept across searches until Close frees it.
  if (!search_) search_ = std::make_unique<TDataDCode>(top_);
  for (QLineEdit* box : boxes_) box->clear();
  Activate();
}

void TFormDCodeEntry::Activate() {
  FillDCodeHeader(header_, top_);
  Box(1)->setFocus();
  ScrollBox->ensureWidgetVisible(Box(1));
}

void TFormDCodeEntry::Clear() {
  for (QLineEdit* box : boxes_) box->clear();
  Box(1)->setFocus();
  ScrollBox->ensureWidgetVisible(Box(1));
}

void TFormDCodeEntry::Search() {
  const std::vector<std::string> entries = Entries();
  // EntryProblem runs first, so the length_error of RunDCodeSearch is not reached from this
  // screen.
  if (const char* problem = TDataDCode::EntryProblem(entries)) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, dcodemsg::kEntryContext, problem);
    Box(1)->setFocus();
    return;
  }
  if (!search_) search_ = std::make_unique<TDataDCode>(top_);
  try {
    // The job is recorded in the history before the search, and Identified is set from whether
    // model codes exist; the search reads that flag as narrowing.
    top_.History().Record(top_.Vehicle().Job());
    top_.Vehicle().Job().Identified = !top_.Vehicle().ModelCodes().empty();
    search_->RunDCodeSearch(entries);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // The selection screen works on search_, which this screen still owns; Close shuts the selection
  // screen before freeing it.
  top_.NavStack().Push(TScreenKind::DCodeSelect, true);
  router_.ShowDCodeSelection(*search_);
}

void TFormDCodeEntry::Back() {
  router_.ShowTop();
  Close();
}

void TFormDCodeEntry::Close() {
  router_.CloseDCodeSelection();
  router_.ClearImageEntries();
  for (QLineEdit* box : boxes_) box->clear();
  search_.reset();
  // Inside an MDI sub-window the whole frame is hidden, otherwise only this widget.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->hide();
  } else {
    hide();
  }
}

}  // namespace tarvo
