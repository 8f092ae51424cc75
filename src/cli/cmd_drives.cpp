// tarvo drives: the mounted file systems that stand for drives, with their kind.
#include "cli/call.h"
#include "cli/texttable.h"

#include "platform/mounts.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <fstream>
#include <ostream>
#include <string>

namespace tarvo::cli {

// Lists the mounts in the mount-information file (--mountinfo replaces the default path). Opening
// the file first turns an unreadable file into an error instead of an empty list. JSON and table
// carry the same four fields for each mount.
int RunDrives(Call& call) {
  platform::MountSources sources;
  if (call.Has("--mountinfo")) sources.mountInfo = call.Value("--mountinfo");
  if (!std::ifstream(sources.mountInfo)) {
    call.err << call.Prefix() << "cannot read " << sources.mountInfo.string() << '\n';
    return kFailed;
  }
  const std::vector<platform::Mount> mounts = platform::ListMounts(sources);
  if (call.json) {
    QJsonArray a;
    for (const platform::Mount& m : mounts)
      a.append(QJsonObject{{"mountPoint", Q(m.mountPoint.string())},
                           {"kind", Q(std::string(platform::DriveKindName(m.kind)))},
                           {"type", Q(m.fsType)},
                           {"source", Q(m.source)}});
    return call.PrintJson(a);
  }
  TextTable t({"Mount point", "Kind", "Type", "Source"});
  for (const platform::Mount& m : mounts)
    t.Add({m.mountPoint.string(), std::string(platform::DriveKindName(m.kind)), m.fsType, m.source});
  t.Print(call.out);
  return kOk;
}

}  // namespace tarvo::cli
