/*
 * Draws the printed picture page of an illustration and builds the two title lines printed with
 * it. PaintPicturePage takes the finished vehicle and section lines and a picture, such as one
 * from LoadPrintPicture. It lays them out in units of a thirtieth of the page height.
 * VehicleTitleLine reads the current job from the start-up data, and SectionTitleLine reads one
 * list entry.
 */
#include "viewer/reports/picturepage.h"

#include "common/imageview/picture.h"
#include "common/imageview/picturerender.h"
#include "platform/files.h"
#include "viewer/browse/imagetextrecords.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace tarvo {

namespace {
std::string Trim(const std::string& s) { return Q(s).trimmed().toStdString(); }
}  // namespace

void PaintPicturePage(QPainter& painter, const QRect& page, const QFont& font, const QString& vehicleLine,
                      const QString& sectionLine, const TPicture& picture, const QString& notice) {
  // Example: a page 3300 pixels high gives u = 110, a usable width 440 less than the page width
  // and a height limit of 3300 − 660 = 2640.
  const int u = static_cast<int>(std::lround(page.height() / 30.0));
  const int usableWidth = page.width() - 4 * u;
  const int heightLimit = page.height() - 4 * u - 2 * u;
  const QPoint origin = page.topLeft();

  painter.save();
  // The font is rebuilt for the painter's device so ascent and advance match the printer's
  // resolution.
  painter.setFont(QFont(font, painter.device()));
  painter.setPen(Qt::black);
  const QFontMetrics fm = painter.fontMetrics();
  painter.drawText(origin + QPoint(2 * u, 2 * u + fm.ascent()), vehicleLine);
  painter.drawText(origin + QPoint(2 * u, 3 * u + fm.ascent()), sectionLine);

  const QSize size = picture.Size();
  // An empty size also keeps the divisions by width and height below from running with zero.
  if (!size.isEmpty() && usableWidth > 0 && heightLimit > 0) {
    int w = usableWidth, h = 0;
    // If the picture scaled to the usable width would be too tall, height becomes the bound.
    // Example: a 1000 × 2000 picture with usable width 2000 would be 4000 high, at least 2640, so
    // h = 2640 and w = 1320.
    if (static_cast<double>(usableWidth) * size.height() / size.width() >= heightLimit) {
      h = heightLimit;
      w = static_cast<int>(std::lround(static_cast<double>(heightLimit) * size.width() / size.height()));
    } else {
      h = static_cast<int>(std::lround(static_cast<double>(usableWidth) * size.height() / size.width()));
    }
    const QRect place(origin + QPoint(2 * u, 4 * u), QSize(w, h));
    RenderPicture(painter, picture, QRectF(place));
    // The notice's right edge meets the picture's. place.bottom() is the last pixel row, so + 1
    // lies just below it, then one u of gap, then the ascent to reach the baseline.
    painter.drawText(
        QPoint(place.left() + place.width() - fm.horizontalAdvance(notice), place.bottom() + 1 + u + fm.ascent()),
        notice);
  }
  // Restores the font and pen changed above.
  painter.restore();
}

std::optional<TPicture> LoadPrintPicture(const std::filesystem::path& folder, const std::string& fileName) {
  if (!platform::IsPlainName(fileName)) return std::nullopt;
  // For "ABC123" the relative path is ABC/ABC123.TIF; a name shorter than three characters uses
  // the whole name as its folder.
  const std::filesystem::path relative = std::filesystem::path(fileName.substr(0, 3)) / (fileName + ".TIF");
  const std::optional<std::filesystem::path> file = platform::FindNoCase(folder, relative);
  if (!file) return std::nullopt;
  TPicture picture;
  if (!picture.Load(QString::fromStdString(file->string()))) return std::nullopt;
  // Pictures of fewer than 4 bits per pixel are rebuilt from their source at 4.
  if (picture.BitsPerPixel() < 4) picture = TPicture::FromImage(picture.Source(), 4);
  return picture;
}

QString VehicleTitleLine(const TDataTop& top) {
  const TJobRec& job = top.Vehicle().Job();
  const QString base = QCoreApplication::translate("tarvo::TFormImageText", "Model/Year") + u':' + Q(job.CarNames) +
                       u' ' + Q(job.ModelYear);
  const std::string plate = Trim(job.LicensePlate);
  if (!plate.empty())
    return QCoreApplication::translate("tarvo::TFormImageText", "License Plate") + u':' + Q(plate) + u' ' + base;
  // Taken when a customer number is set even if both names are blank, which gives "Customer:"
  // followed by spaces.
  if (!job.CustomerNo.empty() || !Trim(job.LastName).empty() || !Trim(job.FirstName).empty())
    return QCoreApplication::translate("tarvo::TFormImageText", "Customer") + u':' + Q(Trim(job.LastName)) + u' ' +
           Q(Trim(job.FirstName)) + u' ' + base;
  if (!job.Vin.empty()) return QStringLiteral("VIN:") + Q(top.Display().VinText(job.Vin)) + u' ' + base;
  return base;
}

QString SectionTitleLine(const TImgTxtListItem* e) {
  if (!e) return QCoreApplication::translate("tarvo::TFormImageText", "Section") + u':';
  // The two names apart, as the screen's list of figures shows them.
  QString names = Q(e->SectionName);
  const QString figure = Q(e->IllustName);
  // The space goes in only when both names are present, so a missing name leaves no stray blank.
  if (!names.isEmpty() && !figure.isEmpty()) names += u' ';
  names += figure;
  return QCoreApplication::translate("tarvo::TFormImageText", "Section") + u':' + Q(e->SectionNo) + u' ' +
         Q(e->IllustNo) + u' ' + names;
}

}  // namespace tarvo
