/*
 * Turns a job number as typed into its stored form and loads a saved job into a parts list,
 * writing a translated message and the reason to the error stream when the load fails.
 */
#include "cli/joblines.h"

#include <ostream>

#include "common/messages.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"

namespace tarvo::cli {

std::string StoredJobNumber(std::string jobNo) {
  // Only non-empty, all-digit text shorter than eight characters is zero-padded. For example, "12"
  // becomes "00000012", while "123456789", "A12" and "" come back unchanged.
  if (!jobNo.empty() && jobNo.size() < 8 && jobNo.find_first_not_of("0123456789") == std::string::npos)
    jobNo.insert(0, 8 - jobNo.size(), '0');
  return jobNo;
}

int LoadJobLines(const Call& call, TDataTop& top, TDataPartsList& list, const std::string& jobNo) {
  TDataJobs jobs(top, list);
  if (jobs.LoadJob(jobNo)) return kOk;
  // The reason follows after one blank, and only when LastError is non-empty.
  call.err << TranslatedText("TFormJobList", QT_TRANSLATE_NOOP("TFormJobList", "Failed to read Job."))
           << (jobs.LastError().empty() ? "" : " " + jobs.LastError()) << '\n';
  return kFailed;
}

}  // namespace tarvo::cli
