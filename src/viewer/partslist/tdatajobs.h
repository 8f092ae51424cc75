// The jobs: the parts list saved with its vehicle and customer data in the local tables BTCEJB1
// (one header per job) and BTCEJB2 (its lines), searched, read back into the parts list,
// deleted, and exported after every save as the two fixed-format files "JOBLST.MT1" and
// "JOBCTL.MST" for the dealer's other systems.
//
//   TDataJobs jobs(top, list);
//   TSaveJobResult r = jobs.SaveJob("", "C001", "BRAKES", "T01");   // a new job: "00000001"
//   TJobExportResult e = jobs.ExportJobs(top.Env().SavePath);
//   std::vector<TJobListRow> rows = jobs.SearchJobs("12", "");       // job 00000012
//   jobs.LoadJob("00000012");   // its vehicle current, its lines the parts list
//
// Errors: SaveJob, DeleteJob and LoadJob catch table errors and answer false (LastError() keeps
// the text); SearchJobs and ReadHeader/ReadLines throw db::DbError. The export reports its
// failures in its result. No widgets: the job screens and the command line show the texts.
#pragma once

#include "db/money.h"
#include "viewer/startup/tdatatop.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDataPartsList;

// A job header (BTCEJB1).
struct TJobHeader {
  std::string JobNo, CustomerCode, PersonCode, Remark;
  std::string Vin, Category, CatalogNo, CdVersion;
  std::string LicensePlate, CustomerNo;  // outside the home market
  std::string UpdateDate, MadeDate;      // "YYYY-MM-DD"
};

// A job line (BTCEJB2).
struct TJobLine {
  int LineNo = 0;
  std::string SecNo, Dcode, PartsName, PartsNo, QtyKey;
  int Qty = 0;  // the scaled catalogue quantity as stored
  int Num = 0;  // order quantity
  std::string PartsKind;
  Money Price;
  std::string ACSF, ACHF;
};

// One row of the job list.
struct TJobListRow {
  std::string Date;  // update date "YYYY-MM-DD"
  std::string JobNo;
  std::string CustomerName;   // outside the home market: the customer's names joined by a blank
  std::string CatalogueName;  // outside the home market: car names "/"-joined, a blank, model year
  std::string Vin;
  std::string LicensePlate;
  std::string CustomerCode;
  std::string PersonCode;
  bool HasLines = false;
  std::string Remark;
};

enum class TSaveJobResult {
  Saved,     // written; the current job holds the saved values
  NotFound,  // the job number given does not exist: nothing written, nothing to say
  Failed,    // a table error: rolled back, the tables unchanged
};

struct TJobExportResult {
  bool ok = false;
  std::string error;  // the text to show when !ok
};

class TDataJobs {
public:
  TDataJobs(TDataTop& top, TDataPartsList& list);

  // For tests and the command line: the date saves write ("YYYY-MM-DD"); empty: today.
  void SetToday(std::string date) { today_ = std::move(date); }

  // Writes the parts list as a job: a new job when jobNo is empty (the highest job number plus
  // one, "%.8d", taken inside the write transaction), else the job of that number (its lines are
  // replaced, the creation date stays). Header, vehicle (VIN, category, catalogue, CD version;
  // outside the home market the licence plate, else the customer number) and lines go in one
  // transaction. On Saved the current job takes the saved values.
  TSaveJobResult SaveJob(const std::string& jobNo, const std::string& customerCode, const std::string& remark,
                         const std::string& personCode);

  // Writes "JOBLST.MT1" and "JOBCTL.MST" of every job into the folder, each to a temporary file
  // renamed into place (an old file stays whole when writing fails). Texts are in the system code
  // page of the market; a character that it cannot hold fails the export with a message naming
  // the job and the character.
  TJobExportResult ExportJobs(const std::filesystem::path& folder) const;
  // The two files' contents (bytes in the system code page); what ExportJobs writes.
  TJobExportResult BuildExport(std::string& joblst, std::string& jobctl) const;

  // The jobs, newest update first: with a job number (which must be an integer, else there are
  // no rows) the job of that number, with a remark those whose remark begins with it. Both are
  // bound values, never part of the statement.
  std::vector<TJobListRow> SearchJobs(const std::string& jobNoText, const std::string& remark) const;

  // Deletes the job and its lines in one transaction. A job that does not exist changes nothing
  // and gives true.
  bool DeleteJob(const std::string& jobNo);

  // Reads the job back: checks that the job exists and that its catalogue is registered, opens
  // its vehicle (TDataTop::ReopenVehicle), and only then replaces the parts list by its lines
  // (kept, Qty the stored quantity, QtyRate 1, bulletin and memo marks computed) and takes its
  // job number, customer code, person in charge, remark and date as the current job. False, with
  // the parts list as it was, when the job is missing or its vehicle cannot be opened (the
  // previous vehicle is opened again then).
  bool LoadJob(const std::string& jobNo);

  // The vehicle fields of the last LoadJob, for the top screen.
  const TVehicleInput& VehicleInput() const { return input_; }

  std::optional<TJobHeader> ReadHeader(const std::string& jobNo) const;
  std::vector<TJobLine> ReadLines(const std::string& jobNo) const;

  // The table error of the last failed SaveJob, DeleteJob or LoadJob.
  const std::string& LastError() const { return lastError_; }

private:
  std::string Today() const;
  std::string CatalogueName(const std::string& catalogNo) const;

  TDataTop& top_;
  TDataPartsList& list_;
  TVehicleInput input_;
  std::string today_;
  std::string lastError_;
};

}  // namespace tarvo
