// The illustration screen showing an entry of the largest figure of the bench CDs (section 016010
// of catalogue KS2101: 360 part lines under 36 D-codes), offscreen, beside its parts done alone,
// in the same run:
//
//   BM_ShowEntry_Tarvo     TDataImageText::BuildPartsText, then the entry's picture through the
//                          screen's TImageTextPicture: found without regard to case, decoded, taken
//                          as 4 bits per pixel, fitted, and painted the first time (the view
//                          rendered into an image of its size)
//   BM_ShowEntry_TarvoPrefetch  the same with PrefetchEntryPicture before BuildPartsText: the
//                          picture is decoded on a worker thread while the parts text is built
//   BM_ShowEntry_Baseline  BuildPartsText, then QImage(file): the same parts text and the same
//                          file decoded by Qt alone, nothing fitted or painted
//   BM_PictureShown        the picture's share alone: loaded, fitted and painted the first time
//   BM_PictureLoaded       loaded and fitted, not painted
//   BM_BuildPartsText      BuildPartsText alone
//   BM_DecodeTiff_QImage   QImage(file) alone
//   BM_ExpandAllGroups_First  TFormImageText::ExpandAllGroups right after the entry was shown
//                          (every group's details read on this first expansion), and the shown
//                          form brought up to date (pending events, the grid laid out and painted)
//   BM_ExpandAllGroups_Again  the same after CollapseAllGroups: the details are already there
//
// The picture: the bench CDs carry small pictures (1200 x 850); the figure's own picture is drawn
// at the size of real illustrations (3000 x 2125, 1 bit, group 4) from the bench model of the
// same seed, once, into /tmp/tarvo-bench-imagetext/image/<first three>/<file>.TIF. The view is
// 800 x 900 pixels, about the picture side of the screen maximised on a 1280 x 1024 display.
// Installation and vehicle as bench_figure's (benchinstall.h).
#include "benchinstall.h"
#include "common/appenv.h"
#include "mkcd/drawing.h"
#include "viewer/browse/imagetextpicture.h"
#include "platform/prompter.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/core/screenrouter.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;

constexpr const char* kProgram = "bench_imagetext";
constexpr const char* kCatalogue = "KS2101";
constexpr const char* kSection = "016010";
const QSize kView(800, 900);

[[noreturn]] void Die(const std::string& why) { bench::Die(kProgram, why); }

// The visit: vehicle resolved, catalogue tables open, the figure's entry listed.
struct Visit {
  std::unique_ptr<TDataTop> top;
  std::unique_ptr<TDataImageText> it;
  TImgTxtListItem entry;
  fs::path pictureFolder = "/tmp/tarvo-bench-imagetext/image";
  QString pictureFile;

  static Visit& Get() {
    static Visit v;
    return v;
  }

private:
  Visit() {
    const bench::Install& s = bench::Install::Get(kProgram, kCatalogue);
    top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
    top->PrepareDatabase();
    TVehicleInput in;
    in.Vds = s.modelPart;
    in.Serial = s.serial;
    in.VdsModified = in.SerialModified = true;
    if (!top->ResolveVehicle(in, false) || top->Vehicle().Job().CatalogNo != kCatalogue)
      Die("the vehicle does not resolve");
    it = std::make_unique<TDataImageText>(*top);
    it->OpenCatalogTables();
    const int i = it->FillFromSection(kSection, "", "");
    if (i < 0) Die("the vehicle lists no figure of the section");
    entry = it->Entries()[static_cast<std::size_t>(i)];
    WritePicture(s.seed);
  }

  void WritePicture(std::uint64_t seed) {
    const fs::path file = cdbuilder::PicturePath(pictureFolder.parent_path(), entry.FileName);
    pictureFile = QString::fromStdString(file.string());
    if (fs::is_regular_file(file)) return;
    std::cerr << kProgram << ": drawing the picture " << entry.FileName << " at full size (once) ...\n";
    const cdbuilder::Model model = cdbuilder::BuildModel(
        {.scale = cdbuilder::Scale::Bench, .seed = seed, .pictures = cdbuilder::PictureSize::Full});
    for (const cdbuilder::Cd& cd : model.cds)
      for (const cdbuilder::Picture& p : cd.pictures)
        if (p.file == entry.FileName) {
          fs::create_directories(file.parent_path());
          cdbuilder::SavePicture(p, file);
          std::cerr << kProgram << ": " << file << ": " << p.width << " x " << p.height << ", "
                    << cdbuilder::PictureBits(p) << " bit, " << fs::file_size(file) << " bytes\n";
          return;
        }
    Die("the bench model has no picture " + entry.FileName);
  }
};

int BuildPartsText(Visit& v) {
  v.it->BuildPartsText(v.entry.Applicable, v.entry.SectionNo, v.entry.IllustNo, v.entry.DcodeFilter, v.entry.FileName);
  return static_cast<int>(v.it->Rows().size());
}

