// The supersession tree of one parts-list line: the line's part at the root, and below each node
// the parts that supersede it, down to the newest parts (the nodes without children). The
// supersession history window shows it; the transfer replaces the line by its newest parts.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// One node of the tree.
struct TSSRec {
  std::string PartsNo;
  std::string SSType;          // PRTCMBID of the node's last history row read
  std::string NoSSText = "0";  // "1" when a history row of the node has XC26ZKKB = "1"
  std::string Dcode;
  int ShowQty = 0;         // the quantity of the node's caption
  int Num = 0;             // the quantity the node would be ordered with
  bool PartsBltn = false;  // "P"
  bool SvcBltn = false;    // "S"
  bool MemoFlag = false;   // "M"
};

struct TSSNode {
  TSSRec Rec;
  std::string Caption;        // "%s   %d  %s" once history was read, "%s   %d" for a child
  int ImageIndex = -1;        // 0: the memo image (the node has a mark), -1: none
  int Level = 0;              // the root is level 0
  int Parent = -1;            // index into TSSTree::Nodes; -1 for the root
  std::vector<int> Children;  // indexes into TSSTree::Nodes, in history order
  bool HasChildren() const { return !Children.empty(); }
};

// Nodes[0] is the root; a node's children come after it in Nodes (not necessarily right after).
struct TSSTree {
  std::vector<TSSNode> Nodes;
  int LinePosition = -1;  // the parts-list line the tree was built for

  bool Empty() const { return Nodes.empty(); }
  // Node indexes in tree order: depth first, each parent before its children.
  std::vector<int> TreeOrder() const;
};

}  // namespace tarvo
