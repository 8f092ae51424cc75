// The steps of the local import and export dialogs over the local module: the file-set base name
// from the file field, the checks and questions before the job, the log, backup, pack and restore
// around an import, and the message of the outcome. Questions and messages go through the prompter.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "maint/tdatamodule3.h"

namespace tarvo::maint {

class TDataModule1;

struct TTransferOutcome {
  int result = -1;            // 1 done, 0 cancelled, -1 failed, 9 nothing to export; -2 stopped before the job
  std::string base;           // the base name the file field shows afterwards
  bool closeDialog = false;   // the job succeeded: the dialog closes
  bool reloadNeeded = false;  // an import ended done or cancelled: the opening screen searches again
};

class TDataLocalTransfer {
public:
  TDataLocalTransfer(TDataModule1& common, TDataModule3& local) : common_(common), local_(local) {}

  // "OK" of the export dialog. The conditions are the opening screen's; allData the "All Data" choice.
  // An existing set is overwritten only after "Overwrite?" is answered Yes; its old files that the
  // new export does not write again are removed once the new files are in place.
  TTransferOutcome Export(MaintTable table, const std::string& fileField, bool allData,
                          const std::array<std::string, 16>& conditions);
  // "OK" of the import dialog: replace or update, with or without a backup first.
  TTransferOutcome Import(MaintTable table, const std::string& fileField, bool replace, bool backup,
                          const std::array<std::string, 16>& conditions);

private:
  TDataModule1& common_;
  TDataModule3& local_;
};

// The files of an earlier export of the set: per language base_<language>.CSV, else base.CSV, and
// base.CND (names compared without regard to case).
std::vector<std::filesystem::path> ExportSetFiles(const std::filesystem::path& base, bool perLanguage);

}  // namespace tarvo::maint