void BM_ShowEntry_Tarvo(benchmark::State& state) {
  Visit& v = Visit::Get();
  TImageTextPicture picture;
  picture.resize(kView);
  picture.show();
  QImage frame(picture.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    picture.SetCallouts(nullptr, nullptr);
    benchmark::DoNotOptimize(BuildPartsText(v));
    picture.SetCallouts(&v.it->PartCallouts(), &v.it->SectionCallouts());
    if (!picture.LoadEntryPicture(v.pictureFolder, v.entry.FileName)) state.SkipWithError("no picture");
    picture.viewport()->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["rows"] = static_cast<double>(v.it->Rows().size());
  state.counters["zoom_pct"] = picture.ZoomPercent();
}
BENCHMARK(BM_ShowEntry_Tarvo)->Unit(benchmark::kMillisecond);

// The same with the picture fetched ahead (PrefetchEntryPicture before BuildPartsText): the
// decoding runs on a worker thread beside the parts text.
void BM_ShowEntry_TarvoPrefetch(benchmark::State& state) {
  Visit& v = Visit::Get();
  TImageTextPicture picture;
  picture.resize(kView);
  picture.show();
  QImage frame(picture.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    picture.SetCallouts(nullptr, nullptr);
    picture.PrefetchEntryPicture(v.pictureFolder, v.entry.FileName);
    benchmark::DoNotOptimize(BuildPartsText(v));
    picture.SetCallouts(&v.it->PartCallouts(), &v.it->SectionCallouts());
    if (!picture.LoadEntryPicture(v.pictureFolder, v.entry.FileName)) state.SkipWithError("no picture");
    picture.viewport()->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_ShowEntry_TarvoPrefetch)->Unit(benchmark::kMillisecond);

// The picture's share alone: loaded, fitted and painted the first time, without the parts text.
void BM_PictureShown(benchmark::State& state) {
  Visit& v = Visit::Get();
  TImageTextPicture picture;
  picture.resize(kView);
  picture.show();
  QImage frame(picture.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    if (!picture.LoadEntryPicture(v.pictureFolder, v.entry.FileName)) state.SkipWithError("no picture");
    picture.viewport()->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_PictureShown)->Unit(benchmark::kMillisecond);

// Loaded and fitted, not painted.
void BM_PictureLoaded(benchmark::State& state) {
  Visit& v = Visit::Get();
  TImageTextPicture picture;
  picture.resize(kView);
  picture.show();
  for (auto _ : state)
    if (!picture.LoadEntryPicture(v.pictureFolder, v.entry.FileName)) state.SkipWithError("no picture");
}
BENCHMARK(BM_PictureLoaded)->Unit(benchmark::kMillisecond);

void BM_ShowEntry_Baseline(benchmark::State& state) {
  Visit& v = Visit::Get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildPartsText(v));
    QImage image(v.pictureFile);
    if (image.isNull()) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ShowEntry_Baseline)->Unit(benchmark::kMillisecond);

void BM_BuildPartsText(benchmark::State& state) {
  Visit& v = Visit::Get();
  for (auto _ : state) benchmark::DoNotOptimize(BuildPartsText(v));
}
BENCHMARK(BM_BuildPartsText)->Unit(benchmark::kMillisecond);

void BM_DecodeTiff_QImage(benchmark::State& state) {
  Visit& v = Visit::Get();
  for (auto _ : state) {
    QImage image(v.pictureFile);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DecodeTiff_QImage)->Unit(benchmark::kMillisecond);

// ---- expanding every group on the screen ------------------------------------------------------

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

// Messages would wait for a click: each is written to standard error and answered at once.
class StderrPrompter : public Prompter {
public:
  MsgResult Show(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override {
    std::cerr << kProgram << ": message: " << text << "\n";
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes : MsgResult::Ok;
  }
};

// The screen, maximised on a 1280 x 1024 display, showing the figure.
struct Screen {
  TDataPartsList list{*Visit::Get().top};
  QuietRouter router;
  TFormImageText form{*Visit::Get().top, *Visit::Get().it, list, router};
  int entry = -1;

  Screen() {
    Visit& v = Visit::Get();
    form.resize(1280, 960);
    form.show();
    form.PrepareVisit();
    entry = v.it->FillFromSection(kSection, "", "");
    form.ShowEntry(entry);
    QApplication::processEvents();
  }
  int PartLines() const {
    int n = 0;
    for (const TPartsRowRec& r : Visit::Get().it->Rows()) n += r.IsPartLine();
    return n;
  }
};

void BM_ExpandAllGroups_First(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    state.PauseTiming();
    screen.form.ShowEntry(screen.entry);  // rows built anew, nothing loaded yet
    QApplication::processEvents();
    state.ResumeTiming();
    screen.form.ExpandAllGroups();
    QApplication::processEvents();
  }
  state.counters["part_lines"] = screen.PartLines();
}
BENCHMARK(BM_ExpandAllGroups_First)->Unit(benchmark::kMillisecond);

void BM_ExpandAllGroups_Again(benchmark::State& state) {
  Screen screen;
  screen.form.ExpandAllGroups();
  for (auto _ : state) {
    state.PauseTiming();
    screen.form.CollapseAllGroups();
    QApplication::processEvents();
    state.ResumeTiming();
    screen.form.ExpandAllGroups();
    QApplication::processEvents();
  }
  state.counters["part_lines"] = screen.PartLines();
}
BENCHMARK(BM_ExpandAllGroups_Again)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  InstallPrompter(std::make_unique<StderrPrompter>());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Visit::Get();  // set up before any timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
