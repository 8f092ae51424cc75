/*
 * Keeps one instance per name by pairing an exclusive lock file with a local socket server. Claim
 * takes the lock in the runtime folder. The winner replaces any stale socket and listens. A loser
 * connects, sends its message as one newline-ended UTF-8 line and waits for a one-line reply, all
 * within one shared deadline. Accept, wired to the server's new connections, reads each client's
 * line, passes it to the handler (or answers BUSY when none is set), writes the reply and hangs
 * up.
 */
#include "dmsbridge/singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "platform/profile.h"
#include "platform/system.h"

namespace tarvo {

namespace {

// One budget for a later instance both to reach the running one and to get its answer.
constexpr int kReplyMs = 5000;

}  // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultName() {
  // One per user and installation (the folder of the shared settings files), as the viewer's.
  const QString key = QString::fromStdString(platform::RuntimeDir().string() + "|" + platform::UserId() + "|" +
                                             platform::WindowsDir().lexically_normal().string());
  // Sixteen hex characters of the hash keep the name short while it still depends on the runtime
  // folder, user and settings folder.
  const QByteArray tag = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("tarvo-dmsbridge-%1").arg(QString::fromLatin1(tag));
}

TSingleInstance::Claimed TSingleInstance::Claim(const QString& message, QString* answer) {
  const std::filesystem::path lockFile = platform::RuntimeDir() / (name_.toStdString() + ".lock");
  std::string error;
  // Taken means no other instance holds the lock; any other non-failed result means one does.
  const platform::LockResult taken = lock_.Take(lockFile, platform::LockMode::Exclusive, &error);
  if (taken == platform::LockResult::Failed) {
    if (answer) *answer = QString::fromStdString(error);
    return Claimed::Failed;
  }
  if (taken == platform::LockResult::Taken) {
    // A socket left by an instance that was killed is ours to replace: the lock says none runs.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    // Only the current user may connect, matching the per-user name.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
      if (answer) *answer = server_->errorString();
      return Claimed::Failed;
    }
    // Only the first instance accepts connections; later ones never create a server.
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    return Claimed::First;
  }
  // Another instance holds the lock; it may still be starting: try for a while.
  const QDeadlineTimer deadline(kReplyMs);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(name_);
    // Retrying with short waits and pauses gives a first instance that is still setting up its
    // server the whole deadline to start listening.
    if (socket.waitForConnected(500)) break;
    if (deadline.hasExpired()) {
      if (answer) *answer = socket.errorString();
      return Claimed::Failed;
    }
    QThread::msleep(100);
  }
  // The receiver reads up to the first '\n', so the message itself must not contain one; main
  // joins the arguments with tabs.
  socket.write((message + '\n').toUtf8());
  socket.flush();
  QByteArray reply;
  while (!reply.contains('\n') && !deadline.hasExpired()) {
    // Each wait is capped by what is left of the shared deadline and never given zero or less.
    if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) break;
    reply += socket.readAll();
  }
  if (!reply.contains('\n')) {
    if (answer) *answer = QStringLiteral("no answer from the running link program");
    return Claimed::Failed;
  }
  // Only the text before the first newline is the answer; anything after it is dropped.
  if (answer) *answer = QString::fromUtf8(reply.left(reply.indexOf('\n')));
  return Claimed::HandedOver;
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // Each socket deletes itself once disconnected, so the server keeps no list of them.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A line may arrive over several readyRead signals, so each connection gathers it in its own
    // buffer.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      *buffer += socket->readAll();
      const qsizetype end = buffer->indexOf('\n');
      if (end < 0) return;
      const QString message = QString::fromUtf8(buffer->left(end));
      buffer->clear();
      // Without a handler the caller gets BUSY, which main reports as a batch in progress.
      const QString reply = handler_ ? handler_(message) : QStringLiteral("BUSY");
      socket->write((reply + '\n').toUtf8());
      socket->flush();
      // One exchange per connection: the server hangs up after answering.
      socket->disconnectFromServer();
    });
  }
}

}  // namespace tarvo
