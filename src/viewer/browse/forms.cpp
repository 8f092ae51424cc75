/*
 * Builds the forms declared in forms.h by slicing the input with Part, which gives empty text past
 * the end, so short codes still get their dashes.
 */
#include "viewer/browse/forms.h"

namespace tarvo::browse {

namespace {
std::string Part(std::string_view s, std::size_t from, std::size_t count = std::string_view::npos) {
  return from >= s.size() ? std::string() : std::string(s.substr(from, count));
}
}  // namespace

std::string DcodeForm(std::string_view dcode) {
  if (dcode.empty()) return {};
  return Part(dcode, 0, 2) + "-" + Part(dcode, 2, 4);
}

std::string PartNoForm(std::string_view partNo) {
  if (partNo.size() > 12) return std::string(partNo);
  if (!partNo.empty() && partNo.front() == '9') return Part(partNo, 0, 5) + "-" + Part(partNo, 5);
  std::string third = Part(partNo, 6, 4);
  // Pads the third piece to five with blanks; e.g. "1234567890" gives "1234" + "-" + "56" + "-" +
  // "7890 " = "1234-56-7890 ".
  third.resize(5, ' ');
  return Part(partNo, 0, 4) + "-" + Part(partNo, 4, 2) + "-" + third + Part(partNo, 10);
}

}  // namespace tarvo::browse
