// tarvo supersession PARTNO --tree: the supersession tree the parts list offers for a line of the
// part number, as the supersession history window shows it (captions, quantities along the tree,
// marks), and the lines the transfer would leave.
#include "cli/call.h"

#include "viewer/core/displayforms.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <ostream>

namespace tarvo::cli {

namespace {

std::string Marks(const TSSRec& r) {
  std::string s;
  for (const auto& [on, mark] : {std::pair{r.PartsBltn, "P"}, {r.SvcBltn, "S"}, {r.MemoFlag, "M"}})
    if (on) s += (s.empty() ? "" : "/") + std::string(mark);
  return s;
}

QJsonObject NodeJson(const TSSTree& tree, int index) {
  const TSSNode& n = tree.Nodes[static_cast<std::size_t>(index)];
  QJsonArray children;
  for (const int c : n.Children) children.append(NodeJson(tree, c));
  return QJsonObject{{"partNumber", Q(n.Rec.PartsNo)},
                     {"caption", Q(n.Caption)},
                     {"type", Q(n.Rec.SSType)},
                     {"noSupersession", n.Rec.NoSSText == "1"},
                     {"dcode", Q(n.Rec.Dcode)},
                     {"showQuantity", n.Rec.ShowQty},
                     {"quantity", n.Rec.Num},
                     {"partsBulletin", n.Rec.PartsBltn},
                     {"serviceBulletin", n.Rec.SvcBltn},
                     {"memo", n.Rec.MemoFlag},
                     {"image", n.ImageIndex},
                     {"newest", !n.HasChildren()},
                     {"children", children}};
}

}  // namespace

// The tree of a line of the part number with the quantity; the open catalogue (if any) gives the
// language, the bulletins and the memos. kOk, or kFailed with the message on err.
int PrintSupersessionTree(TDataTop& top, const std::string& number, int quantity, const std::string& section,
                          const Call& call) {
  std::ostream& out = call.out;
  TDataPartsList list(top);
  TPartsRec line;
  line.PartsNo = number;
  line.Num = static_cast<std::int16_t>(quantity);
  line.SecNo = section;
  list.AppendLine(line);
  list.RefreshSSTypes();
  const std::string type = list.Lines().front().SSType;
  const TSSTree tree = list.BuildSSTree(0);
  list.TransferSS(0);
  if (call.json) {
    QJsonArray after;
    for (const TPartsRec& l : list.Lines())
      after.append(QJsonObject{{"partNumber", Q(l.PartsNo)}, {"quantity", l.Num}, {"type", Q(l.SSType)}});
    const QJsonObject o{{"partNumber", Q(number)},
                        {"quantity", quantity},
                        {"type", Q(type)},
                        {"tree", NodeJson(tree, 0)},
                        {"afterTransfer", after}};
    return call.PrintJson(o);
  }
  out << "Supersession tree of " << PartNumberDisplay(number) << " (quantity " << quantity << "):\n";
  for (const int i : tree.TreeOrder()) {
    const TSSNode& n = tree.Nodes[static_cast<std::size_t>(i)];
    std::string text = std::string(4 * static_cast<std::size_t>(n.Level) + 2, ' ') + n.Caption;
    const std::string marks = Marks(n.Rec);
    if (!marks.empty()) text += "  [" + marks + "]";
    if (n.Rec.NoSSText == "1") text += "  (not to be superseded)";
    if (!n.HasChildren() && i != 0) text += "  <- newest, order " + std::to_string(n.Rec.Num);
    out << text << '\n';
  }
  out << "\"S/S\" would order:";
  if (list.Lines().empty()) out << " nothing new (the part itself is the newest)";
  for (const TPartsRec& l : list.Lines()) out << "  " << PartNumberDisplay(l.PartsNo) << " x " << l.Num;
  out << '\n';
  return kOk;
}

}  // namespace tarvo::cli
