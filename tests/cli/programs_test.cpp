// Starts each of the six programs headlessly and checks what it shows at start: its window
// caption, its interface language and the messages that reach the prompter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <string_view>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/names.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

struct Program {
  const char* name;
  const char* path;
  const char* title;                // application title: the caption of its messages
  const char* caption;              // main window caption in English
  const char* japanese;             // ... with the Japanese module
  bool readsLanguageList;           // the updater takes its language from the user's locale
  const char* emptyNotice;          // what it says at start on an installation without data, or null
  const char* emptyNoticeJapanese;  // ... with the Japanese module
};

// The viewer reports at start that no catalogue CD has been imported yet, in the interface
// language (the caption is the application title in that language).
constexpr const char* kNoCdNotice = "\tCD not imported. Please import CD.\tOK";
constexpr const char* kNoCdNoticeJapanese =
    "Tarvo 電子パーツカタログ\tCD がインポートされていません。CD をインポートしてください。\tOK";

// What the maintenance tool reports at start on an installation without its values, in English
// and with the Japanese module.
constexpr const char* kMaintStartNotices[] = {
    "Failed to obtain country.",          "Failed to obtain language.",
    "Failed to obtain destination.",      "Failed to obtain DB path.",
    "Not authorized to access database.", "国を取得できませんでした。",
    "言語を取得できませんでした。",       "仕向地を取得できませんでした。",
    "DB パスを取得できませんでした。",    "データベースへのアクセス権限がありません。"};

// What the format editor reports at start on an installation without a local data folder (it
// keeps its format tables there), in English and with the Japanese module.
constexpr const char* kLinkfmtStartNotices[] = {"The local data folder  cannot be used.",
                                                "ローカルデータフォルダ  を使用できません。"};

const Program kPrograms[] = {
    {"partview", TARVO_PROGRAM_partview, "Tarvo Electronic Parts Catalog", "Tarvo Electronic Parts Catalog",
     "Tarvo 電子パーツカタログ", true, kNoCdNotice, kNoCdNoticeJapanese},
    {"catmaint", TARVO_PROGRAM_catmaint, "catmaint", "Data maintenance", "データメンテナンス", true, nullptr, nullptr},
    {"linkfmt", TARVO_PROGRAM_linkfmt, "DMS Setup", "DMS Setup", "DMS 設定", true, nullptr, nullptr},
    {"dmsbridge", TARVO_PROGRAM_dmsbridge, "dmsbridge", "dmsbridge", "dmsbridge", true, nullptr, nullptr},
    {"catsetup", TARVO_PROGRAM_catsetup, "Vantra Setup", "Vantra Setup", "Vantra セットアップ", true, nullptr, nullptr},
    {"binupdate", TARVO_PROGRAM_binupdate, "TARVO EPC Update", "TARVO EPC Update", "TARVO EPC アップデート", false,
     nullptr, nullptr},
};

struct StartResult {
  bool finished = false;
  int code = -1;
  std::string out;
  std::vector<std::string> log;  // lines of the prompt log
};

class ProgramStart : public ::testing::TestWithParam<Program> {
protected:
  std::string Dir() const { return dir_.path().string(); }
  void Write(const std::string& relative, const std::string& text) { test::WriteFile(dir_ / relative, text); }
  StartResult Start(const QStringList& extraEnv = {}, bool japanese = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARVO_WINDIR", Q(dir_.path()));
    env.insert("TARVO_PROMPT_LOG", Q(dir_ / "prompts.log"));
    env.insert("TARVO_PROMPT_ANSWERS", "");
    env.insert("TARVO_EXIT_AFTER_START", "1");
    env.insert("LC_ALL", "en_US.UTF-8");
    env.insert("LANG", "en_US.UTF-8");
    for (const QString& kv : extraEnv) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(Q(dir_.path()));
    p.start(GetParam().path, {});
    StartResult r;
    r.finished = p.waitForFinished(60000);
    if (!r.finished) p.kill();
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    QFile log(Q(dir_ / "prompts.log"));
    if (log.open(QIODevice::ReadOnly))
      for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.isEmpty()) r.log.push_back(line.toStdString());
    // The maintenance tool says at start what the installation lacks (country, language,
    // destination, the local folder, the rights file), the format editor that it has no local
    // folder; the tests look at the rest.
    if (std::string_view(GetParam().name) == "catmaint")
      std::erase_if(r.log, [](const std::string& line) {
        return line.starts_with("error\tcatmaint\t") &&
               std::any_of(std::begin(kMaintStartNotices), std::end(kMaintStartNotices),
                           [&](const char* notice) { return line.ends_with(std::string(notice) + "\tOK"); });
      });
    if (std::string_view(GetParam().name) == "linkfmt")
      std::erase_if(r.log, [](const std::string& line) {
        return line.starts_with("error\t") &&
               std::any_of(std::begin(kLinkfmtStartNotices), std::end(kLinkfmtStartNotices),
                           [&](const char* notice) { return line.ends_with(std::string(notice) + "\tOK"); });
      });
    // The set-up window reads the country and language lists when it opens and reports a list
    // file it cannot read once more; the tests look at the start's reports.
    if (std::string_view(GetParam().name) == "catsetup")
      for (const char* list : {"BTCEDST.DAT", "BTCEALA.DAT"}) {
        const auto from = std::find_if(r.log.begin(), r.log.end(),
                                       [&](const std::string& line) { return line.find(list) != std::string::npos; });
        if (from != r.log.end())
          r.log.erase(std::remove_if(std::next(from), r.log.end(),
                                     [&](const std::string& line) { return line.find(list) != std::string::npos; }),
                      r.log.end());
        if (std::string_view(list) == "BTCEDST.DAT" && from != r.log.end()) r.log.erase(from);
      }
    // The start notice on an installation without data is expected; the tests look at the rest.
    if (const char* notice = japanese ? GetParam().emptyNoticeJapanese : GetParam().emptyNotice) {
      const auto it = std::find_if(r.log.begin(), r.log.end(), [&](const std::string& line) {
        return line.starts_with("info\t") && line.ends_with(notice);
      });
      EXPECT_NE(it, r.log.end()) << "missing start notice: " << notice;
      if (it != r.log.end()) r.log.erase(it);
    }
    return r;
  }
  static std::string Started(const char* caption) { return std::string("started: ") + caption + "\n"; }
  test::ScratchDir dir_{"programs"};
};

