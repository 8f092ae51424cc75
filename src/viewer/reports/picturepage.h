// The printed picture page of an illustration ("Image Only" and the first page of "Image/Text"),
// and the two title lines printed above the picture and on every page of the parts text.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

class QPainter;

namespace tarvo {

class TDataTop;
class TPicture;
struct TImgTxtListItem;

// With u = page height / 30 rounded: vehicleLine at (2u, 2u), sectionLine at (2u, 3u), the
// picture from (2u, 4u) within the page width less 4u and the height less 6u, aspect kept, and
// notice one u under it, right-aligned with the picture. An empty picture leaves out picture and
// notice. page: device pixels of the painter's device.
void PaintPicturePage(QPainter& painter, const QRect& page, const QFont& font, const QString& vehicleLine,
                      const QString& sectionLine, const TPicture& picture, const QString& notice);

// The entry's picture as it is printed: <folder>/<first three characters>/<name>.TIF (names
// matched without case), fewer than 4 bits per pixel taken as 4. nullopt when the name is not a single
// plain name (platform::IsPlainName), when there is no file or it cannot be decoded.
std::optional<TPicture> LoadPrintPicture(const std::filesystem::path& pictureFolder, const std::string& fileName);

// "Model/Year:<car names> <model year>", led by the licence plate, the customer's name or the VIN
// when the vehicle has one (in that order of preference).
QString VehicleTitleLine(const TDataTop& top);
// "Section:<section> <illustration> <section name><illustration name>"; "Section:" without entry.
QString SectionTitleLine(const TImgTxtListItem* entry);

}  // namespace tarvo
