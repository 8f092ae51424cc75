// The image view with a full-size catalogue illustration (3000 x 2125, 1 bit, group 4, as mkcd
// draws it), offscreen:
//   BM_DecodeTiff_QImage      decoding the file with QImage alone (the baseline)
//   BM_LoadPicture            TPicture::Load: decoding plus the grey painting shade
//   BM_ShowFitted             load, put into the view, fit to it and paint it the first time
//   BM_Repaint_Fitted         a repaint of the fitted view (the shrunk picture is kept)
//   BM_Repaint_Zoom200        a repaint of the whole viewport at 200 %, scrolled to the middle
//   BM_Repaint_Zoom200Moving  the same, scrolled to another place before every repaint
//   BM_ShrinkToNewZoom        making the shrunk picture for a new zoom (a Ctrl + wheel step)
// The viewport is 1280 x 1024. The picture is written once to /tmp/tarvo-bench-imageview.
#include "common/imageview/imageview.h"
#include "common/imageview/picturescaler.h"

#include "mkcd/cdbuilder.h"
#include "mkcd/drawing.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;

const QSize kViewport(1280, 1024);

// The first 1-bit illustration of a full-size model, written once.
const QString& PictureFile() {
  static const QString path = [] {
    const fs::path dir = "/tmp/tarvo-bench-imageview";
    fs::create_directories(dir);
    using namespace tarvo::cdbuilder;
    const Model model = BuildModel({.scale = Scale::Tiny, .seed = 7, .pictures = PictureSize::Full});
    for (const Picture& p : model.cds[0].pictures) {
      if (PictureBits(p) != 1) continue;
      const fs::path file = dir / (p.file + ".TIF");
      SavePicture(p, file);
      std::fprintf(stderr, "picture %s: %d x %d, %lld bytes\n", file.c_str(), p.width, p.height,
                   static_cast<long long>(fs::file_size(file)));
      return QString::fromStdString(file.string());
    }
    std::abort();
  }();
  return path;
}

// A shown view of the viewport size with the picture.
struct Shown {
  Shown() {
    view.resize(kViewport + QSize(2 * view.frameWidth(), 2 * view.frameWidth()));
    view.show();
    if (!view.Load(PictureFile())) std::abort();
    view.FitToWindow();
    QApplication::processEvents();
  }
  TImageView view;
};

void BM_DecodeTiff_QImage(benchmark::State& state) {
  const QString file = PictureFile();
  for (auto _ : state) {
    QImage img(file);
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_DecodeTiff_QImage)->Unit(benchmark::kMillisecond);

void BM_LoadPicture(benchmark::State& state) {
  const QString file = PictureFile();
  for (auto _ : state) {
    TPicture p;
    if (!p.Load(file)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(p.Shade().constBits());
  }
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond);

void BM_ShowFitted(benchmark::State& state) {
  Shown s;
  for (auto _ : state) {
    s.view.Clear();
    s.view.Load(PictureFile());
    s.view.FitToWindow();
    s.view.viewport()->repaint();
  }
}
BENCHMARK(BM_ShowFitted)->Unit(benchmark::kMillisecond);

void BM_Repaint_Fitted(benchmark::State& state) {
  Shown s;
  s.view.viewport()->repaint();
  for (auto _ : state) s.view.viewport()->repaint();
}
BENCHMARK(BM_Repaint_Fitted)->Unit(benchmark::kMillisecond);

void Repaint200(benchmark::State& state, bool moving) {
  Shown s;
  s.view.SetZoom(2.0);
  const QPoint middle = s.view.Geometry().MaxScroll() / 2;
  s.view.SetScrollPosition(middle);
  QApplication::processEvents();
  state.counters["viewport_w"] = s.view.viewport()->width();
  state.counters["viewport_h"] = s.view.viewport()->height();
  int step = 0;
  for (auto _ : state) {
    if (moving) {
      state.PauseTiming();
      s.view.SetScrollPosition(middle + QPoint((step % 7) * 97 - 300, (step % 5) * 71 - 150));
      ++step;
      state.ResumeTiming();
    }
    s.view.viewport()->repaint();
  }
}
void BM_Repaint_Zoom200(benchmark::State& state) { Repaint200(state, false); }
void BM_Repaint_Zoom200Moving(benchmark::State& state) { Repaint200(state, true); }
BENCHMARK(BM_Repaint_Zoom200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint_Zoom200Moving)->Unit(benchmark::kMillisecond);

void BM_ShrinkToNewZoom(benchmark::State& state) {
  TPicture p;
  p.Load(PictureFile());
  const QSize size(static_cast<int>(p.Size().width() * 0.35), static_cast<int>(p.Size().height() * 0.35));
  for (auto _ : state) {
    QImage shrunk = SmoothShrink(p, size);
    benchmark::DoNotOptimize(shrunk.constBits());
  }
}
BENCHMARK(BM_ShrinkToNewZoom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