TEST_P(ProgramStart, MissingLanguageListIsShownAndTheProgramGoesOn) {
  test::SettingsFile{{"ExecEnv", {{"InstallPath", Dir() + "/inst\\"}}}}.Write(dir_ / "TRVEPC.INI", "\r\n");
  QDir().mkpath(Q(dir_ / "inst"));
  const StartResult r = Start();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Started(GetParam().caption));
  if (GetParam().readsLanguageList) {
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0], std::string("error\t") + GetParam().title + "\tCannot open file \"" + Dir() +
                            "/inst/BTCEALA.DAT\". No such file or directory\tOK");
  } else {
    EXPECT_TRUE(r.log.empty());
  }
}

TEST_P(ProgramStart, JapaneseModule) {
  const test::SettingsFile ini{{"ExecEnv", {{"InstallPath", Dir()}}}, {"Locale", {{"Language1", "2"}}}};
  ini.Write(dir_ / "TRVEPC.INI");
  Write("BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041;MS UI Gothic;128;9;\r\n");
  const StartResult r = Start({"LC_ALL=ja_JP.UTF-8", "LANG=ja_JP.UTF-8"}, true);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Started(GetParam().japanese));
  EXPECT_TRUE(r.log.empty()) << r.log[0];
}

TEST_P(ProgramStart, LanguageWithoutModuleKeepsEnglish) {
  const test::SettingsFile ini{{"ExecEnv", {{"InstallPath", Dir()}}}, {"Locale", {{"Language2", "3"}}}};
  ini.Write(dir_ / "TRVEPC.INI");
  Write("BTCEALA.DAT", "1=English;1033\n3=French;1036\n");
  const StartResult r = Start({"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.out, Started(GetParam().caption));
  EXPECT_TRUE(r.log.empty());
}

// A settings file that cannot be read never stops a program.
TEST_P(ProgramStart, UnreadableSettingsGiveDefaults) {
  QDir().mkpath(Q(dir_ / "TRVEPC.INI"));
  const StartResult r = Start();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.code, 0);
  // Settings without an installation folder: the set-up program starts a first installation.
  EXPECT_EQ(r.out, Started(std::string_view(GetParam().name) == "catsetup" ? "Installation Type" : GetParam().caption));
}

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStart, ::testing::ValuesIn(kPrograms), test::CaseName);

TEST(ProgramStartViewer, NonNumericLocaleIsReportedOnce) {
  test::ScratchDir dir{"programs"};
  test::SettingsFile{{"ExecEnv", {{"InstallPath", dir.path().string()}}}, {"Locale", {{"Language1", "2"}}}}.Write(
      dir / "TRVEPC.INI");
  test::WriteFile(dir / "BTCEALA.DAT", "1=English;ENU\n2=Japanese;JPN\n");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TARVO_WINDIR", Q(dir.path()));
  env.insert("TARVO_PROMPT_LOG", Q(dir / "prompts.log"));
  env.insert("TARVO_PROMPT_ANSWERS", "");
  env.insert("TARVO_EXIT_AFTER_START", "1");
  p.setProcessEnvironment(env);
  p.start(TARVO_PROGRAM_partview, {});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.readAllStandardOutput().toStdString(), "started: Tarvo Electronic Parts Catalog\n");
  QFile log(Q(dir / "prompts.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = log.readAll().trimmed().split('\n');
  lines.removeIf([](const QByteArray& line) { return line.endsWith(kNoCdNotice); });
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith("warning\tTarvo Electronic Parts Catalog\tThe language list"))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("in line 1, 2.")) << lines[0].toStdString();
}

}  // namespace
}  // namespace tarvo
