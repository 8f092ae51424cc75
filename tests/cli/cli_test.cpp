/*
 * Tests the tarvo command line in two ways: it runs the built binary in a child process, with
 * TARVO_WINDIR pointing at a scratch directory that holds TRVEPC.INI, and it calls cli::Run in
 * this process with string streams. The settings tests first write the INI file. They then read
 * back `settings` in JSON or text and check defaults, rewritten values, the full key set and the
 * masking of the password. The command-line tests walk cli::Commands(), so each command in the
 * table is checked for its help and for refusing options it does not take.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <sstream>

#include "common/appenv.h"
#include "support/files.h"
#include "support/scratch.h"

namespace tarvo {
namespace {

// The code stays -1 when the process did not finish in time, because RunTarvo then returns a
// default Output.
struct Output {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the real `tarvo` with the Windows directory in dir.
Output RunTarvo(const std::filesystem::path& dir, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child inherits this process's environment plus TARVO_WINDIR, so the binary reads its
  // settings from dir.
  env.insert("TARVO_WINDIR", QString::fromStdString(dir.string()));
  p.setProcessEnvironment(env);
  p.start(TARVO_PROGRAM_tarvo, args);
  // Waits up to 30 seconds; if the process is still running, the result has code -1 and empty
  // streams.
  if (!p.waitForFinished(30000)) return {};
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

class TarvoSettings : public ::testing::Test {
protected:
  void WriteIni(const std::string& text) { test::WriteFile(dir_ / "TRVEPC.INI", text); }
  // Runs settings --json. A nonzero exit or a parse error is recorded as a non-fatal failure, and
  // the object is returned anyway (empty if parsing failed).
  QJsonObject Json() {
    const Output o = RunTarvo(dir_.path(), {"settings", "--json"});
    EXPECT_EQ(o.code, 0) << o.err;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(o.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << o.out;
    return doc.object();
  }
  test::ScratchDir dir_{"cli"};
};

// With Country=JP, the tax flags and rates come out as "0" and 0 although the file sets them.
// DataPath3 loses its trailing backslash, VIN_FIELD=jp turns VinFieldMode on, a non-numeric
// PicIdxRatio becomes -1, and PaperSize and SIMUKE take 9 and TJB without being in the file.
TEST_F(TarvoSettings, JsonAsTheViewerLoadsIt) {
  WriteIni(
      "[ExecEnv]\r\nDataPath3=A1,D:\\Data\\A1\\\r\n[Locale]\r\nCountry=JP\r\n"
      "[Tax]\r\nTax1Flag=1\r\nTax1Rate=10\r\nTax2Flag=1\r\nTax2Rate=5\r\n"
      "[Option]\r\nVIN_FIELD=jp\r\nPicIdxRatio=abc\r\n");
  const QJsonObject o = Json();
  EXPECT_EQ(o.value("DataPaths"), QJsonArray({QJsonArray{"A1", "D:\\Data\\A1"}}));
  EXPECT_EQ(o.value("Tax1Flag"), QJsonValue("0"));
  EXPECT_EQ(o.value("Tax2Flag"), QJsonValue("0"));
  EXPECT_EQ(o.value("Tax2onTax1"), QJsonValue("0"));
  EXPECT_EQ(o.value("Tax1Rate"), QJsonValue(0));
  EXPECT_EQ(o.value("Tax2Rate"), QJsonValue(0));
  EXPECT_EQ(o.value("VinFieldMode"), QJsonValue(true));
  EXPECT_EQ(o.value("PicIdxRatio"), QJsonValue(-1));
  EXPECT_EQ(o.value("PaperSize"), QJsonValue(9));
  EXPECT_EQ(o.value("SIMUKE"), QJsonValue("TJB"));
}

TEST_F(TarvoSettings, RatesAreTheNumbersWritten) {
  WriteIni("[Locale]\nCountry=GB\n[Tax]\nTax1Flag=1\nTax1Rate=8.1\nTax2Flag=1\nTax2Rate=17.5\n");
  const QJsonObject o = Json();
  EXPECT_EQ(o.value("Tax1Rate"), QJsonValue(8.1));
  EXPECT_EQ(o.value("Tax2Rate"), QJsonValue(17.5));
  EXPECT_EQ(o.value("VinFieldMode"), QJsonValue(false));
  const Output text = RunTarvo(dir_.path(), {"settings"});
  EXPECT_NE(text.out.find("\nTax1Rate=8.1\n"), std::string::npos) << text.out;
}

// An empty INI still yields every key. QJsonObject::keys() returns the keys sorted, so the
// expected list is sorted before comparing.
TEST_F(TarvoSettings, EveryPropertyUnderItsKey) {
  WriteIni("");
  const QStringList keys = Json().keys();
  const QStringList expected = {"CS",          "InstallPath",  "SavePath",     "LocalPath",        "BkupFlg",
                                "BkupDir",     "BulletinFlg",  "BulletinDir",  "ImportPath",       "RLType",
                                "RLKind",      "DataPaths",    "Renkei",       "Hiseibi",          "Group",
                                "ImportAllCD", "PicIdxRatio",  "VIN_FIELD",    "SleepTime",        "PaperSize",
                                "Country",     "VinFieldMode", "Language1",    "Language2",        "SIMUKE",
                                "Tax1Flag",    "Tax2Flag",     "Tax2onTax1",   "Rounding",         "SignificantFigure",
                                "Tax1Rate",    "Tax2Rate",     "External",     "BDEAlias",         "UserID",
                                "Password",    "Price",        "SuperSession", "SupersessionPath", "LocalPartsPath",
                                "PricePath",   "BulletinPath", "MemoPath",     "LicencePlatePath", "CustomerNamePath",
                                "WEBUOE_ROOT", "EXTUOE_ROOT",  "WEBUOE_URL1",  "WEBUOE_URL2"};
  QStringList sortedExpected = expected;
  sortedExpected.sort();
  EXPECT_EQ(keys, sortedExpected);
}

// A set password becomes eight asterisks in both the text and JSON forms, and no part of it leaks;
// an unset password stays empty.
TEST_F(TarvoSettings, PasswordIsMasked) {
  WriteIni("[ExternalData]\nExternal=1\nBDEAlias=epc\nUserID=clerk\nPassword=s3cret-Pw\n");
  const QJsonObject o = Json();
  EXPECT_EQ(o.value("Password"), QJsonValue("********"));
  EXPECT_EQ(o.value("UserID"), QJsonValue("clerk"));
  for (const QStringList& args : {QStringList{"settings"}, QStringList{"settings", "--json"}}) {
    const Output out = RunTarvo(dir_.path(), args);
    EXPECT_EQ(out.out.find("s3cret"), std::string::npos) << out.out;
  }
  EXPECT_NE(RunTarvo(dir_.path(), {"settings"}).out.find("\nPassword=********\n"), std::string::npos);
  WriteIni("[ExternalData]\nExternal=1\n");
  EXPECT_EQ(Json().value("Password"), QJsonValue(""));  // not set: nothing to hide
}

// DataPath5 and DataPath2 come out in the order of their numbers and renumbered from 1, so
// DataPath2 becomes DataPaths[1]; trailing slashes are dropped.
TEST_F(TarvoSettings, TextListsDataPathsInOrder) {
  WriteIni("[ExecEnv]\nDataPath5=B2,/cat/b2/\nDataPath2=A1,/cat/a1\n");
  const Output o = RunTarvo(dir_.path(), {"settings"});
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.out.find("DataPaths[1]=A1,/cat/a1\nDataPaths[2]=B2,/cat/b2\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\nPaperSize=9\n"), std::string::npos);
}

// `tarvo settings` prints every key of the settings description, in text and in JSON.
TEST_F(TarvoSettings, EveryDescribedKeyIsPrinted) {
  // DataPaths keys print as indexed lines, so they are matched as name[1]=..., and other keys as
  // name=. A newline is put before the output so the first line matches like the rest.
  WriteIni("[ExecEnv]\nDataPath1=A1,/cat/a1\n");
  const Output text = RunTarvo(dir_.path(), {"settings"});
  const QJsonObject json = Json();
  QStringList names;
  for (const SettingKey& k : SettingKeys()) {
    const std::string name(k.name);
    names.append(QString::fromStdString(name));
    const std::string line = k.type == SettingType::DataPaths ? name + "[1]=A1,/cat/a1\n" : name + "=";
    EXPECT_NE(("\n" + text.out).find("\n" + line), std::string::npos) << name;
  }
  names.sort();
  EXPECT_EQ(json.keys(), names);
}

// Each row checks the exit code and one substring on each stream; find("") always returns 0, so an
// empty string places no demand on that stream.
TEST(TarvoCommandLine, UsageAndErrors) {
  struct Row {
    std::vector<std::string> args;
    int code;
    const char* outHas;
    const char* errHas;
  };
  const Row rows[] = {
      {{"--help"}, cli::kOk, "settings [--json]", ""},
      {{"-h"}, cli::kOk, "Usage: tarvo", ""},
      {{}, cli::kUsage, "", "Usage: tarvo"},
      {{"frobnicate"}, cli::kUsage, "", "unknown command 'frobnicate'"},
      {{"settings", "--xml"}, cli::kUsage, "", "unknown option '--xml'"},
      {{"settings", "--help"}, cli::kOk, "Usage: tarvo settings", ""},
  };
  for (const Row& r : rows) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run(r.args, out, err), r.code);
    EXPECT_NE(out.str().find(r.outHas), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(r.errHas), std::string::npos) << err.str();
  }
  // Every command of the table is in the overview.
  std::ostringstream out, err;
  // The overview printed by --help must contain each command's usage string.
  cli::Run({"--help"}, out, err);
  for (const cli::Command& c : cli::Commands()) EXPECT_NE(out.str().find(c.usage), std::string::npos) << c.name;
}

// Every command of the table has its help, and names an option it does not take.
TEST(TarvoCommandLine, EveryCommandHelpsAndRefusesUnknownOptions) {
  // A command name may have several words; it is split on whitespace into separate arguments, so a
  // two-word name becomes two leading args.
  for (const cli::Command& c : cli::Commands()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    std::istringstream words(c.name);
    for (std::string w; words >> w;) args.push_back(w);
    std::ostringstream out, err;
    std::vector<std::string> help = args;
    help.push_back("--help");
    EXPECT_EQ(cli::Run(help, out, err), cli::kOk);
    // rfind with position 0 only matches at the start, so this checks that the help begins with
    // "Usage: tarvo " and the name.
    EXPECT_EQ(out.str().rfind(std::string("Usage: tarvo ") + c.name, 0), 0u) << out.str();
    for (const char* option : {"--no-such-option", "--json"}) {
      // --json is only tried on commands whose json flag is false. Each refusal must name the
      // option on stderr and write nothing to stdout.
      if (std::string_view(option) == "--json" && c.json) continue;
      std::ostringstream wrongOut, wrongErr;
      std::vector<std::string> wrong = args;
      wrong.push_back(option);
      EXPECT_EQ(cli::Run(wrong, wrongOut, wrongErr), cli::kUsage) << option;
      EXPECT_NE(wrongErr.str().find(std::string("unknown option '") + option + "'"), std::string::npos)
          << wrongErr.str();
      EXPECT_EQ(wrongOut.str(), "");
    }
  }
}

// Runs the built binary rather than cli::Run, so the process's exit code and the printed help are
// checked end to end.
TEST(TarvoCommandLine, BinaryHelp) {
  test::ScratchDir dir{"cli"};
  const Output o = RunTarvo(dir.path(), {"--help"});
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.out.find("settings"), std::string::npos);
}

}  // namespace
}  // namespace tarvo
