#include "viewer/startup/singleinstance.h"

#include "common/instancelock.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QWidget>

namespace tarvo {

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
  // One instance per user and installation. Socket names are kept short, as socket paths are limited.
  socketName_ = QStringLiteral("tarvo-%1-%2").arg(name.toLower(), InstanceTag(name));
  lockPath_ = InstanceLockPath(name);
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lock_) lock_->unlock();
}

bool SingleInstance::Acquire() {
  lock_ = std::make_unique<QLockFile>(lockPath_);
  // 0: never stale by age; a lock whose owner process is gone is stale and taken over.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(200)) {
    lock_.reset();
    // The first instance may still be starting up: give it a moment to listen.
    for (int i = 0; i < 10; ++i) {
      if (SignalRunning(500)) break;
      QThread::msleep(100);
    }
    return false;
  }
  QLocalServer::removeServer(socketName_);  // a socket file left by a crash
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  server_->listen(socketName_);
  return true;
}

bool SingleInstance::SignalRunning(int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(socketName_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write("raise\n");
  socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* s = server_->nextPendingConnection()) {
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
      if (s->readAll().contains("raise")) emit RaiseRequested();
    });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
  }
}

void RaiseWindow(QWidget* w) {
  if (!w) return;
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace tarvo
