// The colour variants of a colour part and whether the vehicle's colour matches each, as the
// illustration data and the D-code search judge them.
//
// The colour rows of one part line (BTCECLR of section, D-code and part number, in index order)
// fall into variants: runs of rows with equal colour suffix, from date and to date. For each
// variant, M (the vehicle's colour matches) starts false; each row, while M is false and `gate`
// is set, may set it:
//   - no line-off date, a base code "#####" or a colour "###": M is true;
//   - a base code "@@@@@" or a colour "@@@": M stays false;
//   - otherwise a row whose base code differs from the group's (both not empty) is skipped
//     altogether; within its dates, M is whether the colour is the vehicle's interior (interior
//     rows) or exterior (other rows) colour.
// The prefix word ("Interior"/"Exterior Color ") is that of the variant's first row, replaced by
// each later row's while M is true. The colour codes are each row's code once, with a trailing
// blank, "###" and "@@@" left out. A variant is listed only when its last row has a colour code.
#pragma once

#include "platform/text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tarvo {

struct TColourVariant {
  std::size_t Begin = 0, End = 0;  // its rows [Begin, End)
  bool Match = false;              // M
  bool InteriorWord = false;       // the prefix word is "Interior Color "
  std::string Codes;               // the colour codes, each followed by a blank
  bool Listed = false;             // the last row has a colour code
};

// The vehicle's facts the match reads.
struct TColourVehicle {
  std::string LineOffDate;  // "yyyymmdd" or empty
  std::string Interior;     // ITRCOLCD
  std::string Exterior;     // EXTCOLCD
};

// `Row` has the text fields suffix, from, to, base, colour and interior (XC26AIRO, XC26ECSD,
// XC26ECED, XC26SYCD, XC26EIEC, XC26EIEI). `gate`: the match is looked for at all (the
// illustration screen: the part line applies; the D-code search: always).
template <typename Row>
std::vector<TColourVariant> ColourVariants(const std::vector<Row>& rows, bool gate, const std::string& groupBase,
                                           const TColourVehicle& vehicle) {
  std::vector<TColourVariant> out;
  const std::string_view base0 = platform::Trim(groupBase);
  const std::string& date = vehicle.LineOffDate;
  for (std::size_t start = 0; start < rows.size();) {
    std::size_t end = start;
    while (end < rows.size() && rows[end].suffix == rows[start].suffix && rows[end].from == rows[start].from &&
           rows[end].to == rows[start].to)
      ++end;
    TColourVariant v;
    v.Begin = start;
    v.End = end;
    v.InteriorWord = rows[start].interior == "1";
    std::string previous;
    for (std::size_t i = start; i < end; ++i) {
      const Row& r = rows[i];
      if (!v.Match && gate) {
        if (date.empty() || r.base == "#####" || r.colour == "###") {
          v.Match = true;
        } else if (r.base == "@@@@@" || r.colour == "@@@") {
          // stays false
        } else {
          const std::string_view base = platform::Trim(r.base);
          if (!base.empty() && !base0.empty() && base != base0) continue;
          if (r.from <= date && date < r.to)
            v.Match = r.colour == (r.interior == "1" ? vehicle.Interior : vehicle.Exterior);
        }
      }
      if (v.Match && i > start) v.InteriorWord = r.interior == "1";
      if (r.colour != previous && r.colour != "###" && r.colour != "@@@") {
        v.Codes += r.colour;
        v.Codes += ' ';
      }
      previous = r.colour;
    }
    v.Listed = !rows[end - 1].colour.empty();
    out.push_back(std::move(v));
    start = end;
  }
  return out;
}

}  // namespace tarvo
