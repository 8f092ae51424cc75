// The backup of the fault-injection test: backs up the saved jobs of LOCAL to the folder DRIVE
// once, saying "start" on standard output first, so that the test can kill it while it copies.
//
//   fault_backup LOCAL DRIVE
//
// Exit 0 when the backup is done, 1 with the message on standard error when it failed.
#include "viewer/datasetup/tdatabackup.h"

#include <cstdio>

using namespace tarvo;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fault_backup LOCAL DRIVE\n");
    return 2;
  }
  std::fputs("start\n", stdout);
  std::fflush(stdout);
  const TBackupResult r =
      TDataBackup(argv[1], db::Market::Other).Backup(BackupData::Jobs, std::filesystem::path(argv[2]));
  if (!r.ok()) {
    std::fprintf(stderr, "fault_backup: %s\n", r.message.c_str());
    return 1;
  }
  return 0;
}
