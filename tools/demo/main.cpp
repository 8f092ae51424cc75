// tarvo-demo --dir DIR [--market CODE] [--seed N] [--sides R|LR] [--programs DIR] [--force]:
// writes a demo installation (synthetic catalogue CDs, local database, settings) into DIR.
// A development tool: the product programs do not contain the sample-CD generator.
#include "demo/demoinstall.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;
constexpr const char* kUsageText =
    "usage: tarvo-demo --dir DIR [--market CODE] [--seed N] [--sides R|LR] [--programs DIR] [--force]\n"
    "  --programs DIR  an installed program folder to copy into the demo's program folder\n"
    "  --force         write a demo installation anew, or add one to a folder that holds other\n"
    "                  things (nothing of theirs is changed)\n";

// Parses the arguments left to right into DemoOptions, then runs CreateDemo. It writes only to the
// two given streams, and main passes std::cout and std::cerr. A repeated flag keeps its last
// value.
int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  tarvo::demo::DemoOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the flag's value and returns false when the flag is last. The
    // condition then fails, so a flag without its value ends in the final else and is reported as
    // an unexpected argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--dir" && value(v)) {
      o.dir = v;
    } else if (a == "--market" && value(v)) {
      o.market = v;
    } else if (a == "--seed" && value(v)) {
      // Digits only: std::stoull would take "-1" as the largest number.
      const auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
      // from_chars stops at the first non-digit, so "12x" leaves r.ptr before the end and is
      // refused. A number above UINT64_MAX sets r.ec. An empty value is refused as well.
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        err << "tarvo-demo: --seed needs a whole number from 0 to " << UINT64_MAX << ", not \"" << v << "\"\n";
        return kUsage;
      }
    } else if (a == "--sides" && value(v) && (v == "R" || v == "LR")) {
      o.bothSides = v == "LR";
    } else if (a == "--programs" && value(v)) {
      o.programFolder = v;
    } else if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    } else if (a == "--force") {
      o.force = true;
    } else {
      err << "tarvo-demo: unexpected argument \"" << a << "\"\n" << kUsageText;
      return kUsage;
    }
  }
  // Also catches "--dir" given an empty string.
  if (o.dir.empty()) {
    err << "tarvo-demo: --dir is required\n";
    return kUsage;
  }
  try {
    // Each progress line is flushed so it shows while the demo is written. The result's messages
    // are printed after CreateDemo returns.
    const tarvo::demo::DemoResult r =
        tarvo::demo::CreateDemo(o, [&](const std::string& m) { out << m << "\n"
                                                                   << std::flush; });
    for (const std::string& m : r.messages) out << m << "\n";
  } catch (const std::exception& e) {
    err << "tarvo-demo: " << e.what() << "\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object is created before any work and lives through the whole of RunDemo.
  // argv[0] is left out of the arguments passed on.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tarvo-demo"));
  return RunDemo(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
