// tarvo demo --dir DIR [--market CODE] [--seed N] [--sides R|LR]: a demo installation.
#include "cli/cli.h"
#include "demo/demoinstall.h"

#include <QCoreApplication>

#include <filesystem>
#include <ostream>

namespace tarvo::cli {

// Options are read in order, then checked. The demo is refused if the folder already holds one and
// --force is not given. The demo is then created, with progress streamed to out. Returns kUsage
// for bad arguments, and kFailed for an existing demo or a failed creation.
int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  demo::DemoOptions o;
  bool force = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument as the option's value and moves i past it. At the end of the
    // list it returns false, so an option given last without a value (e.g. "--dir" alone) falls
    // through to the unexpected-argument branch.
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
      try {
        o.seed = std::stoull(v);
      } catch (const std::exception&) {
        err << "tarvo demo: --seed needs a whole number, not \"" << v << "\"\n";
        return kUsage;
      }
    } else if (a == "--sides" && value(v) && (v == "R" || v == "LR")) {
      o.bothSides = v == "LR";
    } else if (a == "--force") {
      force = true;
    } else {
      err << "tarvo demo: unexpected argument \"" << a << "\"\n"
          << "usage: tarvo demo --dir DIR [--market CODE] [--seed N] [--sides R|LR] [--force]\n";
      return kUsage;
    }
  }
  if (o.dir.empty()) {
    err << "tarvo demo: --dir is required\n";
    return kUsage;
  }
  // Checked before anything is written, so without --force an existing installation is left
  // untouched.
  if (demo::DemoExists(o.dir) && !force) {
    err << "tarvo demo: " << o.dir.string() << " already holds a demo installation (use --force to write it anew)\n";
    return kFailed;
  }
  // The programs beside this one are put into the installation's BIN folder.
  if (QCoreApplication::instance())
    o.programFolder = QCoreApplication::applicationDirPath().toStdString();
  try {
    // Progress messages are printed and flushed as CreateDemo reports them; the result's messages
    // follow once it returns. Any exception becomes a kFailed exit with its text on err.
    const demo::DemoResult r = demo::CreateDemo(o, [&](const std::string& m) { out << m << "\n" << std::flush; });
    for (const std::string& m : r.messages) out << m << "\n";
  } catch (const std::exception& e) {
    err << "tarvo demo: " << e.what() << "\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace tarvo::cli
