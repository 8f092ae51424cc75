// Start-up time of the viewer: wall time from starting the process to its main window being
// shown, for partview on a demo installation beside a bare Qt program (bare_window, an empty
// QMainWindow; and the same window with one label, which loads the font database as every
// window with text must) in the same run.
//
// Each iteration starts the program with posix_spawn and QT_QPA_PLATFORM=offscreen,
// TARVO_WINDIR (the demo's settings), TARVO_PROMPT_ANSWERS= (no box waits for an answer) and
// TARVO_EXIT_AFTER_START=1: the program prints "started: <caption>" as soon as its main window
// is shown and ends. The time is taken when that line arrives on the pipe; the counter
// "to_exit_ms" adds the shut-down (until waitpid returns).
//
// The demo installation is made with the demo installer in a temporary folder at the start of
// the run and removed at the end (kept with TARVO_BENCH_KEEP=1, for profiling a start by hand);
// the programs' own standard error goes to a log file there.
#include "demo/demoinstall.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

#ifndef TARVO_PARTVIEW_PATH
#error TARVO_PARTVIEW_PATH must name the partview program
#endif
#ifndef TARVO_BARE_WINDOW_PATH
#error TARVO_BARE_WINDOW_PATH must name the bare_window program
#endif

namespace {

[[noreturn]] void Die(const std::string& why) {
  std::cerr << "bench_startup: " << why << "\n";
  std::exit(2);
}

class StartupSetup {
public:
  static StartupSetup& Get() {
    static StartupSetup s;
    return s;
  }

  fs::path dir, errorLog;
  std::vector<std::string> env;  // the children's environment

  ~StartupSetup() {
    std::error_code ec;
    const char* keep = std::getenv("TARVO_BENCH_KEEP");
    if (keep && *keep)
      std::cerr << "bench_startup: kept " << dir << " (TARVO_BENCH_KEEP)\n";
    else if (!dir.empty())
      fs::remove_all(dir, ec);
  }

private:
  StartupSetup() {
    std::string tmpl = (fs::temp_directory_path() / "tarvo-bench-startup-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) Die("cannot make a temporary folder");
    dir = tmpl;
    std::cerr << "bench_startup: making a demo installation in " << dir << " ...\n";
    tarvo::demo::DemoOptions o;
    o.dir = dir / "demo";
    tarvo::demo::DemoResult r;
    try {
      r = tarvo::demo::CreateDemo(o, {});
    } catch (const std::exception& e) {
      Die(std::string("demo installation failed: ") + e.what());
    }
    const fs::path runtime = dir / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    errorLog = dir / "programs-stderr.log";

    const std::vector<std::pair<std::string, std::string>> set = {
        {"QT_QPA_PLATFORM", "offscreen"}, {"TARVO_WINDIR", r.windowsDir.string()}, {"TARVO_PROMPT_ANSWERS", ""},
        {"TARVO_EXIT_AFTER_START", "1"},  {"XDG_RUNTIME_DIR", runtime.string()},
    };
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const auto& [name, value] : set) replaced = replaced || entry.rfind(name + "=", 0) == 0;
      if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    std::cerr << "bench_startup: settings " << r.settingsFile << "; partview " << TARVO_PARTVIEW_PATH << "\n";
  }
};

struct Launch {
  double shownSeconds = 0;  // start -> "started:" line
  double exitSeconds = 0;   // start -> process ended
  std::string output;
  int status = -1;
};

using Clock = std::chrono::steady_clock;

Launch Start(const char* program, const char* arg = nullptr) {
  const StartupSetup& s = StartupSetup::Get();
  std::vector<char*> envp;
  for (const std::string& e : s.env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(arg), nullptr};

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) Die("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, s.errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  Launch l;
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program, &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  if (rc != 0) Die(std::string("cannot start ") + program + ": " + std::strerror(rc));

  char buf[512];
  bool shown = false;
  for (;;) {
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    l.output.append(buf, static_cast<std::size_t>(n));
    if (!shown && l.output.find("started:") != std::string::npos &&
        l.output.find('\n', l.output.find("started:")) != std::string::npos) {
      l.shownSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
      shown = true;
    }
  }
  ::close(out[0]);
  while (::waitpid(pid, &l.status, 0) < 0 && errno == EINTR) {
  }
  l.exitSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  if (!shown) l.shownSeconds = -1;
  return l;
}

// A first start of each program, not timed: fills the file cache and checks that the program
// reports its main window.
bool Warm(const char* program, const char* arg) {
  static std::map<std::string, bool> done;
  const std::string name = std::string(program) + (arg ? std::string(" ") + arg : std::string());
  auto it = done.find(name);
  if (it != done.end()) return it->second;
  const Launch warm = Start(program, arg);
  const bool ok = warm.shownSeconds >= 0 && WIFEXITED(warm.status) && WEXITSTATUS(warm.status) == 0;
  if (ok)
    std::cerr << "bench_startup: " << name << " -> " << warm.output;
  else
    std::cerr << "bench_startup: " << name << " did not report its main window (status " << warm.status << ", output \""
              << warm.output << "\"); see " << StartupSetup::Get().errorLog << "\n";
  return done[name] = ok;
}

void RunStartup(benchmark::State& state, const char* program, const char* arg = nullptr) {
  if (!Warm(program, arg)) {
    state.SkipWithError("no main window");
    return;
  }
  double toExit = 0;
  for (auto _ : state) {
    const Launch l = Start(program, arg);
    if (l.shownSeconds < 0) {
      state.SkipWithError("no main window");
      break;
    }
    state.SetIterationTime(l.shownSeconds);
    toExit += l.exitSeconds;
  }
  if (state.iterations() > 0)
    state.counters["to_exit_ms"] = benchmark::Counter(1000.0 * toExit / static_cast<double>(state.iterations()));
}

void BM_Startup_Partview(benchmark::State& state) { RunStartup(state, TARVO_PARTVIEW_PATH); }
void BM_Startup_BareQt(benchmark::State& state) { RunStartup(state, TARVO_BARE_WINDOW_PATH); }
void BM_Startup_BareQtText(benchmark::State& state) { RunStartup(state, TARVO_BARE_WINDOW_PATH, "--text"); }

}  // namespace

BENCHMARK(BM_Startup_Partview)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_Startup_BareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_Startup_BareQtText)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

BENCHMARK_MAIN();
