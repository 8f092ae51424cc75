/*
 * Starts outside programs through QProcess, either detached or waited for. Both StartDetached and
 * RunAndWait give the child an empty standard input. RunAndWait forwards the child's output and
 * turns its end into a ProcessResult. OpenDocument is StartDetached of xdg-open.
 */
#include "platform/process.h"
#include "platform/qtext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace fs = std::filesystem;

namespace tarvo::platform {
namespace {


// Each string becomes one argument, in order, with no shell splitting.
QStringList Args(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << Q(a);
  return list;
}

std::string StartError(const fs::path& program, const QString& reason) {
  return "cannot start " + program.string() + ": " + reason.toStdString();
}

}  // namespace

bool StartDetached(const fs::path& program, const std::vector<std::string>& args, const fs::path& workDir,
                   std::string* error) {
  QProcess p;
  p.setProgram(Q(program.string()));
  p.setArguments(Args(args));
  if (!workDir.empty()) p.setWorkingDirectory(Q(workDir.string()));
  p.setStandardInputFile(QProcess::nullDevice());
  // The program, arguments, working folder and input file set on p above apply to the detached
  // child.
  if (!p.startDetached()) {
    if (error) *error = StartError(program, p.errorString());
    return false;
  }
  return true;
}

ProcessResult RunAndWait(const fs::path& program, const std::vector<std::string>& args, const fs::path& workDir) {
  ProcessResult r;
  QProcess p;
  p.setProgram(Q(program.string()));
  p.setArguments(Args(args));
  if (!workDir.empty()) p.setWorkingDirectory(Q(workDir.string()));
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start();
  // Waits without a time limit; on failure started stays false and error holds Qt's reason.
  if (!p.waitForStarted(-1)) {
    r.error = StartError(program, p.errorString());
    return r;
  }
  r.started = true;
  if (QCoreApplication::instance()) {
    // Let the application's events run while the program works, like a modal wait.
    QEventLoop loop;
    // Connected before the state check, so an end that comes before exec still quits the loop, and
    // a program already ended skips exec, which would otherwise never return.
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning) loop.exec();
  } else {
    p.waitForFinished(-1);
  }
  // On a crash exitCode stays -1.
  if (p.exitStatus() == QProcess::CrashExit) {
    r.crashed = true;
    r.error = program.string() + " ended abnormally: " + p.errorString().toStdString();
    return r;
  }
  r.exitCode = p.exitCode();
  return r;
}

bool OpenDocument(const std::string& fileOrUrl, std::string* error) {
  // The whole file name or address goes to xdg-open as one argument.
  return StartDetached("xdg-open", {fileOrUrl}, {}, error);
}

}  // namespace tarvo::platform
