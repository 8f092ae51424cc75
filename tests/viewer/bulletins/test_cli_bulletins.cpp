// tarvo bulletins and tarvo memos on the demo CDs (the engine mounting of mkcd's "bulletins and
// memos" example).
#include "cli/cli.h"
#include "viewer/startup/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::testing;
using ::testing::HasSubstr;

// Every test in the suite shares one installation, built once from the demo CDs.
class CliBulletins : public ::testing::Test {
protected:
  // Installs the demo CDs and writes a settings file with the country JP. It then points
  // TARVO_WINDIR at that folder, overwriting any value, so each CLI run reads those settings.
  static void SetUpTestSuite() {
    inst_ = new Installation;
    Install(*inst_, DemoCds(), "cli_bulletins");
    const fs::path win = inst_->root / "windows";
    inst_->base->WriteSettings(win / "TRVEPC.INI", {{"Locale", {{"Country", "JP"}}}});
    setenv("TARVO_WINDIR", win.c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete inst_;
    inst_ = nullptr;
  }
  struct Result {
    int code;
    std::string out, err;
    QJsonDocument Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)); }
  };
  // Runs the CLI in the same process, with string streams in place of the console, and keeps the
  // exit code and both outputs.
  static Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  // Takes the first manifest figure whose rule is "bulletins and memos"; if there is none it
  // throws, and the test fails.
  static const cdbuilder::ManifestFigure& Example() {
    for (const auto& f : inst_->manifest.figures)
      if (f.rule == "bulletins and memos") return f;
    throw std::runtime_error("no bulletin example");
  }
  static std::vector<std::string> Vehicle() { return {"--vin", Example().vin}; }
  // Appends "--vin" and the example's VIN, so every command works on the example vehicle.
  static std::vector<std::string> With(std::vector<std::string> args) {
    for (const std::string& v : Vehicle()) args.push_back(v);
    return args;
  }
  static Installation* inst_;
};

Installation* CliBulletins::inst_ = nullptr;

TEST_F(CliBulletins, SearchesAsEachCaller) {
  const Result all = Run(With({"bulletins", "--json"}));
  ASSERT_EQ(all.code, 0) << all.err;
  const QJsonArray every = all.Json().array();
  ASSERT_GT(every.size(), 2);
  bool pdf = false;
  // Each bulletin found must have its document present, and at least one must be a PDF.
  for (const QJsonValue& v : every) {
    EXPECT_TRUE(v["exists"].toBool()) << v["file"].toString().toStdString();
    pdf = pdf || v["pdf"].toBool();
  }
  EXPECT_TRUE(pdf);

  const Result parts = Run(With({"bulletins", "--section", Example().section, "--part", "ALL", "--json"}));
  ASSERT_EQ(parts.code, 0) << parts.err;
  ASSERT_FALSE(parts.Json().array().isEmpty());
  // A parts-bulletin search on a section returns only rows of that section or of section "ALL".
  for (const QJsonValue& v : parts.Json().array())
    EXPECT_THAT((std::vector<QString>{QString::fromStdString(Example().section), "ALL"}),
                ::testing::Contains(v["section"].toString()));
  const Result service = Run(With({"bulletins", "--section", "SVCBLT", "--part", "ALL", "--json"}));
  ASSERT_EQ(service.code, 0) << service.err;
  // A service-bulletin search keeps only rows of section SVCBLT, never those of "ALL".
  for (const QJsonValue& v : service.Json().array()) EXPECT_EQ(v["section"].toString(), "SVCBLT");
}

TEST_F(CliBulletins, MemosThroughTheRegistrationChecks) {
  const std::string section = Example().section;
  // The returned code is reused by the edit and delete below. With no --until the end month comes
  // back as "9999.99", and the section mark is reported as set.
  const Result added = Run(With({"memos", "add", "--section", section, "--text", "  CLI NOTE ", "--json"}));
  ASSERT_EQ(added.code, 0) << added.err;
  const std::string code = added.Json()["code"].toString().toStdString();
  EXPECT_EQ(added.Json()["endMonth"].toString(), "9999.99");
  EXPECT_TRUE(added.Json()["marked"].toBool());

  const Result listed = Run(With({"memos", "list", "--section", section, "--json"}));
  ASSERT_EQ(listed.code, 0) << listed.err;
  EXPECT_THAT(listed.out, HasSubstr("CLI NOTE"));

  // 101 characters is one over the limit, so the edit is refused with exit code 1 and the limit
  // message.
  const Result tooLong = Run(With({"memos", "edit", code, "--text", std::string(101, 'X')}));
  EXPECT_EQ(tooLong.code, 1);
  EXPECT_THAT(tooLong.err, HasSubstr("Please enter within 100 characters"));
  // Month 13 is not a valid month, so it is refused with the end-date message.
  const Result badMonth = Run(With({"memos", "edit", code, "--text", "X", "--until", "202513"}));
  EXPECT_EQ(badMonth.code, 1);
  EXPECT_THAT(badMonth.err, HasSubstr("Please specify a display end date after this month"));
  EXPECT_EQ(Run(With({"memos", "edit", code, "--text", "CHANGED", "--until", "209901"})).code, 0);

  EXPECT_EQ(Run(With({"memos", "delete", code})).code, 0);
  // Deleting the same code a second time fails, because the first delete removed the memo.
  const Result again = Run(With({"memos", "delete", code}));
  EXPECT_EQ(again.code, 1);
  EXPECT_THAT(again.err, HasSubstr("Failed to delete Memo"));
  // A D-code without --part is expected to give exit code 2. That differs from the code 1 given
  // when a check fails, as with a part that has no line below.
  EXPECT_EQ(Run(With({"memos", "add", "--section", section, "--dcode", "EM-1001", "--text", "X"})).code, 2);
  const Result noLine =
      Run(With({"memos", "add", "--section", section, "--dcode", "EM-1001", "--part", "NOSUCH", "--text", "X"}));
  EXPECT_EQ(noLine.code, 1);
}

}  // namespace
}  // namespace tarvo
