#include "viewer/browse/imagetextpicture.h"
#include "viewer/reports/picturepage.h"

#include "common/imageview/picturerender.h"
#include "platform/files.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>

namespace tarvo {
namespace {

// Callouts fill in cyan mixed by exclusive-or: painting one twice gives the picture back, and
// overlapping highlights cancel where they overlap.
const THighlightStyle kTickedStyle{
    .shape = THighlightStyle::Shape::Fill, .colour = QColor(0, 255, 255), .mix = THighlightStyle::Mix::Xor};
// The grid's current group: a blue frame just outside the callout, over the fills (a cyan fill
// turns white paper red, so the frame is not red).
const THighlightStyle kCurrentStyle{.shape = THighlightStyle::Shape::Outline,
                                    .colour = QColor(0, 0, 255),
                                    .mix = THighlightStyle::Mix::Over,
                                    .grow = 2};

constexpr int kHintBelow = 20;  // the hint's top, pixels below the pointer

QRect RectOf(const TCalloutRec& r) { return QRect(QPoint(r.StartX, r.StartY), QPoint(r.EndX, r.EndY)); }

bool Holds(const TCalloutRec& r, QPoint p) {
  return r.StartX <= p.x() && p.x() <= r.EndX && r.StartY <= p.y() && p.y() <= r.EndY;
}

const TCalloutItem* FirstHolding(const std::vector<TCalloutItem>* list, QPoint p) {
  if (!list) return nullptr;
  for (const TCalloutItem& c : *list)
    if (Holds(c.Rect, p)) return &c;
  return nullptr;
}

// (point + scroll) × 100 / percent, rounded up; a hair below a whole number counts as that
// number, so that a zoom like 42.2 % (not exact in binary) does not move an exact pixel on.
int HotSpot(int viewport, int scroll, double percent) {
  return static_cast<int>(std::ceil((viewport + scroll) * 100.0 / percent - 1e-9));
}

// An entry's picture as found and decoded (on any thread): found false when there is no file.
struct Fetched {
  bool found = false;
  TPicture picture;
  QString error;  // found but not decoded
};

Fetched FetchPicture(const std::filesystem::path& folder, const std::string& fileName) {
  Fetched f;
  if (!platform::IsPlainName(fileName)) return f;
  const std::filesystem::path relative = std::filesystem::path(fileName.substr(0, 3)) / (fileName + ".TIF");
  const std::optional<std::filesystem::path> file = platform::FindNoCase(folder, relative);
  if (!file) return f;
  f.found = true;
  if (!f.picture.Load(QString::fromStdString(file->string()), &f.error)) return f;
  // Fewer than 4 bits per pixel are taken as 4: the picture is painted in grey levels from its
  // packed bits (picture.h), so line art shrunk to fit keeps its thin lines as grey.
  if (f.picture.BitsPerPixel() < 4) f.picture = TPicture::FromImage(f.picture.Source(), 4);
  return f;
}

}  // namespace

struct TImageTextPicture::Fetch {
  std::filesystem::path folder;
  std::string fileName;
  std::future<Fetched> result;
};

TImageTextPicture::TImageTextPicture(QWidget* parent) : TImageView(parent) {
  setObjectName(QStringLiteral("SectImg"));
  hint_ = new QLabel(this, Qt::ToolTip);
  hint_->setObjectName(QStringLiteral("CalloutHint"));
  hint_->setForegroundRole(QPalette::ToolTipText);
  hint_->setBackgroundRole(QPalette::ToolTipBase);
  hint_->setAutoFillBackground(true);
  hint_->setFrameStyle(QFrame::Box | QFrame::Plain);
  hint_->setMargin(2);
  hint_->setWordWrap(true);
  hint_->setTextFormat(Qt::PlainText);
  hint_->hide();

  connect(this, &TImageView::PictureHovered, this, [this](QPoint, QPoint at) { OnHovered(at); });
  connect(this, &TImageView::PointerLeft, this, [this] {
    hoverPoint_ = QPoint(-1, -1);
    HideHint();
  });
  connect(this, &TImageView::PictureClicked, this, [this](QPoint, QPoint at) { OnClicked(at); });
  connect(this, &TImageView::RubberBandDragged, this, &TImageView::ZoomToPictureRect);
  // A hint no longer stands by its callout once the picture moves under it.
  connect(this, &TImageView::ZoomChanged, this, &TImageTextPicture::HideHint);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TImageTextPicture::HideHint);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TImageTextPicture::HideHint);
}

