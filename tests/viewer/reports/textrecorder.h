// A paint device that keeps the texts painted on it, with where they were painted: what a
// report puts on a page, without reading pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTextItem>

#include <memory>
#include <vector>

namespace tarvo::test {

// A QPainter on this device hands each text run to Engine::drawTextItem, which appends it to
// texts; shapes, lines and pixmaps are dropped.
class TextRecorder : public QPaintDevice {
public:
  struct Text {
    QString text;
    QPointF at;  // baseline start, device pixels
  };
  std::vector<Text> texts;

  // The one engine made here is returned for every painter opened on the device.
  TextRecorder() : engine_(std::make_unique<Engine>(this)) {}
  QPaintEngine* paintEngine() const override { return engine_.get(); }
  // Compares whole painted runs, so "Page : 1" does not match a run reading "Page : 12".
  bool Has(const QString& text) const {
    for (const Text& t : texts)
      if (t.text == text) return true;
    return false;
  }

protected:
  // An A4 page at 150 dots per inch.
  int metric(PaintDeviceMetric m) const override {
    // Sizes agree with the stated DPI: 210 mm / 25.4 × 150 ≈ 1240 px wide and 297 mm / 25.4 × 150
    // ≈ 1754 px high.
    switch (m) {
      case PdmWidth:
        return 1240;
      case PdmHeight:
        return 1754;
      case PdmWidthMM:
        return 210;
      case PdmHeightMM:
        return 297;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 150;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        // Any metric not listed reads as 0.
        return 0;
    }
  }

private:
  class Engine : public QPaintEngine {
  public:
    // With every feature claimed, QPainter passes text straight to drawTextItem instead of turning
    // it into paths.
    explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // p is the baseline start in device coordinates, so a position is kept with each text.
    void drawTextItem(const QPointF& p, const QTextItem& item) override { device_->texts.push_back({item.text(), p}); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    Type type() const override { return User; }

  private:
    TextRecorder* device_;
  };
  std::unique_ptr<Engine> engine_;
};

}  // namespace tarvo::test
