// The viewer-wide navigation stack: the browsing screens the clerk reached, in order, so that
// every Back button returns to the one before. An empty stack means the top screen.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tarvo {

// The browsing screens that take part in navigation. Each exists at most once per viewer run,
// so a kind names its window.
enum class TScreenKind : unsigned char {
  ImageText,    // illustration and text screen
  HitList,      // section / D-code / part-number hit list
  PartNameHit,  // part-name hit list
  PicIndex,     // pictorial index
  DCodeSelect,  // multiple D-code selection
  PartsList,    // parts list
};

class TNavStack {
public:
  // Appends `screen`; with `onlyIfNotLast`, nothing happens when it is already the last entry.
  void Push(TScreenKind screen, bool onlyIfNotLast = false) {
    if (onlyIfNotLast && !items_.empty() && items_.back() == screen) return;
    items_.push_back(screen);
  }
  // Removes the last entry (nothing when empty).
  void Pop() {
    if (!items_.empty()) items_.pop_back();
  }
  // Back to the top screen.
  void Clear() { items_.clear(); }
  // Replaces the entry just below the last one (when there are at least two).
  void ReplaceBelowTop(TScreenKind screen) {
    if (items_.size() >= 2) items_[items_.size() - 2] = screen;
  }
  // The screen to show now; nullopt means the top screen.
  std::optional<TScreenKind> Top() const {
    if (items_.empty()) return std::nullopt;
    return items_.back();
  }
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }
  const std::vector<TScreenKind>& Items() const { return items_; }

private:
  std::vector<TScreenKind> items_;
};

}  // namespace tarvo
