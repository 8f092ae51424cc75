// The illustration screen on a small installation: two figures of section 011010 and the page of
// section 011020, a recording router, and the data modules the screen works on.
//
// Section 011010 (figure 00010 "HEAD" on K010001, figure 00020 "COVER" on K010002):
//   EA-1001 CYLINDER HEAD  BK00100101 (qty 2), BK00100201 (qty 1)    callouts on both figures
//   EA-1002 GASKET         BK00100301 (qty 4), a note with two lines  K010001 only
//   EA-1003 BOLT           BK00100401, superseded (type "A") by BK00100402
// K010001 also links to section 011020 (overlapping the EA-1001 callout) and to section 099.
// Section 011020 (a page, K020001): EA-2001 BLOCK BK00200101.
#pragma once

#include "support/app.h"
#include "viewer/browse/fixture.h"

#include "common/grid/gridview.h"
#include "viewer/browse/imagetextgrid.h"
#include "viewer/browse/imagetextpicture.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/imagetext/imagetextcontrols.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tdatapartslist.h"

#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace tarvo::test {

// A router that writes down what the screen asks of it.
class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::string> calls;
  bool hasPartsList = true;

  void ShowTop() override { calls.push_back("top"); }
  void ShowScreen(TScreenKind screen) override { calls.push_back("screen " + std::to_string(int(screen))); }
  void ShowNavigationTop() override { calls.push_back("navigation top"); }
  void OpenVisit(bool fromHits) override { calls.push_back(fromHits ? "visit hits" : "visit index"); }
  void ShowHitList(bool returnMode) override { calls.push_back(returnMode ? "hit list return" : "hit list"); }
  void ShowPartNameHits(const QString& key) override { calls.push_back("part names " + key.toStdString()); }
  void ShowDescription(const QString& caption, const QString& text) override {
    calls.push_back("description " + caption.toStdString() + ": " + text.toStdString());
  }
  bool ShowPartsList() override {
    calls.push_back("parts list");
    return hasPartsList;
  }
  bool HasPartsListScreen() const override { return hasPartsList; }

  // The windows and screens of others that a test plugs in (none when not set; the Info marks
  // are plain text without parts information).
  std::function<void(const TPartsInfoRequest&)> partsInfo;
  std::function<void(const TDCodeTakeBack&)> dcodeTakeBack;
  std::function<void(const TPartsRec&)> linkageTakeBack;
  std::function<void()> linkageScreen;
  std::function<void()> aicWindow;
  bool Offers(TFeature feature) const override { return feature == TFeature::PartsInfo && partsInfo; }
  void ShowPartsInfo(const TPartsInfoRequest& r) override {
    if (partsInfo) partsInfo(r);
  }
  void DCodeTakeBack(const TDCodeTakeBack& b) override {
    if (dcodeTakeBack) dcodeTakeBack(b);
  }
  void LinkageTakeBack(const TPartsRec& r) override {
    if (linkageTakeBack) linkageTakeBack(r);
  }
  void ShowLinkageScreen() override {
    if (linkageScreen) linkageScreen();
  }
  void ShowAicWindow() override {
    if (aicWindow) aicWindow();
  }
};

// The screen with its print dialog and supersession history window replaced where a test says so.
class TestImageText : public TFormImageText {
public:
  using TFormImageText::TFormImageText;
  std::function<bool(QPrinter&)> printDialog;
  std::function<void(int row)> transferHistory;

protected:
  bool RunPrintDialog(QPrinter& printer) override {
    return printDialog ? printDialog(printer) : TFormImageText::RunPrintDialog(printer);
  }
  void ShowTransferHistory(int row) override {
    if (transferHistory)
      transferHistory(row);
    else
      TFormImageText::ShowTransferHistory(row);
  }
};

inline void WritePicture(const fs::path& cd, const std::string& file) {
  const fs::path path = cd / "image" / file.substr(0, 3) / (file + ".TIF");
  fs::create_directories(path.parent_path());
  QImage image(600, 300, QImage::Format_Mono);
  image.fill(1);
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "TIFF")) << path;
}

class Screen {
public:
  explicit Screen(const Settings& settings = {}) : inst(settings) {
    Catalogue();
    form.resize(1200, 700);
    form.show();
  }

  QApplication* app = EnsureApp();  // before any widget
  Installation inst;
  ScopedScript prompts;
  TDataImageText data{inst.Top()};
  TDataPartsList partsList{inst.Top()};
  RecordingRouter router;
  TestImageText form{inst.Top(), data, partsList, router};

