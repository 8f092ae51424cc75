// Colour parts: a part line whose colour flag is set is listed once per colour variant of the
// colour table (consecutive rows with equal colour suffix and dates), each variant shown when the
// vehicle's colour matches it.
#include "common/messages.h"
#include "platform/text.h"
#include "viewer/browse/colourvariants.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"

namespace tarvo {

namespace {

constexpr const char* kContext = "TDataImageText";

std::string PrefixWord(bool interior) {
  return interior ? TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "Interior Color "))
                  : TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "Exterior Color "));
}

}  // namespace

// The variants and the match of each are judged as colourvariants.h says, the match only for a
// part line that applies (g).
void TDataImageText::EmitColourParts(Build& b, const NtxRow& group, bool g) {
  const auto found = b.colours.find({group.dcode, group.partNo});
  if (found == b.colours.end()) return;
  const std::vector<ColourRow>& rows = found->second;
  const TColourVehicle vehicle{Job().LineOffDate, Job().IntColour, Job().ExtColour};
  for (const TColourVariant& v : ColourVariants(rows, g, group.base, vehicle)) {
    if (!v.Listed) continue;
    const ColourRow& first = rows[v.Begin];
    const ColourData colour{first.suffix, PrefixWord(v.InteriorWord) + v.Codes, first.colourDcode, first.from,
                            first.to};
    EmitPart(b, group, b.applicable && g && v.Match, &colour);
  }
}

}  // namespace tarvo
