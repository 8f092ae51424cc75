// tarvo supersession: the supersession chain of a part number as a part line follows it, and the
// list the supersession history window shows for it.
#include "cli/call.h"

#include "common/appenv.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"
#include "viewer/startup/tdatatop.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

int PrintSupersessionTree(TDataTop& top, const std::string& number, int quantity, const std::string& section,
                          const Call& call);

// Validates the operands and options, opens the top session, then either hands over to the tree
// printer or prints the chain and list. It reads operands.front(), so the caller must make sure a
// PARTNO operand is present.
int RunSupersession(Call& call) {
  const std::string number = FromDisplay(call.operands.front());
  // Without --quantity the quantity is 1. A value ParseInt32 refuses gives nullopt and ends the
  // command through the bad-option exit below.
  const std::optional<std::int32_t> quantity = call.Has("--quantity") ? ParseInt32(call.Value("--quantity")) : 1;
  if (!quantity) return call.BadOption("--quantity");
  // The quantity is checked first, so a bad --quantity is reported even when PARTNO is also empty.
  if (number.empty()) return call.Usage("PARTNO is missing");
  const bool json = call.json;
  std::ostream& out = call.out;

  TopSession session(call);
  // Any result of Open other than kOk is passed straight back as the command's exit code.
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  // --tree returns here, so --quantity and --section matter only on this branch. The chain and
  // list below serve only the plain command.
  if (call.Has("--tree")) return PrintSupersessionTree(top, number, *quantity, call.Value("--section"), call);
  TDataImageText it(top);
  // The chain and the history list come from the same TDataImageText, so both reflect the same
  // catalogue state.
  const TSupersession chain = it.FollowSupersession(number);
  const std::vector<TSupersessionItem> list = it.SupersessionListOf(number);
  if (json) {
    QJsonArray items;
    for (const TSupersessionItem& s : list)
      items.append(QJsonObject{{"caption", Q(s.Caption)},
                               {"partNumber", Q(s.Number)},
                               {"ratio", s.Ratio},
                               {"type", Q(s.SubItems.empty() ? std::string() : s.SubItems[0])},
                               {"typeName", Q(s.SubItems.size() < 2 ? std::string() : s.SubItems[1])}});
    const QJsonObject o{{"partNumber", Q(number)},
                        {"supersessionData", it.SupersessionOn()},
                        {"lastNumber", Q(chain.LastNumber)},
                        {"typeFollowed", Q(chain.TypeFollowed)},
                        {"typeRead", Q(chain.TypeRead)},
                        {"ratio", chain.Ratio},
                        {"stop", chain.Stop},
                        {"list", items}};
    return call.PrintJson(o);
  }
  out << "Part number:      " << PartNumberDisplay(number) << '\n';
  // This is only a note: the chain and list are still printed after it.
  if (!it.SupersessionOn())
    out << "(the viewer shows no supersession: Hiseibi is not \"Y\" or the supersession data is missing)\n";
  out << "Chain ends at:    " << PartNumberDisplay(chain.LastNumber) << '\n'
      << "Type followed:    " << chain.TypeFollowed << '\n'
      << "Last type read:   " << chain.TypeRead << '\n'
      << "Quantity ratio:   " << chain.Ratio << '\n'
      << "Stop flag:        " << (chain.Stop ? "yes" : "no") << '\n'
      << "\nSupersession list:\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TSupersessionItem& s = list[i];
    out << "  " << i + 1 << ". " << s.Caption << "  ratio " << s.Ratio;
    // The arrow appears only when SubItems has entries. The second entry follows after a blank
    // only when it exists.
    if (!s.SubItems.empty()) out << "  -> " << s.SubItems[0] << (s.SubItems.size() > 1 ? " " + s.SubItems[1] : "");
    out << '\n';
  }
  return kOk;
}

}  // namespace tarvo::cli
