// A plain text table for the commands' lists: a caption row, then one row per item, each column
// as wide as its widest cell (in terminal columns: wide East Asian characters take two), columns
// two blanks apart, trailing blanks dropped.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo::cli {

class TextTable {
public:
  explicit TextTable(std::vector<std::string> captions);
  void Add(std::vector<std::string> cells);
  void Print(std::ostream& out) const;

private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace tarvo::cli
