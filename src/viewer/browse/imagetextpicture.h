// The illustration screen's picture (SectImg): the entry's picture on the one image view, its
// callouts as hot spots (hover hint, hand pointer, clicks), the callout highlights of ticked
// parts, the outline of the grid's current group, and the printed picture page.
//
// The callout lists belong to the illustration data module; the screen hands them over after
// every build (SetCallouts) and takes them away before it clears them (SetCallouts(nullptr,
// nullptr)). The highlighted flag of each parts callout is kept in its TCalloutRec; the picture
// paints the highlights from these flags (SetCallouts and every load paint them anew).
//
// The picture handles its own mouse work: hovering a callout shows the hand pointer and a hint
// with the callout's value text 20 pixels below the pointer (worked out only once no further
// pointer move is waiting); a click emits PartCalloutClicked / SectionCalloutClicked; a rubber
// band larger than 10 × 10 pixels zooms to the band.
#pragma once

#include "common/imageview/imageview.h"
#include "viewer/browse/imagetextrecords.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QLabel;
class QPainter;

namespace tarvo {

class TImageTextPicture : public TImageView {
  Q_OBJECT
public:
  explicit TImageTextPicture(QWidget* parent = nullptr);
  ~TImageTextPicture() override;

  void SetCallouts(std::vector<TCalloutItem>* parts, std::vector<TCalloutItem>* sections);

  // The picture of an entry: <folder>/<first three characters of the file name>/<file name>.TIF
  // (names matched without case). When the file exists it is loaded, scrolled to the top left,
  // fitted, converted to 4 bits per pixel when it has fewer, and left in zoom mode at the fitted
  // zoom; true. False (and no picture shown) when the name is not a single plain name
  // (platform::IsPlainName: a name from the tables never leads out of the folder) or the file is missing.
  // A file that exists but cannot be decoded throws std::runtime_error with the reason.
  bool LoadEntryPicture(const std::filesystem::path& pictureFolder, const std::string& fileName);
  // Starts finding and decoding that picture on a worker thread, so that it overlaps what the
  // screen does before it calls LoadEntryPicture with the same folder and name (building the
  // parts text); LoadEntryPicture then takes the result. Optional: without it (or for another
  // name) LoadEntryPicture decodes itself.
  void PrefetchEntryPicture(const std::filesystem::path& pictureFolder, const std::string& fileName);
  bool PictureLoaded() const { return loaded_; }
  // No picture (before an entry without a picture, on Back and Top).
  void Unload();
  // "100%": the fitted view again, scrolled to the top left.
  void ShowFitted();

  // The callout at a picture pixel: parts callouts first, then section callouts; the first in
  // list order whose rectangle holds the point (bounds inclusive). item is null when none.
  struct Hit {
    const TCalloutItem* item = nullptr;
    bool section = false;
  };
  Hit HitTest(QPoint picturePixel) const;
  // The picture pixel of a viewport point the way the catalogue's hot spots count it: viewport
  // point plus scroll position, times 100, divided by the zoom in percent, rounded up.
  QPoint HotSpotPixel(QPoint viewportPoint) const;

  // Ticked-part highlights: every parts callout named `key` is brought to the state `on` (cyan,
  // exclusive-or); callouts already in that state are skipped. True when any callout is named so.
  bool HighlightKey(const std::string& key, bool on);
  bool HasPartCallout(const std::string& key) const;
  // Every highlight off, flags cleared.
  void ClearKeyHighlights();

  // The grid's current group or line: its callouts (any of `keys`) outlined, and scrolled into
  // view when zoomed; an empty list removes the outline.
  void ShowCurrentKeys(const std::vector<std::string>& keys);

  // Paints the printed picture page into `page` (device pixels of a printer page, or an image in
  // tests): with u = page height / 30 rounded, the vehicle line at (2u, 2u), the section line at
  // (2u, 3u), the picture from (2u, 4u) within the page width less 4u and the height less 6u,
  // aspect kept, and the notice one u under it, right-aligned with the picture.
  void PaintPicturePage(QPainter& painter, const QRect& page, const QFont& font, const QString& vehicleLine,
                        const QString& sectionLine) const;

signals:
  // A click (press point) on a callout; only while a picture is loaded.
  void PartCalloutClicked(const QString& name);
  void SectionCalloutClicked(const QString& sectionText);

public:
  // The hint window (hidden when no callout is hovered); for tests and screenshots.
  const QLabel* HintWindow() const { return hint_; }
  // The one-line notice printed under the picture.
  static QString PageNotice();

protected:
  void mousePressEvent(QMouseEvent* event) override;  // the hint goes when a click or band starts

private:
  void RefreshHighlights();
  void OnHovered(QPoint viewportPoint);
  void UpdateHover();  // the hint for the last hovered point, once no move is waiting
  void HideHint();
  void OnClicked(QPoint viewportPoint);

  std::vector<TCalloutItem>* parts_ = nullptr;
  std::vector<TCalloutItem>* sections_ = nullptr;
  bool loaded_ = false;
  QLabel* hint_ = nullptr;
  struct Fetch;
  std::unique_ptr<Fetch> fetch_;          // PrefetchEntryPicture's work
  std::vector<std::string> currentKeys_;  // outlined callouts (ShowCurrentKeys)
  QPoint hoverPoint_;                     // viewport point of the last pointer move
  bool hoverPending_ = false;             // UpdateHover is queued
};

}  // namespace tarvo
