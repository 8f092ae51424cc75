/*
 * Builds, parses and shows help addresses of the form folder/base+code.chm::/page followed by one
 * space. ShowHelpTopic turns a language number into a code, builds the address from the help
 * folder and passes it to ShowHelpAddress, which parses it back and shows the page in one help
 * window kept between calls. The window takes the help set as a directory on disk and looks the
 * page up in it; when either is missing it shows a message that RetranslateUi rebuilds in the
 * current language and HelpWindowMessage reads.
 */
#include "common/help.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

#include "common/help_window.h"
#include "common/programstart.h"
#include "platform/files.h"

namespace tarvo {

namespace {

struct HelpCode {
  const char* number;
  const char* code;
};

constexpr HelpCode kHelpCodes[] = {
    {"1", "EN"}, {"2", "JA"}, {"3", "FR"}, {"4", "ES"}, {"5", "DE"}, {"6", "NL"}, {"7", "IT"}, {"8", "NO"},
    {"9", "SV"}, {"A", "PT"}, {"B", "FI"}, {"C", "DA"}, {"D", "PL"}, {"E", "TH"}, {"F", "CT"}, {"G", "ZH"},
};

constexpr std::string_view kChmSeparator = ".chm::/";

// The QPointer turns null when the window is destroyed, and the next ShowHelpAddress makes a new
// one.
QPointer<THelpWindow>& HelpWindow() {
  static QPointer<THelpWindow> window;
  return window;
}

}  // namespace

std::string HelpLanguageCode(std::string_view number, AppProgram program) {
  for (const HelpCode& h : kHelpCodes) {
    if (number != h.number) continue;
    // For LinkFmt the number F gives an empty code, as an unknown number does.
    if (program == AppProgram::LinkFmt && number == "F") return {};
    return h.code;
  }
  return {};
}

std::string BuildHelpAddress(std::string_view currentDir, std::string_view base, std::string_view code,
                             std::string_view page) {
  std::string address(currentDir);
  if (address.empty() || (address.back() != '/' && address.back() != '\\')) address += '/';
  address += base;
  address += code;
  address += ".chm::/";
  address += page;
  address += ' ';
  return address;
}

std::optional<HelpTarget> ParseHelpAddress(std::string_view address) {
  const auto sep = address.find(kChmSeparator);
  if (sep == std::string_view::npos) return std::nullopt;
  HelpTarget target;
  // sep points at the dot of ".chm::/", so sep + 4 keeps ".chm": the example address yields help
  // set /h/appEN.chm and page a.htm.
  target.HelpSet = std::string(address.substr(0, sep + 4));  // up to and with ".chm"
  std::string page(address.substr(sep + kChmSeparator.size()));
  // The trailing space is dropped, backslashes become slashes and leading slashes go, leaving the
  // page relative to the help set.
  if (!page.empty() && page.back() == ' ') page.pop_back();
  for (char& c : page)
    if (c == '\\') c = '/';
  while (!page.empty() && page.front() == '/') page.erase(page.begin());
  target.Page = std::move(page);
  return target;
}

namespace {
std::filesystem::path& HelpFolder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void SetHelpFolder(const std::filesystem::path& folder) { HelpFolder() = folder; }

QWidget* ShowHelpTopic(std::string_view base, std::string_view languageNumber, std::string_view page) {
  const AppProgram program = AppEnv() ? AppEnv()->Program() : AppProgram::Viewer;
  // An unset or empty help folder means the current directory; without AppEnv the program counts
  // as Viewer.
  const std::string folder = HelpFolder().empty() ? QDir::currentPath().toStdString() : HelpFolder().string();
  const std::string address = BuildHelpAddress(folder, base, HelpLanguageCode(languageNumber, program), page);
  return ShowHelpAddress(address);
}

QWidget* ShowHelpAddress(const std::string& address) {
  // Without a widget application no window is made and nullptr is returned.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  QPointer<THelpWindow>& window = HelpWindow();
  if (!window) window = new THelpWindow(MainWindow());
  const auto target = ParseHelpAddress(address);
  if (target)
    window->ShowPage(QString::fromStdString(target->HelpSet.string()), QString::fromStdString(target->Page));
  else
    window->ShowPage(QString::fromStdString(address), QString());
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

std::string HelpWindowMessage() {
  const QPointer<THelpWindow>& window = HelpWindow();
  return window ? window->Message().toStdString() : std::string();
}

THelpWindow::THelpWindow(QWidget* owner) : Retranslating<QWidget>(owner, Qt::Window) {
  setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its main window only
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(720, 560);
  RetranslateUi();
}

void THelpWindow::ShowPage(const QString& helpSet, const QString& page) {
  helpSet_ = helpSet;
  page_ = page;
  const std::filesystem::path set = helpSet.toStdString();
  std::error_code ec;
  // A path that is no directory, or an error checking it, means NoHelpSet.
  if (!std::filesystem::is_directory(set, ec)) {
    state_ = State::NoHelpSet;
  } else {
    const auto file = page.isEmpty() ? std::nullopt : platform::FindNoCase(set, page.toStdString());
    // An empty page, or one not found as a regular file, means NoPage.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
      state_ = State::NoPage;
    } else {
      state_ = State::Page;
      browser_->setSearchPaths({QString::fromStdString(file->parent_path().string())});
      browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(file->string())));
    }
  }
  Render();
}

void THelpWindow::RetranslateUi() {
  setWindowTitle(tr("Help"));
  // Rebuilds a shown message in the new language from the kept help set and page.
  Render();
}

void THelpWindow::Render() {
  switch (state_) {
    case State::Page:
      // A shown page needs no message, and the browser keeps its source.
      message_.clear();
      return;
    case State::NoHelpSet:
      message_ = tr("The help file %1 was not found.").arg(helpSet_);
      break;
    case State::NoPage:
      message_ = tr("The page %1 was not found in the help file %2.").arg(page_, helpSet_);
      break;
  }
  browser_->clear();
  browser_->setPlainText(message_);
}

}  // namespace tarvo
