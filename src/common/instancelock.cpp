/*
 * Derives a lock file per user and installation and probes it. InstanceTag hashes the runtime
 * folder, user id, name and normalised Windows directory with SHA-1 and keeps the first 16 hex
 * digits. InstanceLockPath joins the lower-cased name and that tag into a file name in the runtime
 * folder. InstanceRunning tries that lock once, without waiting.
 */
#include "common/instancelock.h"

#include "platform/profile.h"
#include "platform/system.h"

#include <QCryptographicHash>
#include <QLockFile>

namespace tarvo {

namespace {
QString RuntimeFolder() { return QString::fromStdString(platform::RuntimeDir().string()); }
}  // namespace

QString InstanceTag(const QString& name) {
  const QString user = QString::fromStdString(platform::UserId());
  const QString windir = QString::fromStdString(platform::WindowsDir().lexically_normal().string());
  return QString::fromLatin1(
      QCryptographicHash::hash((RuntimeFolder() + "|" + user + "|" + name + "|" + windir).toUtf8(),
                               QCryptographicHash::Sha1)
          .toHex()
          .left(16));
}

QString InstanceLockPath(const QString& name) {
  return RuntimeFolder() + QStringLiteral("/tarvo-%1-%2.lock").arg(name.toLower(), InstanceTag(name));
}

bool InstanceRunning(const QString& name) {
  QLockFile lock(InstanceLockPath(name));
  // 0: never stale by age; a lock whose process is gone is stale and taken over.
  lock.setStaleLockTime(0);
  // Only LockFailedError counts as a live holder; any other failure reports not running. A lock
  // taken here is released at once, so the probe leaves nothing held.
  if (!lock.tryLock(0)) return lock.error() == QLockFile::LockFailedError;
  lock.unlock();
  return false;
}

}  // namespace tarvo
