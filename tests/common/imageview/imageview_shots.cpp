// Screenshots of the image view for looking at: a full-size catalogue picture (as mkcd draws
// it) fitted, at 100 %, and zoomed to 200 % with highlights, plus a 4-bit and an 8-bit picture.
//   imageview_shots DIR     writes DIR/*.png
#include "common/imageview/imageview.h"

#include "mkcd/cdbuilder.h"
#include "mkcd/drawing.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <set>

// QApplication is created before any widget. The program exits with 2 on a usage error and with 1
// when a saved picture fails to load.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: imageview_shots DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  using namespace tarvo;
  using namespace tarvo::cdbuilder;
  const fs::path dir = argv[1];
  fs::create_directories(dir);
  // A tiny model with a fixed seed and full-size pictures, so each run draws the same pictures.
  const Model model = [] {
    Model m = BuildModel({.scale = Scale::Tiny, .seed = 7, .images = true, .pictures = PictureSize::Full});
    return m;
  }();
  auto shot = [&](TImageView& view, const std::string& name) {
    view.viewport()->grab().save(QString::fromStdString((dir / (name + ".png")).string()));
    std::printf("%s: zoom %.1f %%\n", name.c_str(), view.ZoomPercent());
  };
  TImageView view;
  view.resize(1000, 700);
  view.show();
  // Bit depths already shot, so each depth is shot only once.
  std::set<int> done;
  for (const Picture& pic : model.cds[0].pictures) {
    const int bits = PictureBits(pic);
    if (!done.insert(bits).second) continue;
    const fs::path file = dir / (pic.file + ".TIF");
    SavePicture(pic, file);
    QString error;
    if (!view.Load(QString::fromStdString(file.string()), &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    const std::string stem = pic.file + "-" + std::to_string(bits) + "bit";
    view.FitToWindow();
    // Pending events are processed so the fit is laid out and painted before the grab.
    QApplication::processEvents();
    shot(view, stem + "-fit");
    // Only the 1-bit picture gets the 100 %, zoomed and highlighted shots, which read its first
    // two callouts.
    if (bits != 1) continue;
    view.SetZoom(1.0);
    view.SetScrollPosition({0, 150});
    QApplication::processEvents();
    shot(view, stem + "-100");
    const Callout& c = pic.callouts.front();
    const QRect rect(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2));
    // The first callout uses the default style and the second uses hatching.
    view.SetHighlighted({rect, {}}, true);
    const Callout& d = pic.callouts[1];
    view.SetHighlighted({QRect(QPoint(d.x1, d.y1), QPoint(d.x2, d.y2)), {.shape = THighlightStyle::Shape::Hatch}},
                        true);
    view.SetZoom(2.0);
    // A margin of 100 picture pixels keeps the callout clear of the viewport edge.
    view.EnsureVisible(rect, 100);
    QApplication::processEvents();
    shot(view, stem + "-200-highlight");
    view.FitToWindow();
    QApplication::processEvents();
    shot(view, stem + "-fit-highlight");
  }
  return 0;
}
