// The result lines of a part line: one per picture of its section that calls it out (and, for a
// colour part, per colour variant), each with the numbers to order after country conversion and
// supersession.
#include "db/names.h"
#include "viewer/browse/colourvariants.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/search/dcode_internal.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;

namespace {

// The marker of a line whose number supersession changed.
const std::string kSuperseded = "S";

}  // namespace

// The flag of a line: the section, the part line and the picture (a section picture: the
// section) apply. A colour variant whose colour does not match the vehicle is listed, marked,
// only with narrowing off; the match is judged even when the part line does not apply.
void TDataDCode::EmitGroup(int position, const Group& group, const Section& section) {
  const bool narrowing = top_.Vehicle().Job().Identified;
  const TJobRec& job = top_.Vehicle().Job();
  for (const Picture& p : section.pictures) {
    if (!CalledOut(p.file, group)) continue;
    const bool flag = section.applies && group.g && (p.sectionLevel ? section.applies : p.applies);
    if (group.colourFlag != "1") {
      EmitPart(position, group, section, p, flag, {});
      continue;
    }
    const std::vector<ColourRow>& rows = ColourRows(group);
    const TColourVehicle vehicle{job.LineOffDate, job.IntColour, job.ExtColour};
    for (const TColourVariant& v : ColourVariants(rows, true, group.base, vehicle)) {
      if (!v.Listed || (narrowing && !v.Match)) continue;
      EmitPart(position, group, section, p, flag && v.Match, rows[v.Begin].suffix);
    }
  }
}

const std::vector<TDataDCode::ColourRow>& TDataDCode::ColourRows(const Group& group) {
  Tables& t = *tables_;
  const auto key = std::make_tuple(group.section, group.dcode, group.partNo);
  if (const auto it = t.colourRows.find(key); it != t.colourRows.end()) return it->second;
  std::vector<ColourRow> rows;
  t.colours.forEach(db::Select::on(idx::PARTS, db::Range::equal({group.section, group.dcode, group.partNo})),
                    [&](const db::Record& r) {
                      rows.push_back({r.text(fld::XC26AIRO), r.text(fld::XC26ECSD), r.text(fld::XC26ECED),
                                      r.text(fld::XC26SYCD), r.text(fld::XC26EIEC), r.text(fld::XC26EIEI)});
                      return true;
                    });
  return t.colourRows.emplace(key, std::move(rows)).first->second;
}

// With a conversion the converted numbers take the catalogue's place (after the catalogue's own
// number when the conversion says to list it), the conversion kind being the marker; without one
// a number starting with "#" is never listed. Each number is then followed along its supersession
// chain: a number that changed is marked "S" and keeps the number it started from.
void TDataDCode::EmitPart(int position, const Group& group, const Section& section, const Picture& picture, bool flag,
                          const std::string& colourSuffix) {
  Tables& t = *tables_;
  const std::string full = FullPartNumber(group.partNo, colourSuffix);
  auto conv = t.conversionsOf.find(full);
  if (conv == t.conversionsOf.end())
    conv = t.conversionsOf
               .emplace(full, t.conversions
                                  ? ReadPartConversions(*t.conversions, t.localConversions, t.country, t.language, full)
                                  : std::vector<TPartConversion>{})
               .first;
  const std::vector<TPartConversion>& conversions = conv->second;

  TSrchListRec base;
  base.Position = position;
  base.Applicable = flag;
  base.FileName = picture.file;
  base.SectionNo = group.section;
  base.SectionName = section.name;
  base.IllustNo = picture.illustNo;
  base.IllustName = picture.illustName;
  base.Dcode = group.dcode;
  base.PartName = PartName(group.dcode);
  base.FullNumber = full;
  base.PartKind = group.partKind;
  base.QtyKey = group.qtyKey;
  base.Qty = group.qty;

  std::string marker;
  std::string number = full;
  if (!conversions.empty()) {
    if (conversions.front().display == "1") {
      TSrchListRec listed = base;
      listed.Number = full;
      results_.push_back(std::move(listed));
    }
    marker = conversions.front().kind;
    number = conversions.front().number;
  } else if (full.starts_with('#')) {
    return;
  }
  for (std::size_t next = 0;;) {
    TSrchListRec r = base;
    r.Marker = marker;
    r.Number = number;
    if (supersessionOn_) {
      auto chain = t.chains.find(number);
      if (chain == t.chains.end()) chain = t.chains.emplace(number, rules_->FollowSupersession(number)).first;
      const TSupersession& s = chain->second;
      r.Ratio = s.Ratio;
      r.SSTypeFollowed = s.TypeFollowed;
      r.SSTypeRead = s.TypeRead;
      if (s.LastNumber != number) {
        r.Marker = kSuperseded;
        r.NewNumber = s.LastNumber;
        r.StopFlag = s.Stop;
      }
    }
    results_.push_back(std::move(r));
    if (conversions.empty() || ++next >= conversions.size()) break;
    number = conversions[next].number;
  }
}

}  // namespace tarvo
