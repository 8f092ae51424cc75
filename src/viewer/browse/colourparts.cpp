// Colour parts: a part line whose colour flag is set is listed once per colour variant of the
// colour table (consecutive rows with equal colour suffix and dates), each variant shown when the
// vehicle's colour matches it.
#include "common/messages.h"
#include "platform/text.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"

namespace tarvo {

namespace {

constexpr const char* kContext = "TDataImageText";

std::string PrefixWord(const std::string& interior) {
  return interior == "1" ? TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "Interior Color "))
                         : TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataImageText", "Exterior Color "));
}

}  // namespace

// For each variant, M (the vehicle's colour matches) starts false; each row, while M is false and
// the group applies, may set it:
//   - no line-off date, a base code "#####" or a colour "###": M is true;
//   - a base code "@@@@@" or a colour "@@@": M stays false;
//   - otherwise a row whose base code differs from the group's (both not empty) is
//     skipped altogether; within its dates, M is whether the colour is the vehicle's interior
//     (interior rows) or exterior (other rows) colour.
// The colour text is the prefix word of the variant's first row, replaced by each later row's
// while M is true, followed by the variant's colour codes (each once, with a trailing blank,
// "###" and "@@@" left out). A variant is listed only when its last row has a colour code.
void TDataImageText::EmitColourParts(Build& b, const NtxRow& group, bool g) {
  const auto found = b.colours.find({group.dcode, group.partNo});
  if (found == b.colours.end()) return;
  const std::vector<ColourRow>& rows = found->second;
  const std::string& date = Job().LineOffDate;
  const std::string groupBase = browse::Trimmed(group.base);

  for (std::size_t start = 0; start < rows.size();) {
    std::size_t end = start;
    while (end < rows.size() && rows[end].suffix == rows[start].suffix && rows[end].from == rows[start].from &&
           rows[end].to == rows[start].to)
      ++end;
    bool m = false;
    std::string word = PrefixWord(rows[start].interior);
    std::string codes;
    std::string previous;
    for (std::size_t i = start; i < end; ++i) {
      const ColourRow& r = rows[i];
      if (!m && g) {
        if (date.empty() || r.base == "#####" || r.colour == "###") {
          m = true;
        } else if (r.base == "@@@@@" || r.colour == "@@@") {
          // stays false
        } else {
          const std::string base = browse::Trimmed(r.base);
          if (!base.empty() && !groupBase.empty() && base != groupBase) continue;
          if (r.from <= date && date < r.to)
            m = r.colour == (r.interior == "1" ? Job().IntColour : Job().ExtColour);
        }
      }
      if (m && i > start) word = PrefixWord(r.interior);
      if (r.colour != previous && r.colour != "###" && r.colour != "@@@") codes += r.colour + ' ';
      previous = r.colour;
    }
    const ColourRow& first = rows[start];
    if (!rows[end - 1].colour.empty()) {
      const ColourData colour{first.suffix, word + codes, first.colourDcode, first.from, first.to};
      EmitPart(b, group, b.applicable && g && m, &colour);
    }
    start = end;
  }
}

}  // namespace tarvo