void TImageTextPicture::mousePressEvent(QMouseEvent* event) {
  HideHint();
  TImageView::mousePressEvent(event);
}

TImageTextPicture::~TImageTextPicture() = default;

void TImageTextPicture::SetCallouts(std::vector<TCalloutItem>* parts, std::vector<TCalloutItem>* sections) {
  parts_ = parts;
  sections_ = sections;
  currentKeys_.clear();
  HideHint();
  RefreshHighlights();
}

// ---- the picture ------------------------------------------------------------------------------

bool TImageTextPicture::LoadEntryPicture(const std::filesystem::path& pictureFolder, const std::string& fileName) {
  Unload();
  Fetched f;
  if (fetch_ && fetch_->folder == pictureFolder && fetch_->fileName == fileName)
    f = fetch_->result.get();
  else
    f = FetchPicture(pictureFolder, fileName);
  fetch_.reset();  // a fetch of another picture is waited for and dropped
  if (!f.found) return false;
  if (f.picture.IsNull()) throw std::runtime_error(f.error.toStdString());
  SetPicture(f.picture);
  // Fitted to the sides, scrolled to the top left; any zoom or band leaves the fitted state and
  // keeps the zoom, as zoom mode does.
  FitToWindow();
  loaded_ = true;
  RefreshHighlights();
  return true;
}

void TImageTextPicture::PrefetchEntryPicture(const std::filesystem::path& pictureFolder, const std::string& fileName) {
  fetch_.reset();
  if (fileName.empty()) return;
  fetch_ = std::make_unique<Fetch>(
      Fetch{pictureFolder, fileName, std::async(std::launch::async, FetchPicture, pictureFolder, fileName)});
}

void TImageTextPicture::Unload() {
  HideHint();
  loaded_ = false;
  if (HasPicture()) Clear();
}

void TImageTextPicture::ShowFitted() {
  if (!HasPicture()) return;
  FitToWindow();
}

// ---- callouts ---------------------------------------------------------------------------------

TImageTextPicture::Hit TImageTextPicture::HitTest(QPoint picturePixel) const {
  if (const TCalloutItem* c = FirstHolding(parts_, picturePixel)) return {c, false};
  if (const TCalloutItem* c = FirstHolding(sections_, picturePixel)) return {c, true};
  return {};
}

QPoint TImageTextPicture::HotSpotPixel(QPoint viewportPoint) const {
  const double percent = ZoomPercent();
  const QPoint scroll = ScrollPosition();
  return QPoint(HotSpot(viewportPoint.x(), scroll.x(), percent), HotSpot(viewportPoint.y(), scroll.y(), percent));
}

bool TImageTextPicture::HighlightKey(const std::string& key, bool on) {
  if (!parts_) return false;
  bool matched = false, changed = false;
  for (TCalloutItem& c : *parts_) {
    if (c.Name != key) continue;
    matched = true;
    if (c.Rect.Highlighted == on) continue;
    c.Rect.Highlighted = on;
    changed = true;
  }
  if (changed) RefreshHighlights();
  return matched;
}

bool TImageTextPicture::HasPartCallout(const std::string& key) const {
  return parts_ && std::any_of(parts_->begin(), parts_->end(), [&](const TCalloutItem& c) { return c.Name == key; });
}

