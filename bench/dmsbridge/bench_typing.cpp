// Typing speed of the link program beside `xdotool type --delay 0`, the same text in the same run,
// into our text window (tests/dmsbridge/typewindow.cpp) on an X server of the program's own.
//   bench_typing [RECORDS [REPEAT]]        (default 200 records of 40 characters, 5 rounds)
// Each round clears the window, sends the whole parts list as one press of a keyboard format
// (part number, Tab, name, Tab, quantity, Return), and takes the time from the start of the send
// to the window's last change once it holds exactly the text; then the same for xdotool. Prints
// the median of each and the ratio.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dmsbridge/linkplan.h"
#include "dmsbridge/linksink.h"
#include "platform/x11input.h"

namespace {

using namespace tarvo;

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  for (int i = 0; i < ms / 5; ++i) {
    if (done()) return true;
    QThread::msleep(5);
  }
  return done();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int records = argc > 1 ? std::atoi(argv[1]) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (xdotool.isEmpty()) {
    std::fprintf(stderr, "xdotool is not installed (scripts/setup-debian.sh installs it)\n");
    return 1;
  }
  QProcess xvfb;
  xvfb.start(QStandardPaths::findExecutable("Xvfb"),
             {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (!xvfb.waitForStarted(5000) || !xvfb.waitForReadyRead(20000)) {
    std::fprintf(stderr, "Xvfb does not start\n");
    return 1;
  }
  const QByteArray display = ":" + xvfb.readAllStandardOutput().trimmed();
  qputenv("DISPLAY", display);
  std::fprintf(stderr, "X server on %s\n", display.constData());

  const QString dir =
      QDir::tempPath() + QStringLiteral("/tarvo-bench-typing-%1").arg(QCoreApplication::applicationPid());
  QDir().mkpath(dir);
  const QString out = dir + "/typed.txt", stamp = dir + "/stamp.txt";
  QProcess window;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  window.setProcessEnvironment(env);
  window.start(TARVO_TYPEWINDOW, {"--title", "Bench Entry", "--out", out, "--stamp", stamp});
  std::string error;
  std::unique_ptr<platform::X11Desktop> desk = platform::X11Desktop::Open(&error);
  if (!desk) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  unsigned long id = 0;
  WaitFor(
      [&] {
        for (const platform::X11Window& w : desk->Windows())
          if (w.Title == "Bench Entry") id = w.Id;
        return id != 0;
      },
      20000);
  if (!id) {
    std::fprintf(stderr, "the text window did not appear\n");
    return 1;
  }

  // 200 records of 40 characters: 12 + Tab + 22 + Tab + 3 + Return.
  TLinkDefinition def;
  def.Type = TLinkType::Keyboard;
  def.Window = "Bench Entry";
  def.CodePage = "CP1252";
  for (const char* code : {"20", "70", "22", "70", "23", "71"}) {
    TDmsItem item;
    item.Kind = "B";
    item.Code = code;
    def.Body.push_back(item);
  }
  TLinkRecords recs;
  std::string expected;
  const char* names[] = {"Oil Filter", "Brake Pad (Front)", "Wiper Blade 650mm", "Spark Plug #4", "V-Belt, Alt."};
  for (int i = 0; i < records; ++i) {
    char part[24], name[32], qty[16];
    std::snprintf(part, sizeof part, "%05d-%06d", 90915 + i % 7, 100000 + i * 37);
    std::snprintf(name, sizeof name, "%-22.22s", names[i % 5]);
    std::snprintf(qty, sizeof qty, "%3d", 1 + i % 12);
    recs.Body.push_back({part, name, qty});
    expected += std::string(part) + "\t" + name + "\t" + qty + "\n";
  }
  TLinkPlanner planner(def, recs);
  const TLinkPress press = *planner.Next();
  std::unique_ptr<TKeySink> sink = MakeX11KeySink(&error);

  auto clear = [&] {
    desk->Activate(id, &error);
    desk->TapCtrl(U'a');
    desk->TapKey("Delete");
    desk->Flush(&error);
    WaitFor([&] { return ReadAll(out).isEmpty(); }, 5000);
    QThread::msleep(100);
  };
  auto finished = [&](qint64 start) -> double {
    if (!WaitFor([&] { return ReadAll(out).toStdString() == expected; }, 120000)) return -1;
    QThread::msleep(60);
    return static_cast<double>(ReadAll(stamp).toLongLong() - start);
  };

  std::vector<double> ours, theirs;
  for (int r = 0; r < rounds; ++r) {
    clear();
    qint64 start = QDateTime::currentMSecsSinceEpoch();
    if (SendKeys(def, press, *sink, {}, 0, &error) != TSendResult::Sent) {
      std::fprintf(stderr, "send failed: %s\n", error.c_str());
      return 1;
    }
    ours.push_back(finished(start));
    clear();
    start = QDateTime::currentMSecsSinceEpoch();
    // xdotool types a CR as Return (an LF would be the Linefeed key, which a text window ignores).
    QProcess::execute(xdotool, {"type", "--delay", "0", "--", QString::fromStdString(expected).replace('\n', '\r')});
    theirs.push_back(finished(start));
    std::fprintf(stderr, "round %d: dmsbridge %.0f ms, xdotool %.0f ms\n", r + 1, ours.back(), theirs.back());
    if (ours.back() < 0 || theirs.back() < 0) {
      std::fprintf(stderr, "the window does not hold the text (%s)\n", ReadAll(out).left(200).constData());
      return 1;
    }
  }
  const double o = Median(ours), t = Median(theirs);
  std::printf("%d records of 40 characters (%d characters), median of %d rounds:\n", records, records * 40, rounds);
  std::printf("  dmsbridge (XTest)        %8.0f ms  %8.0f characters/s\n", o, records * 40 * 1000.0 / o);
  std::printf("  xdotool type --delay 0   %8.0f ms  %8.0f characters/s\n", t, records * 40 * 1000.0 / t);
  std::printf("  speed of dmsbridge / xdotool: %.2f\n", t / o);
  sink.reset();  // the display connections end before the X server does
  desk.reset();
  window.terminate();
  window.waitForFinished(3000);
  xvfb.terminate();
  xvfb.waitForFinished(3000);
  QDir(dir).removeRecursively();
  return 0;
}
