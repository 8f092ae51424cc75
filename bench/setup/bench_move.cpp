// The local folder moved to another folder, as the set-up program's save moves it: across file
// systems (the whole tree copied, checked, then the old one removed) beside `cp -a` and `rm -rf`
// in the same run, and within one file system (one rename). The folder: 2 GB in 20 subfolders,
// 180 files of 10 MB (tables) and 2 000 of 100 kB (documents).
//
//   bench_move --benchmark_repetitions=3   (TARVO_BENCH_DISK: a folder on the disk, default
//                                            $TMPDIR or /tmp; TARVO_BENCH_OTHER: a folder on
//                                            another file system, default /dev/shm)
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup/tdatasetup.h"

namespace fs = std::filesystem;

namespace {

fs::path Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path(fallback);
}

fs::path Disk() { return Env("TARVO_BENCH_DISK", std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp"); }
fs::path Other() { return Env("TARVO_BENCH_OTHER", "/dev/shm"); }

void WriteFile(const fs::path& file, std::size_t size, char fill) {
  static std::vector<char> buffer;
  buffer.assign(size, fill);
  std::ofstream out(file, std::ios::binary);
  out.write(buffer.data(), std::streamsize(size));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The 2 GB local folder.
void MakeLocalFolder(const fs::path& root) {
  fs::remove_all(root);
  for (int d = 0; d < 20; ++d) {
    const fs::path sub = root / ("sub" + std::to_string(d)) / "deeper";
    fs::create_directories(sub);
    for (int i = 0; i < 9; ++i)
      WriteFile(sub.parent_path() / ("T" + std::to_string(i) + ".DB"), 10 << 20, char('a' + i));
    for (int i = 0; i < 100; ++i) WriteFile(sub / ("D" + std::to_string(i) + ".PDF"), 100 << 10, char('A' + i % 26));
  }
}

dev_t Device(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? st.st_dev : dev_t(-1);
}

// state.range(0): 0 disk to the other file system, 1 back.
std::pair<fs::path, fs::path> Ends(const benchmark::State& state, const char* name) {
  const fs::path a = Disk() / (std::string("tarvo-bench-move-") + name),
                 b = Other() / (std::string("tarvo-bench-move-") + name);
  return state.range(0) == 0 ? std::pair{a / "local", b / "local"} : std::pair{b / "local", a / "local"};
}

void Prepare(benchmark::State& state, const fs::path& from, const fs::path& to) {
  if (Device(Disk()) == Device(Other())) state.SkipWithError("the two folders are on one file system");
  fs::remove_all(to);
  fs::create_directories(to.parent_path());
  MakeLocalFolder(from);
  ::sync();
}

void BM_Move_Tarvo(benchmark::State& state) {
  const auto [from, to] = Ends(state, "tarvo");
  for (auto _ : state) {
    state.PauseTiming();
    Prepare(state, from, to);
    state.ResumeTiming();
    const tarvo::TMoveResult r = tarvo::CopyOrRenameFolder(from, to);
    if (!r.ok || r.renamed || !tarvo::RemoveMovedFolder(from)) state.SkipWithError(("move failed: " + r.error).c_str());
  }
  fs::remove_all(to.parent_path());
  fs::remove_all(from.parent_path());
}

void BM_Move_CpRm(benchmark::State& state) {
  const auto [from, to] = Ends(state, "cp");
  const std::string command = "cp -a '" + from.string() + "' '" + to.string() + "' && rm -rf '" + from.string() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    Prepare(state, from, to);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp -a or rm -rf failed");
  }
  fs::remove_all(to.parent_path());
  fs::remove_all(from.parent_path());
}

// Within one file system: one rename, whatever the size.
void BM_Move_SameFileSystem(benchmark::State& state) {
  const fs::path root = Disk() / "tarvo-bench-move-same";
  MakeLocalFolder(root / "local");
  bool there = true;
  for (auto _ : state) {
    const fs::path from = root / (there ? "local" : "moved"), to = root / (there ? "moved" : "local");
    const tarvo::TMoveResult r = tarvo::CopyOrRenameFolder(from, to);
    if (!r.ok || !r.renamed) state.SkipWithError("not one rename");
    there = !there;
  }
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_Move_Tarvo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Move_CpRm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Move_SameFileSystem)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
