// gennames: writes src/db/names.h from the schema registry.
//   gennames <file>   write the header to <file> (from the source folder: gennames src/db/names.h)
//   gennames          print it
#include "gennames/names_header.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  using tarvo::gennames::NamesHeader;
  if (argc == 1) {
    std::cout << NamesHeader();
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: gennames [<file>]\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << NamesHeader();
  if (!out.flush()) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
