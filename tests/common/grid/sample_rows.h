// A small illustration-like grid for the grid tests: two groups of part lines with a description
// and a note line, tick boxes in column 0, an order quantity of at most two digits in column 3,
// an info button in column 4.
#pragma once

#include "common/grid/gridmodel.h"

#include <vector>

namespace tarvo::test {

constexpr TGridRgb kGroupGreen = 0xCCFFCC;
constexpr TGridRgb kQuantityBeige = 0xF5F5DC;

struct Line {
  TGridRowKind kind = TGridRowKind::Item;
  QString text{};
  bool ticked = false;
  QString quantity{};
  QString button{};
  int buttonRows = 1;       // rows the button's cell covers
  bool keepTicked = false;  // refuses unticking (a hit already opened)
};

class SampleRows : public TGridSource {
public:
  std::vector<Line> lines = {
      {.kind = TGridRowKind::Group, .text = "11122"},                        // 0
      {.kind = TGridRowKind::Item, .text = "90915-10001", .button = "P/S"},  // 1
      {.kind = TGridRowKind::Description,
       .text = "FOR VEHICLES WITH A LONG WHEELBASE AND A TOWING PACKAGE FITTED AT THE FACTORY ONLY"},  // 2
      {.kind = TGridRowKind::Group, .text = "22233"},                                                  // 3
      {.kind = TGridRowKind::Item, .text = "04465-12345"},                                             // 4
      {.kind = TGridRowKind::Note, .text = "NOTE"},                                                    // 5
      {.kind = TGridRowKind::Item, .text = "04465-99999", .keepTicked = true},                         // 6
  };
  std::vector<int> unfolded;  // groups in the order they were unfolded

  int RowCount() const override { return static_cast<int>(lines.size()); }
  TGridRowKind Kind(int row) const override { return lines[row].kind; }
  TGridCell Cell(int row, int column) const override {
    const Line& l = lines[row];
    TGridCell cell;
    if (l.kind == TGridRowKind::Group) {
      cell.background = kGroupGreen;
      if (column == 0) cell.text = l.text;
      return cell;
    }
    switch (column) {
      case 0:
        if (l.kind == TGridRowKind::Item) cell.tick = l.ticked;
        break;
      case 1:
        cell.text = l.text;
        cell.underline = l.kind == TGridRowKind::Item;
        if (l.kind == TGridRowKind::Description) {
          cell.wrap = true;
          cell.span = 3;
        }
        break;
      case 3:
        if (l.kind == TGridRowKind::Item) {
          cell.text = l.quantity;
          cell.background = kQuantityBeige;
        }
        break;
      case 4:
        cell.button = l.button;
        cell.rowSpan = l.buttonRows;
        break;
    }
    return cell;
  }
  bool SetTicked(int row, bool ticked) override {
    if (!ticked && lines[row].keepTicked) return false;
    lines[row].ticked = ticked;
    return true;
  }
  bool SetText(int row, int column, const QString& text) override {
    lines[row].quantity = text;
    return true;
  }
  // A ticked part line stays when its group folds, with the lines that belong to it.
  bool KeptWhenFolded(int row) const override {
    for (int r = row; r >= 0 && lines[r].kind != TGridRowKind::Group; --r)
      if (lines[r].kind == TGridRowKind::Item) return lines[r].ticked;
    return false;
  }
  void Unfolding(int groupRow) override { unfolded.push_back(groupRow); }
};

inline std::vector<TGridColumn> SampleColumns() {
  return {
      {"D-Code", 74},
      {"Part Number", 150},
      {"Qty", 30, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter},
      {"Ord\nQty", 36, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter, TGridEdit::Digits, 2},
      {"Info.", 46},
      {"Key", 0},  // hidden, carries a value
  };
}

}  // namespace tarvo::test
