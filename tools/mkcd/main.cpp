// mkcd: writes synthetic catalogue CDs.
//   mkcd --out DIR [--scale tiny|demo|bench] [--seed N] [--sides R|LR] [--market CODE] [--no-images]
//        [--pictures small|full] [--update] [--revision N]
#include "mkcd/cdbuilder.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Prints the reason, if any, and the usage text to stderr and returns 2, so every rejected
// argument below ends the program with status 2.
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "mkcd: %s\n", why);
  std::fprintf(stderr,
               "usage: mkcd --out DIR [--scale tiny|demo|bench] [--seed N] [--sides R|LR] [--market CODE] "
               "[--no-images] [--pictures small|full] [--update] [--revision N]\n"
               "Writes one folder per CD under DIR (A1, A2, ..., H1; LA1, RA1, ... with --sides LR)\n"
               "and DIR/manifest.json. The same options always give the same bytes.\n"
               "--pictures full draws the illustrations at the size of real ones (3000 x 2125)\n"
               "instead of 1200 x 850.\n"
               "--update puts a program update (TRVEPC/binupdate, a stand-in script) on the first CD.\n"
               "--revision N writes version N of the set: every catalogue CD N versions and months newer,\n"
               "with one catalogue folder changed and its BTCEMKD time stamp moved (the manifest's \"changed\").\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvo::cdbuilder;
  Options o;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i past it. When the option comes last, it
    // returns an empty string, which each caller below rejects.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--out")
      out = value();
    else if (a == "--scale") {
      const std::string s = value();
      if (s == "demo")
        o.scale = Scale::Demo;
      else if (s == "bench")
        o.scale = Scale::Bench;
      else if (s == "tiny")
        o.scale = Scale::Tiny;
      else
        return Usage("--scale must be tiny, demo or bench");
    } else if (a == "--seed") {
      const std::string s = value();
      char* end = nullptr;
      // Base 10: end stops at the first character that is not part of the number, so "12x" leaves
      // *end at 'x' and is rejected. The empty test is separate because for "" end also points at
      // the terminating zero.
      o.seed = std::strtoull(s.c_str(), &end, 10);
      if (s.empty() || *end) return Usage("--seed needs a number");
    } else if (a == "--sides") {
      const std::string s = value();
      if (s == "R")
        o.bothSides = false;
      else if (s == "LR")
        o.bothSides = true;
      else
        return Usage("--sides must be R or LR");
    } else if (a == "--market") {
      o.market = value();
      if (o.market.empty()) return Usage("--market needs a code");
    } else if (a == "--revision") {
      const std::string s = value();
      char* end = nullptr;
      const long n = std::strtol(s.c_str(), &end, 10);
      // Same parse as --seed, with the range also checked: "91" or "-1" gives the usage message.
      if (s.empty() || *end || n < 0 || n > 90) return Usage("--revision needs a number from 0 to 90");
      o.revision = static_cast<int>(n);
    } else if (a == "--update")
      o.programUpdate = true;
    else if (a == "--no-images")
      o.images = false;
    else if (a == "--pictures") {
      const std::string s = value();
      if (s == "small")
        o.pictures = PictureSize::Small;
      else if (s == "full")
        o.pictures = PictureSize::Full;
      else
        return Usage("--pictures must be small or full");
    } else if (a == "--help" || a == "-h")
      return Usage(nullptr), 0;
    else
      return Usage(("unknown argument " + a).c_str());
  }
  // Checked only after the loop, so --out may appear anywhere among the options.
  if (out.empty()) return Usage("--out is required");

  try {
    const auto start = std::chrono::steady_clock::now();
    // BuildCds reports progress through this callback. Flushing after each line makes the progress
    // appear at once even when stdout is a pipe or a file.
    Manifest m = BuildCds(o, out, [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Summed in 64 bits and printed as long long to match %lld, so large sets do not overflow an
    // int.
    std::int64_t vehicles = 0, lines = 0;
    for (const ManifestCatalogue& c : m.catalogues) {
      vehicles += c.vehicles;
      lines += c.partLines;
    }
    std::printf("Wrote %zu CDs, %zu catalogues, %lld vehicles, %lld part lines, %zu illustrations to %s in %.1f s\n",
                m.cds.size(), m.catalogues.size(), static_cast<long long>(vehicles), static_cast<long long>(lines),
                m.pictures.size(), m.root.c_str(), secs);
    std::printf("Manifest: %s/manifest.json\n", m.root.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkcd: %s\n", e.what());
    return 1;
  }
  return 0;
}
