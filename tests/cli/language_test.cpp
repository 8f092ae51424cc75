// The messages of the viewer's start-up data module in the interface language of the settings
// (Language1), as the real programs show them: the viewer through its prompter (the prompt log),
// tarvo on standard error.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "db/table.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

struct Ran {
  int code = -1;
  std::string out, err, log;
};

// An installation without catalogue data: a language list with English and Japanese, the local
// folder with its (empty) tables, settings in the folder; the CD register and the VDS register
// are filled per case.
class Language : public ::testing::Test {
protected:
  void SetUp() override { Fresh(); }
  // An empty local folder with its tables.
  void Fresh() {
    fs::remove_all(dir_ / "local");
    fs::create_directories(dir_ / "local");
    fs::create_directories(dir_ / "run");
    test::WriteFile(dir_ / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041;MS UI Gothic;128;9;\r\n");
    db::bootstrapLocalDatabase(dir_ / "local", db::Market::Home);
  }
  // The settings file: this folder, its local folder, the language and, if given, "DataPath1".
  void Settings(const std::string& language, const std::string& dataPath1 = {}) {
    test::SettingsFile ini{
        {"ExecEnv", {{"InstallPath", dir_.path().string()}, {"LocalPath", (dir_ / "local").string()}}},
        {"Locale", {{"Language1", language}}}};
    if (!dataPath1.empty()) ini.Set("ExecEnv", "DataPath1", dataPath1);
    ini.Write(dir_ / "TRVEPC.INI");
  }
  // Registers CD `number` of kind A and, with `vds`, the VDS BK3P (serials 100000 to 999999) on
  // CD A1.
  void Register(const std::string& number, bool vds) {
    db::Database local("LocalDB");
    local.setPath(dir_ / "local");
    local.table("BTCEVER").append({{"XC26GHKB", "A"}, {"XC26ECDV", number}, {"XC26CVER", "01"}});
    if (vds)
      local.table("BTCEVCT").append({{"VDS", "BK3P"},
                                     {"XC26AFRA", "100000"},
                                     {"XC26ATOA", "999999"},
                                     {"XC26RLKB", "R"},
                                     {"XC26GHKB", "A"},
                                     {"XC26ECDV", "1"}});
  }
  Ran Start(const char* program, const QStringList& args) {
    QFile::remove(Q(dir_ / "prompts.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARVO_WINDIR", Q(dir_.path()));
    if (program == std::string(TARVO_PROGRAM_partview)) {
      // The viewer's messages go to the log and are answered without a window. tarvo answers
      // its own messages (Cancel for a CD that is not there) and prints them.
      env.insert("TARVO_PROMPT_LOG", Q(dir_ / "prompts.log"));
      env.insert("TARVO_PROMPT_ANSWERS", "");
      env.insert("TARVO_EXIT_AFTER_START", "1");
    } else {
      env.remove("TARVO_PROMPT_LOG");
      env.remove("TARVO_PROMPT_ANSWERS");
    }
    env.insert("XDG_RUNTIME_DIR", Q(dir_ / "run"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Ran r;
    if (!p.waitForFinished(30000)) {
      p.kill();
      return r;
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    QFile log(Q(dir_ / "prompts.log"));
    if (log.open(QIODevice::ReadOnly)) r.log = log.readAll().toStdString();
    return r;
  }
  test::ScratchDir dir_{"language"};
};

// The viewer's start: the CD register check, and the vehicle named on the command line (start
// mode 12) that cannot be found. Messages are information boxes with OK under the title.
TEST_F(Language, ViewerShowsTheStartUpMessagesInTheSettingsLanguage) {
  const struct {
    const char* language;
    const char* registered;  // CD number in the register; "" = none
    QStringList args;
    std::string log;
  } cases[] = {
      {"2",
       "",
       {},
       "info\tTarvo 電子パーツカタログ\tCD がインポートされていません。CD をインポートしてください。\tOK\n"},
      {"2", "2", {}, "info\tTarvo 電子パーツカタログ\tA1 CD をインポートしてください。\tOK\n"},
      {"2",
       "1",
       {"12", "1", "A1", "KS2101", "BK3P", "999999"},
       "info\tTarvo 電子パーツカタログ\tVIN : BK3P-999999 のカタログ番号を取得できませんでした\tOK\n"},
      {"1",
       "1",
       {"12", "1", "A1", "KS2101", "BK3P", "999999"},
       "info\tTarvo Electronic Parts Catalog\tFailed to obtain the catalog No for VIN : BK3P-999999\tOK\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.registered + " " + c.args.join(' ').toStdString());
    Fresh();
    Settings(c.language);
    if (*c.registered) Register(c.registered, false);
    const Ran r = Start(TARVO_PROGRAM_partview, c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.log, c.log);
  }
}

// tarvo vehicle prints the failure and the CD messages of the look-up on standard error in the
// same language and ends with exit code 1 (a CD that is not there is not asked for again).
TEST_F(Language, TarvoVehiclePrintsTheMessagesInTheSettingsLanguage) {
  const std::string cd = (dir_ / "cd").string();
  fs::create_directories(cd);  // a CD folder without its identification file
  const struct {
    const char* language;
    std::string dataPath1;
    bool vds;
    std::string err;
  } cases[] = {
      {"2", "", false, "VIN : BK3P-999999 のカタログ番号を取得できませんでした\n"},
      {"2", "", true, "A1 のパスが見つかりません\nVIN : BK3P-999999 のカタログ番号を取得できませんでした\n"},
      {"2", "A1," + cd, true, "A1 CD を挿入してください\nVIN : BK3P-999999 のカタログ番号を取得できませんでした\n"},
      {"1", "A1," + cd, true, "Please insert A1 CD\nFailed to obtain the catalog No for VIN : BK3P-999999\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.dataPath1 + (c.vds ? " vds" : ""));
    Fresh();
    Settings(c.language, c.dataPath1);
    Register("1", c.vds);
    const Ran r = Start(TARVO_PROGRAM_tarvo, {"vehicle", "--vin", "BK3P-999999"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// tarvo dms prints the format editor's messages in the settings language.
TEST_F(Language, TarvoDmsPrintsTheFormatEditorsMessagesInTheSettingsLanguage) {
  for (const auto& [language, err] : {std::pair<const char*, std::string>{"2", "「リンケージ名」を入力してください\n"},
                                      std::pair<const char*, std::string>{"1", "Please input 'Linkage Name'\n"}}) {
    SCOPED_TRACE(language);
    Fresh();
    Settings(language);
    const Ran r = Start(TARVO_PROGRAM_tarvo, {"dms", "add", " ", "--type", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tarvo dms add: " + err);
  }
}

}  // namespace
}  // namespace tarvo