  // A visit over the figures of 011010 and the page of 011020, the first shown.
  void Open() {
    form.PrepareVisit();
    data.FillFromSection("011010", "", "");
    data.FillFromSection("011020", "", "");
    form.ShowEntry(0);
  }

  // The row of a header or part line (by D-code or number), or of a note line (by its code).
  int Row(const std::string& key) const {
    const int row = form.FindRowByKey(key);
    if (row >= 0) return row;
    for (std::size_t i = 0; i < data.Rows().size(); ++i)
      if (data.Rows()[i].Kind == TPartsRowKind::Note && data.Rows()[i].Key == key) return static_cast<int>(i);
    return -1;
  }
  const TPartsRowRec& Rec(const std::string& key) const { return data.Rows()[static_cast<std::size_t>(Row(key))]; }
  bool Ticked(const std::string& key) const { return Rec(key).Selected; }
  bool Shown(const std::string& key) const { return form.IsRowVisible(Row(key)); }
  std::string Qty(const std::string& key) const { return form.OrderQty(Row(key)).toStdString(); }

  // The user's clicks on the grid.
  void ClickCell(int row, int column) {
    const QRect r = Ui(form).Grid->CellRect(row, column);
    ASSERT_FALSE(r.isEmpty()) << "row " << row << " column " << column << " is not shown";
    QTest::mouseClick(Ui(form).Grid->viewport(), Qt::LeftButton, {}, r.center());
  }
  void ClickTick(const std::string& key) {
    QStyleOptionViewItem option;
    option.rect = Ui(form).Grid->CellRect(Row(key), ColDcode);
    ASSERT_FALSE(option.rect.isEmpty()) << key << " is not shown";
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.widget = Ui(form).Grid;
    const QRect box =
        Ui(form).Grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Ui(form).Grid);
    QTest::mouseClick(Ui(form).Grid->viewport(), Qt::LeftButton, {}, box.center());
  }
  void ClickHeader(const std::string& dcode) { ClickCell(Row(dcode), ColDcode); }
  // Types into the open order-quantity editor and presses Enter.
  void TypeQty(const QString& text) {
    QLineEdit* editor = form.QtyDelegate()->Editor();
    ASSERT_NE(editor, nullptr) << "no order-quantity editor open";
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor writes back when control returns
  }

  std::vector<std::string> Messages() const { return prompts->Texts(); }
  void ForgetMessages() { prompts->shown.clear(); }

private:
  void Catalogue() {
    inst.AddSection("011010", "K010001");
    inst.AddSectionName("011010", "CYLINDER HEAD");
    inst.AddFigure("011010", "00010", "K010001", "HEAD");
    inst.AddFigure("011010", "00020", "K010002", "COVER");
    inst.AddSection("011020", "K020001");
    inst.AddSectionName("011020", "CYLINDER BLOCK");
    inst.AddName("EA1001", "CYLINDER HEAD");
    inst.AddName("EA1002", "GASKET");
    inst.AddName("EA1003", "BOLT");
    inst.AddName("EA2001", "BLOCK");
    inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101", .qty = 2});
    inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100201", .qty = 1});
    inst.AddLine("011010", {.dcode = "EA1002", .part = "BK00100301", .qty = 4, .note = "N00101"});
    inst.AddLine("011010", {.dcode = "EA1003", .part = "BK00100401", .qty = 1});
    inst.AddLine("011020", {.dcode = "EA2001", .part = "BK00200101", .qty = 1});
    inst.AddNote("N00101", 1, "REPLACE WITH GASKET");
    inst.AddNote("N00101", 2, "APPLY SEALANT");
    inst.AddStep("BK00100401", "BK00100402", "A");
    inst.AddCallout("K010001", "1", "EA1001", 10);  // 10..60 x 20..46
    inst.AddCallout("K010001", "3", "011020", 30);  // under the EA-1001 callout
    inst.AddCallout("K010001", "1", "EA1002", 100);
    inst.AddCallout("K010001", "1", "EA1003", 200);
    inst.AddCallout("K010001", "3", "099", 300);  // a section that does not exist
    inst.AddCallout("K010002", "1", "EA1001", 10);
    inst.AddCallout("K020001", "1", "EA2001", 10);
    for (const char* file : {"K010001", "K010002", "K020001"})
      WritePicture(inst.Top().Connections().RootDB().folder(), file);
  }
};

}  // namespace tarvo::test
