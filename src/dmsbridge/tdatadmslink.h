// TDataDMSLink: the link program's data module. It reads a keyboard, clipboard or program-start
// format from the local format tables (through the format editor's TDataDMS) and the link files
// the viewer wrote into SavePath, and keeps the send planner over them.
//
//   TDataDMSLink link(env);
//   if (!link.Open(argument)) prompter shows link.LastError();   // and the program ends
//   link.Planner().Next() ...
//
// Start-up failures, as messages in the interface language: an argument that is not one format
// number, or the number of no keyboard, clipboard or program-start format, "Invalid startup
// parameter"; a link file that the format needs (one per file row: header, body, trailer,
// parameters) missing, "Linkage file does not exist"; a link file that is not text of the system
// code page names the file; the local tables that cannot be read give their own message.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dmsbridge/linkplan.h"

namespace tarvo {

struct TAppEnv;

class TDataDMSLink {
public:
  // The folders (LocalPath, SavePath), SleepTime and the market's code page of the settings.
  explicit TDataDMSLink(const TAppEnv& env);
  // Folders given directly (the tarvo command's --dir); sleep seconds and code page as given.
  TDataDMSLink(std::filesystem::path localPath, std::filesystem::path saveFolder, int sleepSeconds,
               std::string codePage);
  ~TDataDMSLink();

  // The program's arguments (without the program): exactly one, a format number.
  bool Open(const std::vector<std::string>& arguments);
  // Format `no` with its link files. On failure the state before stays.
  bool Open(int no);
  // The format number an argument list names, or nullopt.
  static std::optional<int> FormatNumberOf(const std::vector<std::string>& arguments);

  bool IsOpen() const { return planner_ != nullptr; }
  int FormatNo() const { return no_; }
  TLinkPlanner& Planner() { return *planner_; }
  const TLinkPlanner& Planner() const { return *planner_; }
  const std::filesystem::path& SaveFolder() const { return saveFolder_; }
  // The last failure's message, in the interface language.
  const std::string& LastError() const { return error_; }

private:
  bool Fail(const char* source, std::string_view arg = {});

  std::filesystem::path localPath_;
  std::filesystem::path saveFolder_;
  int sleepSeconds_ = 0;
  std::string codePage_;
  int no_ = 0;
  std::unique_ptr<TLinkPlanner> planner_;
  std::string error_;
};

}  // namespace tarvo