void TImageTextPicture::ClearKeyHighlights() {
  if (parts_)
    for (TCalloutItem& c : *parts_) c.Rect.Highlighted = false;
  RefreshHighlights();
}

void TImageTextPicture::ShowCurrentKeys(const std::vector<std::string>& keys) {
  currentKeys_ = keys;
  RefreshHighlights();
  if (!parts_ || keys.empty() || !HasPicture()) return;
  QRect area;
  for (const TCalloutItem& c : *parts_)
    if (std::find(keys.begin(), keys.end(), c.Name) != keys.end()) area |= RectOf(c.Rect);
  if (!area.isNull()) EnsureVisible(area);
}

void TImageTextPicture::RefreshHighlights() {
  QList<THighlight> list;
  if (parts_) {
    for (const TCalloutItem& c : *parts_)
      if (c.Rect.Highlighted) list.append({RectOf(c.Rect), kTickedStyle});
    for (const TCalloutItem& c : *parts_)
      if (std::find(currentKeys_.begin(), currentKeys_.end(), c.Name) != currentKeys_.end())
        list.append({RectOf(c.Rect), kCurrentStyle});
  }
  if (list != Highlights()) SetHighlights(list);
}

// ---- the pointer ------------------------------------------------------------------------------

void TImageTextPicture::OnHovered(QPoint viewportPoint) {
  hoverPoint_ = viewportPoint;
  const bool hand = viewport()->cursor().shape() == Qt::PointingHandCursor;
  if (hand && !HitTest(HotSpotPixel(viewportPoint)).item) {
    HideHint();
    return;
  }
  // Queued behind the events already waiting: a burst of moves ends in one hit test, for the
  // point where the pointer came to rest.
  if (hoverPending_) return;
  hoverPending_ = true;
  QMetaObject::invokeMethod(this, &TImageTextPicture::UpdateHover, Qt::QueuedConnection);
}

void TImageTextPicture::UpdateHover() {
  hoverPending_ = false;
  if (!HasPicture() || !viewport()->rect().contains(hoverPoint_)) return;  // the pointer has left
  const Hit hit = HitTest(HotSpotPixel(hoverPoint_));
  if (!hit.item) {
    HideHint();
    return;
  }
  viewport()->setCursor(Qt::PointingHandCursor);
  const QString text = QString::fromStdString(hit.item->Value);
  const int maxWidth = std::max(40, width());
  hint_->setMaximumWidth(maxWidth);
  hint_->setText(text);
  hint_->adjustSize();
  // Below the pointer, kept within the picture's sides.
  QPoint at = viewport()->mapToGlobal(hoverPoint_ + QPoint(0, kHintBelow));
  const int right = mapToGlobal(QPoint(width(), 0)).x();
  if (at.x() + hint_->width() > right) at.setX(std::max(mapToGlobal(QPoint(0, 0)).x(), right - hint_->width()));
  hint_->move(at);
  hint_->show();
}

void TImageTextPicture::HideHint() {
  if (hint_) hint_->hide();
  viewport()->setCursor(Qt::CrossCursor);
}

void TImageTextPicture::OnClicked(QPoint viewportPoint) {
  if (!loaded_) return;
  const Hit hit = HitTest(HotSpotPixel(viewportPoint));
  if (!hit.item) return;
  const QString name = QString::fromStdString(hit.item->Name);
  if (hit.section)
    emit SectionCalloutClicked(name);
  else
    emit PartCalloutClicked(name);
}

// ---- the printed page -------------------------------------------------------------------------

QString TImageTextPicture::PageNotice() { return tr("For reference only. Order parts by their part numbers."); }

void TImageTextPicture::PaintPicturePage(QPainter& painter, const QRect& page, const QFont& font,
                                         const QString& vehicleLine, const QString& sectionLine) const {
  ::tarvo::PaintPicturePage(painter, page, font, vehicleLine, sectionLine, Picture(), PageNotice());
}

}  // namespace tarvo
