/*
 * Builds the part-name hit list screen on the shared hit-list base: a read-only primary key, an
 * editable secondary key with a Search button, and the base's five-column grid below them.
 * OpenPartNameHits sets the caption, pushes this screen on the navigation stack and shows the
 * current hits. Search joins both keys into one word string, reruns the part-name search into the
 * shared search lists and shows the hits again. Return or Enter in the secondary key runs Search
 * through the event filter. Back clears the navigation stack and returns to the top screen.
 */
#include "viewer/search/tformpartnamehit.h"

#include "platform/prompter.h"
#include "viewer/core/halfwidth.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace tarvo {

namespace {}  // namespace

TFormPartNameHit::TFormPartNameHit(TDataTop& top, TScreenRouter& router, QWidget* parent)
    : THitListScreen(top, router, parent) {
  setObjectName(QStringLiteral("FormPartNameHit"));
  primaryLabel_ = new QLabel(this);
  primary_ = new QLabel(this);
  primary_->setObjectName(QStringLiteral("PrimaryKey"));
  primary_->setFrameShape(QFrame::Panel);
  primary_->setFrameShadow(QFrame::Sunken);
  secondaryLabel_ = new QLabel(this);
  secondary_ = new QLineEdit(this);
  secondary_->setObjectName(QStringLiteral("SecondaryKey"));
  // The filter turns Return or Enter in this field into Search and consumes the key (see
  // eventFilter).
  secondary_->installEventFilter(this);
  searchBtn_ = new QPushButton(this);
  searchBtn_->setObjectName(QStringLiteral("SearchBtn"));
  // Not auto-default, so Enter in the secondary key reaches Search only through the event filter.
  searchBtn_->setAutoDefault(false);
  searchBtn_->setMinimumWidth(100);
  primary_->setFixedWidth(300);
  // The label takes the line edit's height so that both key rows are equally tall.
  primary_->setMinimumHeight(secondary_->sizeHint().height());
  secondary_->setFixedWidth(300);
  for (QLabel* l : {primaryLabel_, secondaryLabel_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  secondaryLabel_->setBuddy(secondary_);

  auto* keys = new QGridLayout;
  keys->addWidget(primaryLabel_, 0, 0);
  keys->addWidget(primary_, 0, 1);
  keys->addWidget(secondaryLabel_, 1, 0);
  keys->addWidget(secondary_, 1, 1);
  keys->addWidget(searchBtn_, 1, 2);
  keys->setColumnStretch(3, 1);
  TopArea()->addLayout(keys);

  connect(searchBtn_, &QPushButton::clicked, this, &TFormPartNameHit::Search);
  std::vector<std::pair<QString, int>> columns;
  // Five columns with widths in pixels; their header texts are set later by RetranslateUi.
  for (int width : {90, 200, 108, 78, 400}) columns.emplace_back(QString(), width);
  SetColumns(columns);
  SetTexts([](const THitListRec& h, int column) {
    const std::string* texts[] = {&h.DCode, &h.PartName, &h.Section, &h.Figure};
    // Columns 0 to 3 show D-code, part name, section and figure; column 4 (and any later index)
    // shows JoinedNames of the record.
    return column < 4 ? Q(*texts[column]) : JoinedNames(h);
  });
  RetranslateUi();
}

void TFormPartNameHit::RetranslateUi() {
  THitListScreen::RetranslateUi();
  BackButton()->setText(tr("Ba&ck"));
  primaryLabel_->setText(tr("Primary Search Key ="));
  secondaryLabel_->setText(tr("Secondary Search Key ="));
  searchBtn_->setText(tr("Search"));
  SetHeaders({tr("D-Code"), tr("Part Name"), tr("Section No"), tr("Div."), tr("Section Name")});
  // The caption is rebuilt only after OpenPartNameHits has set one, so a screen without a title
  // stays without one.
  if (!windowTitle().isEmpty()) SetCaption();
}

void TFormPartNameHit::SetCaption() {
  setWindowTitle(tr("Part Name Hit List") + QLatin1Char(' ') + Q(top_.Display().Caption()));
}

void TFormPartNameHit::SetPrimaryKey(const QString& key) { primary_->setText(key); }

void TFormPartNameHit::OpenPartNameHits() {
  SetCaption();
  top_.NavStack().Push(TScreenKind::PartNameHit, true);
  secondary_->clear();
  SetUpMatchOn();
  ShowHits();
}

void TFormPartNameHit::Search() {
  QString secondary = secondary_->text().trimmed();
  // Only the typed secondary key is converted here; the primary key is used as it is shown.
  if (top_.Connections().HomeMarket()) secondary = Q(FullToHalfWidth(secondary.toStdString()));
  // For example, primary "BRAKE" and an empty secondary give "BRAKE " and then "BRAKE"; two empty
  // keys give an empty string.
  const QString words = (primary_->text().trimmed() + QLatin1Char(' ') + secondary).trimmed();
  TSearchLists& lists = top_.Searches().Lists();
  // Old hits are dropped before the search, so a search that throws leaves an empty list for
  // ShowHits to show.
  lists.Hits.clear();
  lists.BookmarkMode = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    top_.Searches().SearchPartName(words.toStdString());
  } catch (const std::exception& e) {
    // The wait cursor is restored before the message box opens; ShowHits then redraws the emptied
    // list.
    QApplication::restoreOverrideCursor();
    ShowMessage(MsgKind::Error, "", e.what());
    ShowHits();
    return;
  }
  QApplication::restoreOverrideCursor();
  ShowHits();
}

QString TFormPartNameHit::NothingTickedText() const { return tr("Please select part name"); }

// Records in the job that the vehicle was reached by a part-name search.
void TFormPartNameHit::BeforeOpening() { top_.Vehicle().Job().SearchKind = TSearchKind::PartName; }

void TFormPartNameHit::Back() {
  // The stack is emptied so that the top screen starts without an illustration screen in use.
  top_.NavStack().Clear();
  router_.ShowTop();
}

bool TFormPartNameHit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == secondary_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Search();
      return true;
    }
  }
  return THitListScreen::eventFilter(watched, event);
}

}  // namespace tarvo
