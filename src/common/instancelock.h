// The lock that keeps one instance of a program per user and installation (the viewer's), and
// the question whether a running program holds it (the updater waits until the viewer it restarts
// has really ended).
#pragma once

#include <QString>

namespace tarvo {

// A short tag of the program name, the user, the runtime folder and the Windows directory (the
// shared settings file tells installations apart): the lock and the socket of one instance.
QString InstanceTag(const QString& name);
// The lock file of the program `name` ("PARTVIEW") in the runtime folder.
QString InstanceLockPath(const QString& name);
// Whether a running process holds that lock. A lock whose process has ended counts as free.
bool InstanceRunning(const QString& name);

}  // namespace tarvo
