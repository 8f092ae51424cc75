// Pictures of screens on a demo installation, for looking at them. The tests that take them run
// only when asked:
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_... [TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN]
//
// A test:
//   if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
//   DemoShots shots;                        // the demo's settings, scripted prompts, the translation
//   ASSERT_EQ(shots.OpenDemoVehicle(), "");  // the vehicle the demo's examples use
//   shots.Save(&form, "figure");            // OUT/figure_home.png, figure_other_ja.png, ...
//
// Header only: a test that uses it links tarvo_cli and the viewer's start-up data.
#pragma once

#include "support/app.h"
#include "support/env.h"
#include "support/prompts.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace tarvo::test {

class DemoShots {
public:
  static constexpr const char* kSkipReason = "TARVO_DEMO_DIR and TARVO_SCREEN_SHOTS not set";
  static bool Requested() { return std::getenv("TARVO_DEMO_DIR") && std::getenv("TARVO_SCREEN_SHOTS"); }

  // The start-up data module on the demo's settings (supersession history on, as the demo's local
  // folder has it), prompts scripted, the translation of TARVO_SCREEN_SHOTS_QM installed.
  DemoShots()
      : app_((EnsureApp(), 0)),
        windows_("TARVO_WINDIR", (std::filesystem::path(std::getenv("TARVO_DEMO_DIR")) / "windows").string()),
        out_(std::getenv("TARVO_SCREEN_SHOTS")) {
    std::filesystem::create_directories(out_);
    const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
    translated_ = qm && translator_.load(QString::fromLocal8Bit(qm));
    if (translated_) QCoreApplication::installTranslator(&translator_);
    top_ = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
    top_->Env().Hiseibi = "Y";
    home_ = top_->Env().SIMUKE == "TJB";
    suffix_ = std::string(home_ ? "_home" : "_other") + (translated_ ? "_ja" : "");
  }
  ~DemoShots() {
    top_.reset();
    if (translated_) QCoreApplication::removeTranslator(&translator_);
  }
  DemoShots(const DemoShots&) = delete;
  DemoShots& operator=(const DemoShots&) = delete;

  TDataTop& Top() { return *top_; }
  bool Home() const { return home_; }
  bool Translated() const { return translated_; }
  PromptScript* Prompts() const { return prompts_.operator->(); }

  // OUT/<name>_<market>[_ja].png
  QString File(const std::string& name) const {
    return QString::fromStdString((out_ / (name + suffix_ + ".png")).string());
  }
  // The widget as shown now, after pending events.
  void Save(QWidget* widget, const std::string& name) const {
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(File(name))) << File(name).toStdString();
  }

  // The vehicle of the demo's examples: BK3P-101110 in the home market, the licence plate
  // "TRV 1001" elsewhere. Empty on success, else what the command line would have said.
  std::string OpenDemoVehicle() {
    std::ostringstream out, err;
    cli::VehicleSession session(*top_, "shots", 0, false, out, err);
    cli::VehicleOptions o;
    if (home_) {
      o.model = "BK3P";
      o.serial = "101110";
    } else {
      o.plate = "TRV 1001";
    }
    if (cli::OpenVehicle(*top_, session, o, true, false, "shots", err) != 0)
      return err.str().empty() ? "failed" : err.str();
    return {};
  }

private:
  int app_;
  ScopedScript prompts_;
  ScopedEnv windows_;
  std::filesystem::path out_;
  QTranslator translator_;
  bool translated_ = false;
  std::unique_ptr<TDataTop> top_;
  bool home_ = false;
  std::string suffix_;
};

// A router for screens shown alone: it goes nowhere.
class QuietRouter : public TScreenRouter {
public:
  void ShowTop() override {}
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override {}
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }
};

}  // namespace tarvo::test
