/*
 * Adapts the shared hit-list screen to the top screen's searches. The search kind of the current
 * job picks one of three layouts, and the layout decides the headers, column widths, cell texts
 * and caption. SetUpColumns applies a layout and shows the hits. SetReturnMode and Back decide
 * whether the list leads back to the illustration screen or to the top screen, and they keep the
 * navigation stack in step.
 */
#include "viewer/search/tformhitlist.h"

#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QPushButton>

namespace tarvo {

namespace {}  // namespace

TFormHitList::TFormHitList(TDataTop& top, TScreenRouter& router, QWidget* parent)
    : THitListScreen(top, router, parent) {
  setObjectName(QStringLiteral("FormHitList"));
  RetranslateUi();
}

TFormHitList::Layout TFormHitList::CurrentLayout() const {
  // D-code and part-name searches share one layout, and any other search kind falls back to
  // sections.
  switch (top_.Vehicle().Job().SearchKind) {
    case TSearchKind::DCode:
    case TSearchKind::PartName:
      return Layout::DCodes;
    case TSearchKind::PartNumber:
      return Layout::PartNumbers;
    default:
      return Layout::Sections;
  }
}

QStringList TFormHitList::Headers() const {
  switch (layout_) {
    case Layout::Sections:
      return {tr("Section No"), tr("Div."), tr("Section Name")};
    case Layout::DCodes:
      return {tr("D-Code"), tr("Part Name"), tr("Section No"), tr("Div."), tr("Section Name")};
    case Layout::PartNumbers:
      return {tr("Part Number"), tr("D-Code"), tr("Part Name"), tr("Section No"), tr("Div."), tr("Section Name")};
  }
  return {};
}

void TFormHitList::SetCaption() {
  QString caption;
  switch (layout_) {
    case Layout::Sections:
      caption = tr("Section Hit List");
      break;
    case Layout::DCodes:
      caption = tr("D-Code Hit List");
      break;
    case Layout::PartNumbers:
      caption = tr("Part Number Hit List");
      break;
  }
  // The display caption of the top data follows the layout's caption after a space.
  setWindowTitle(caption + QLatin1Char(' ') + Q(top_.Display().Caption()));
}

void TFormHitList::SetUpColumns() {
  // The layout is stored first because Headers and SetCaption both read it.
  layout_ = CurrentLayout();
  std::vector<int> widths;
  switch (layout_) {
    case Layout::Sections:
      widths = {108, 78, 600};
      SetTexts([](const THitListRec& h, int column) {
        switch (column) {
          case 0:
            return Q(h.Section);
          case 1:
            return Q(h.Figure);
          default:
            // Every column after the first two shows the joined names.
            return JoinedNames(h);
        }
      });
      break;
    case Layout::DCodes:
      widths = {90, 200, 108, 78, 400};
      SetTexts([](const THitListRec& h, int column) {
        const std::string* texts[] = {&h.DCode, &h.PartName, &h.Section, &h.Figure};
        // Columns 0 to 3 map to the record's fields in that order, and column 4, the section name,
        // shows the joined names.
        return column < 4 ? Q(*texts[column]) : JoinedNames(h);
      });
      break;
    case Layout::PartNumbers:
      widths = {150, 90, 200, 108, 78, 400};
      SetTexts([](const THitListRec& h, int column) {
        const std::string* texts[] = {&h.PartNumber, &h.DCode, &h.PartName, &h.Section, &h.Figure};
        return column < 5 ? Q(*texts[column]) : JoinedNames(h);
      });
      break;
  }
  const QStringList headers = Headers();
  std::vector<std::pair<QString, int>> columns;
  // Headers and widths are paired by index.
  for (std::size_t i = 0; i < widths.size(); ++i) columns.emplace_back(headers[static_cast<int>(i)], widths[i]);
  SetColumns(columns);
  SetCaption();
  SetUpMatchOn();
  ShowHits();
}

void TFormHitList::SetReturnMode(bool returnMode) {
  returnMode_ = returnMode;
  if (returnMode)
    top_.NavStack().ReplaceBelowTop(TScreenKind::HitList);
  else
    top_.NavStack().Push(TScreenKind::HitList, true);
  // The button text follows the new mode.
  RetranslateUi();
}

QString TFormHitList::NothingTickedText() const {
  return layout_ == Layout::Sections ? tr("Please select section No") : tr("Please select part");
}

void TFormHitList::AfterOpening() {
  // Every opening clears return mode and relabels the button.
  returnMode_ = false;
  RetranslateUi();
}

void TFormHitList::Back() {
  // In return mode the navigation stack is left as it is and the illustration screen is shown.
  // Otherwise the stack is emptied and the top screen shown.
  if (returnMode_) {
    returnMode_ = false;
    RetranslateUi();
    router_.ShowScreen(TScreenKind::ImageText);
    return;
  }
  top_.NavStack().Clear();
  router_.ShowTop();
}

void TFormHitList::RetranslateUi() {
  THitListScreen::RetranslateUi();
  BackButton()->setText(returnMode_ ? tr("&Cancel") : tr("Ba&ck"));
  SetHeaders(Headers());
  // The caption is rebuilt only once a title was set, so a language change before the first
  // SetUpColumns does not set one.
  if (!windowTitle().isEmpty()) SetCaption();
}

}  // namespace tarvo
