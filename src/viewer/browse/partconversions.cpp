/*
 * Builds the full part number that conversion rows are keyed by, and reads a number's conversion
 * rows with the index and key layout of the open edition of the table.
 */
#include "viewer/browse/partconversions.h"

#include "db/names.h"
#include "platform/text.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;

std::string FullPartNumber(std::string_view partNo, std::string_view colourSuffix) {
  std::string p(partNo.substr(0, 10));
  // Padding to 10 keeps the suffix at offsets 10 and 11 whatever the part number's length.
  p.resize(10, ' ');
  std::string s(colourSuffix.substr(0, 2));
  s.resize(2, ' ');
  return std::string(platform::Trim(p + s));
}

std::vector<TPartConversion> ReadPartConversions(const db::Table& table, bool local, const std::string& country,
                                                 const std::string& language, const std::string& fullNumber) {
  db::Select s;
  if (local) {
    // This index holds only the number, so country and language are checked by a filter on each
    // row it returns.
    s = db::Select::on(idx::PNEUGR, db::Range::equal({fullNumber}));
    s.filter = {std::string(fld::XC26EDST) + " = ? AND " + fld::XC26ALAA + " = ?", {country, language}};
  } else {
    s = db::Select::on(idx::PK, db::Range::equal({country, language, fullNumber}));
  }
  std::vector<TPartConversion> out;
  table.forEach(s, [&](const db::Record& r) {
    out.push_back({r.text(fld::XC26PN30), r.text(fld::XC26DISP), r.text(fld::XC26PNF1), r.text(fld::XC26DS50)});
    return true;
  });
  return out;
}

}  // namespace tarvo
