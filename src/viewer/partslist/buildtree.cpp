// The supersession tree of a line: from the line's part down the history to the newest parts,
// with the quantities along the way and the marks of every node.
#include "viewer/partslist/tdatapartslist.h"

#include "viewer/core/displayforms.h"
#include "viewer/partslist/historysource.h"
#include "viewer/partslist/marktables.h"

namespace tarvo {

namespace {

// Nodes at this level are not expanded: at most this many levels of children.
constexpr int kMaxLevel = 36;

// "%s   %d" of the display form and the quantity, then "  %s" of the type when there is one.
std::string Caption(const std::string& partNo, int qty, const std::string* type = nullptr) {
  std::string s = PartNumberDisplay(partNo);
  s.append("   ").append(std::to_string(qty));
  if (type) s.append("  ").append(*type);
  return s;
}

// Whether the number is that of the node or of one of its ancestors.
bool OnPath(const TSSTree& tree, int node, const std::string& partNo) {
  for (int n = node; n >= 0; n = tree.Nodes[static_cast<std::size_t>(n)].Parent)
    if (tree.Nodes[static_cast<std::size_t>(n)].Rec.PartsNo == partNo) return true;
  return false;
}

}  // namespace

// Reads the history rows of the node: a stop flag marks it and ends the reading; each other row
// sets the node's type and caption, and adds a child unless its type only attaches a message ("I",
// "J", which end the reading) or its number is already on the path from the root. Then each child
// is expanded and marked, in order.
void TDataPartsList::Expand(int node, const THistorySource& history) {
  const auto at = [&](int n) -> TSSNode& { return tree_.Nodes[static_cast<std::size_t>(n)]; };
  if (at(node).Level >= kMaxLevel) return;
  for (const TSSStep& row : history.RowsOf(at(node).Rec.PartsNo)) {
    TSSNode& n = at(node);
    if (row.Stop == "1") {
      n.Rec.NoSSText = '1';  // (a char: GCC 12 warns wrongly on the literal here)
      break;
    }
    n.Rec.SSType = row.Type;
    n.Caption = Caption(n.Rec.PartsNo, n.Rec.ShowQty, &n.Rec.SSType);
    if (row.Type == "I" || row.Type == "J") break;
    if (OnPath(tree_, node, row.Next)) continue;
    TSSNode child;
    child.Rec.PartsNo = row.Next;
    child.Rec.ShowQty = row.Qty;
    child.Rec.Num = ScaledQuantity(n.Rec.Num, row.Qty);
    child.Rec.Dcode = row.Dcode.empty() ? n.Rec.Dcode : row.Dcode;
    child.Caption = Caption(child.Rec.PartsNo, child.Rec.ShowQty);
    child.Level = n.Level + 1;
    child.Parent = node;
    const int index = static_cast<int>(tree_.Nodes.size());
    n.Children.push_back(index);
    tree_.Nodes.push_back(std::move(child));  // n is not used after this
  }
  const std::vector<int> children = at(node).Children;
  const TPartsRec& line = lines_.at(static_cast<std::size_t>(tree_.LinePosition));
  for (const int c : children) {
    Expand(c, history);
    ComputeMarks(at(c), line.SecNo, line.QtyKey);
  }
}

const TSSTree& TDataPartsList::BuildSSTree(int position) {
  const TPartsRec& line = lines_.at(static_cast<std::size_t>(position));
  tree_ = {};
  tree_.LinePosition = position;
  MarkTables tables(top_, line.SecNo);
  marks_ = &tables;
  struct Reset {
    MarkTables*& p;
    ~Reset() { p = nullptr; }
  } reset{marks_};

  TSSNode root;
  root.Rec.PartsNo = line.PartsNo;
  root.Rec.ShowQty = root.Rec.Num = line.Num;
  root.Rec.Dcode = line.Dcode;
  root.Caption = line.PartsNo;
  tree_.Nodes.push_back(std::move(root));
  ComputeMarks(tree_.Nodes.front(), line.SecNo, line.QtyKey);
  const THistorySource history(top_);
  Expand(0, history);
  return tree_;
}

}  // namespace tarvo
