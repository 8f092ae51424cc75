// Online help. A help file is a help set named <dir><base><code>.chm in the current directory:
// a folder of HTML pages (for example VantraJA.chm/data/00000011.htm). Pages are shown in the
// program's one help window; a missing help set or page is reported inside that window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/appenv.h"

class QWidget;

namespace tarvo {

// The help language code of a language number ("2" -> "JA"); empty for a number without a row.
// The format editor's table has no row "F".
std::string HelpLanguageCode(std::string_view number, AppProgram program);

// "<dir><base><code>.chm::/<page> ", dir getting a trailing "/" unless it ends in "/" or "\".
std::string BuildHelpAddress(std::string_view currentDir, std::string_view base, std::string_view code,
                             std::string_view page);

// A help address split into the help set and the page inside it ("data\x.htm" -> "data/x.htm").
struct HelpTarget {
  std::filesystem::path HelpSet;
  std::string Page;
};
std::optional<HelpTarget> ParseHelpAddress(std::string_view address);

// The folder that holds the help sets (the viewer sets its program folder InstallPath/BIN once
// the settings are read); empty, the default, means the current folder.
void SetHelpFolder(const std::filesystem::path& folder);

// Opens the page of the program's help set for the language in the help window and returns
// that window (never null once a QApplication exists). The program is the one of AppEnv()
// (the viewer when none is set).
QWidget* ShowHelpTopic(std::string_view base, std::string_view languageNumber, std::string_view page);
// Shows a help address in the help window.
QWidget* ShowHelpAddress(const std::string& address);

// Texts shown when a help set or page cannot be opened (for tests; empty when the page shows).
std::string HelpWindowMessage();

}  // namespace tarvo
