// tarvo: command-line front end for administrators and scripts.
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
  std::vector<std::string> args(argv + 1, argv + argc);
  return tarvo::cli::Run(args, std::cout, std::cerr);
}
