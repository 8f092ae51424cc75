#pragma once
// Keeps one viewer per user and installation. The first instance holds a lock file and listens on a local
// socket; a second start finds the lock taken, asks the first over the socket to bring its main
// window to the front, and ends. The lock records the owner's process id, so a lock left behind by
// a crash is taken over by the next start.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace tarvo {

class SingleInstance : public QObject {
  Q_OBJECT
public:
  // `name` tells the programs apart ("PARTVIEW"); the lock and socket are made per user from it.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is now the only instance. False when another instance holds the lock:
  // that instance has then been asked to come to the front.
  bool Acquire();

  // Asks a running instance to come to the front; true when one answered.
  bool SignalRunning(int timeoutMs = 2000) const;

  QString SocketName() const { return socketName_; }
  QString LockPath() const { return lockPath_; }

signals:
  // Emitted in the first instance whenever a second start asked it to come to the front.
  void RaiseRequested();

private:
  void OnNewConnection();

  QString socketName_;
  QString lockPath_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

// Brings a top-level window to the front, restoring it to normal size when minimised.
void RaiseWindow(class QWidget* w);

}  // namespace tarvo
