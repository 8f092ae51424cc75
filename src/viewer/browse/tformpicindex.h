// The pictorial index screen: the pages chosen in the page list in a selector, the pictures of the
// page on show (an overview and numbered pictures, one button each) with callouts that stand for
// section groups, and below them the sections and figures of the page with tick boxes. A click
// on a callout ticks (or unticks) every section of its group and hatches the callout; OK opens
// the ticked sections and figures on the illustration screen through the router, which reads the
// selection list (Selection()). The ticks of every page stay in the selection list.
//
// One per viewer run, a maximised MDI child. Openers: PrepareIndex (from the top screen only),
// SetReturnMode, OpenIndex. The data lives in TDataPicIndex, which the screen owns.
//
// The height of the section list follows the setting PicIdxRatio (percent of list and picture
// together; -1 keeps the designed layout); moving the splitter changes it, and the screen writes
// it back when it is destroyed.
#pragma once

#include "common/retranslate.h"
#include "viewer/browse/tdatapicindex.h"

#include <QWidget>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QToolButton;

namespace tarvo {

class TDataTop;
class TGridModel;
class TGridView;
class TImageView;
class TPicIdxRowsSource;
class TScreenRouter;

class TFormPicIndex : public Retranslating<QWidget> {
  Q_OBJECT
public:
  TFormPicIndex(TDataTop& top, TScreenRouter& router, QWidget* parent = nullptr);
  ~TFormPicIndex() override;

  // ---- operations of the openers -----------------------------------------------------------
  // Caption "Pictorial index Image/Text " and the vehicle; the selection list emptied.
  void PrepareIndex();
  // True (reached from the illustration screen): the button reads "&Cancel" and leads back there,
  // and this screen takes the navigation entry below the illustration screen. False: the screen
  // goes onto the navigation stack and the button reads "Ba&ck".
  void SetReturnMode(bool returnMode);
  bool ReturnMode() const { return returnMode_; }
  // "Match On" from the vehicle, the chosen pages added to the selector, the first of them shown.
  void OpenIndex();
  // Everything emptied (vehicle cleared, window closed).
  void ClearIndex();

  // ---- what the screen shows -------------------------------------------------------------------
  TDataPicIndex& Data() { return data_; }
  std::vector<TPicIdxSelection>* Selection() { return &data_.Selection(); }
  // The page at the selector position: sections, picture buttons, the first numbered picture.
  void ShowPage();
  // The picture of a button (position in the page's sorted pictures).
  void ShowPicture(int picture);
  // OK: with an empty selection list "Please select section No"; otherwise the illustration
  // screen opens the selection, the screen leaves return mode and every entry becomes opened.
  void OpenSelection();
  // Ba&ck / &Cancel.
  void Back();
  // After the splitter moved: the list shows only above 20 pixels, the ratio follows.
  void SplitterMoved();
  // The list height from the ratio (when one is stored); runs on every resize.
  void ApplyRatio();
  int Ratio() const { return ratio_; }

  QComboBox* PageSelector() const { return SelectCmb; }
  QPushButton* PrevButton() const { return PrevBtn; }
  QPushButton* NextButton() const { return NextBtn; }
  QPushButton* IndexButton() const { return PicIdxBtn; }
  QCheckBox* MatchOn() const { return wMatchOn; }
  const std::vector<QToolButton*>& PictureButtons() const { return pictureButtons_; }
  TImageView* Picture() const { return PicImg; }
  TGridView* SectionList() const { return PicIdxList; }
  TGridModel* SectionModel() const { return model_; }
  QSplitter* Splitter() const { return splitter_; }
  QWidget* BottomPanel() const { return bottomPanel_; }
  QPushButton* OkButton() const { return OKBtn; }
  QPushButton* BackButton() const { return BackBtn; }

protected:
  void RetranslateUi() override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void SetUpMatchOn();
  void RebuildPictureButtons();
  void PictureClicked(QPoint viewportPoint, bool doubleClick);
  void RowsTicked(const std::vector<int>& rows);
  void RefreshRows();
  void RefreshHighlights();
  void UpdateOk();
  void IndexButtonClicked();
  void MatchOnClicked(bool checked);
  void Step(int delta);
  template <class F>
  bool Guarded(F&& work);

  TDataTop& top_;
  TScreenRouter& router_;
  TDataPicIndex data_;
  std::unique_ptr<TPicIdxRowsSource> source_;
  bool returnMode_ = false;
  int ratio_ = -1;

  QComboBox* SelectCmb = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QHBoxLayout* pictureBar_ = nullptr;
  QButtonGroup* pictureGroup_ = nullptr;
  std::vector<QToolButton*> pictureButtons_;
  QPushButton* PicIdxBtn = nullptr;
  QCheckBox* wMatchOn = nullptr;
  TImageView* PicImg = nullptr;
  TGridModel* model_ = nullptr;
  TGridView* PicIdxList = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* bottomPanel_ = nullptr;
  QWidget* buttonPanel_ = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* BackBtn = nullptr;
};

}  // namespace tarvo
