// One link program at a time. The first start takes an exclusive lock file and listens on a local
// socket; a later start finds the lock taken, hands its message (the format number) to the first
// over the socket and ends with the first one's answer.
//
//   TSingleInstance one(TSingleInstance::DefaultName());
//   QString answer;
//   if (one.Claim("7", &answer) != TSingleInstance::Claimed::First) return ...;   // handed over
//   one.SetHandler([&](const QString& message) { return QString("OK"); });
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "platform/filelock.h"

class QLocalServer;

namespace tarvo {

class TSingleInstance : public QObject {
  Q_OBJECT

public:
  enum class Claimed {
    First,       // this is the one instance; later starts reach the handler
    HandedOver,  // another runs and answered (the answer in *answer)
    Failed,      // another runs but could not be reached, or the lock/socket failed (reason in *answer)
  };

  // name: the lock's and the socket's name; by default one per user and installation (the folder
  // of the settings files).
  explicit TSingleInstance(QString name, QObject* parent = nullptr);
  ~TSingleInstance() override;
  static QString DefaultName();

  Claimed Claim(const QString& message, QString* answer);
  // The first instance's answer to each later start's message (one line each way).
  void SetHandler(std::function<QString(const QString&)> handler) { handler_ = std::move(handler); }

private:
  void Accept();

  QString name_;
  platform::FileLock lock_;
  QLocalServer* server_ = nullptr;
  std::function<QString(const QString&)> handler_;
};

}  // namespace tarvo
