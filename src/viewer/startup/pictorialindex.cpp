/*
 * Builds the pictorial-index pick list by walking the catalogue's BTCEPIN entries of the job
 * language in primary-index order. Each entry is tested against BTCEMPI when a vehicle is
 * identified. A group line from the local BTCEPIG register is inserted whenever the group code
 * changes. Group records are looked up once per first character and cached, and the top line for
 * group "0" is put in front after the walk.
 */
#include "viewer/startup/pictorialindex.h"

#include "db/names.h"
#include "platform/text.h"

#include <charconv>
#include <map>
#include <optional>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Range;
using db::Record;
using db::Select;

namespace {

int GroupCodeOf(const Record& group) {
  const std::string code(platform::Trim(group.text(fld::XC26EPGR)));
  int value = -1;
  const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
  // Only a trimmed text that is entirely a number counts: "12" gives 12, while "1A" and an empty
  // field give -1.
  return ec == std::errc() && end == code.data() + code.size() ? value : -1;
}

std::string Padded(std::string code) {
  // Pads or cuts to six columns, one code's width in the applicability table: "AB" becomes "AB"
  // plus four blanks.
  code.resize(6, ' ');
  return code;
}

}  // namespace

int BuildPictorialIndex(const TSearchContext& context, std::vector<TPicListRec>& list) {
  list.clear();
  const std::string& language = context.Job.Language;
  const db::Table mpi = context.CatalogDB.table(tbl::BTCEMPI);
  const bool haveGroups = context.LocalDB.isOpen() && context.LocalDB.tableExists(tbl::BTCEPIG);
  std::map<std::string, std::optional<Record>> groups;  // by first character
  // The returned reference stays valid because std::map does not move its elements on insertion.
  const auto groupOf = [&](const std::string& first) -> const std::optional<Record>& {
    auto it = groups.find(first);
    if (it == groups.end())
      it = groups
               .emplace(first, haveGroups ? context.LocalDB.table(tbl::BTCEPIG).findKey(idx::PK, {language, first})
                                          : std::nullopt)
               .first;
    return it->second;
  };

  std::optional<int> previousGroup;
  context.CatalogDB.table(tbl::BTCEPIN)
      .forEach(Select::on(idx::PK, Range::equal({language})), [&](const Record& entry) {
        const std::string number = entry.text(fld::PCGPCONO);
        bool applicable = true;
        if (context.Identified()) {
          bool any = false, passes = false;
          mpi.forEach(Select::on(idx::PCGPCONO, Range::equal({number})), [&](const Record& r) {
            any = true;
            const std::string mv1(platform::Trim(r.text(fld::XC26MV01))), mv2(platform::Trim(r.text(fld::XC26MV02)));
            // Counts the codes present: "A" and a blank give count 1 and a table of "A" padded to
            // six columns plus six blanks.
            const int count = !mv1.empty() + !mv2.empty();
            passes =
                IsApplicable({}, Padded(mv1) + Padded(mv2), count, 0, context.OptionSets, context.ModelVariationSets);
            return !passes;
          });
          applicable = !any || passes;
        }
        const std::optional<Record>& group = groupOf(number.substr(0, 1));
        const int code = group ? GroupCodeOf(*group) : -1;
        // previousGroup is updated for every entry, including those without a group (code -1), so
        // a group line is repeated after such an entry; two first characters sharing one code get
        // a single line.
        if (group && previousGroup != code)
          list.push_back({true, kHitNotChosen, kPicGroup, code, group->text(fld::PCGPCON1),
                          "      " + group->text(fld::XC26PGNM)});
        previousGroup = code;
        list.push_back(
            {applicable, kHitNotChosen, kPicEntry, code, number, "            " + entry.text(fld::XC26PINM)});
        return true;
      });

  if (const std::optional<Record>& top = groupOf("0"))
    list.insert(list.begin(),
                {true, kHitNotChosen, kPicTop, GroupCodeOf(*top), top->text(fld::PCGPCON1), top->text(fld::XC26PGNM)});
  return static_cast<int>(list.size());
}

}  // namespace tarvo
