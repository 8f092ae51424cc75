/*
 * Lists a supersession tree's node indexes depth first, each parent before its children, using an
 * explicit stack in place of recursion.
 */
#include "viewer/partslist/sstree.h"

namespace tarvo {

std::vector<int> TSSTree::TreeOrder() const {
  std::vector<int> order;
  if (Nodes.empty()) return order;
  order.reserve(Nodes.size());
  std::vector<int> stack{0};
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    order.push_back(n);
    const std::vector<int>& c = Nodes[static_cast<std::size_t>(n)].Children;
    // Children are pushed last to first, so the first child is popped, and listed, first.
    for (auto it = c.rbegin(); it != c.rend(); ++it) stack.push_back(*it);
  }
  return order;
}

}  // namespace tarvo
