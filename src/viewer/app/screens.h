#pragma once
// The viewer's screen set: the data modules the browsing screens share, the screens themselves
// (created in their fixed order as children of the main window) and the router through which
// they reach one another.

#include "viewer/core/screenrouter.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace tarvo {

class TDataBulletin;
class TDataImageText;
class TDataHitRenkei;
class TDataJobs;
class TDataPartsList;
class TDataTop;
class TFormAIC;
class TFormBulletinHit;
class TFormBulletinView;
class TFormDCodeEntry;
class TFormDCodeSel;
class TFormDesc;
class TFormHitList;
class TFormHitRenkei;
class TFormJobList;
class TFormImageText;
class TFormPartNameHit;
class TFormPartsList;
class TFormPicIdxList;
class TFormPicIndex;
class TFormPrevList;
class TFormTop;
class TPartviewMainForm;
struct TMemoPosition;

class TViewerScreens final : public TScreenRouter {
public:
  // The data modules; the viewer keeps this object alive longer than the main window, so the
  // screens never outlive what they show.
  explicit TViewerScreens(TDataTop& top);
  ~TViewerScreens() override;
  TViewerScreens(const TViewerScreens&) = delete;
  TViewerScreens& operator=(const TViewerScreens&) = delete;

  // Creates the screens of the start mode inside the main window. In start mode 4 only the
  // linkage screens exist; in every other mode the top screen comes last and stays open.
  void Create(TPartviewMainForm& mainForm);

  TDataImageText& ImageTextData() { return *imageText_; }
  TDataPartsList& PartsListData() { return *partsList_; }
  TFormTop* Top() const;
  TFormImageText* ImageText() const;

  // TScreenRouter
  void ShowTop() override;
  void ShowScreen(TScreenKind screen) override;
  void ShowNavigationTop() override;
  void ImageTextTop() override;
  void OpenVisit(bool fromHits) override;
  void ShowHitList(bool returnMode) override;
  void ShowPartNameHits(const QString& primaryKey) override;
  void ShowDescription(const QString& caption, const QString& text) override;
  bool ShowPartsList() override;
  bool HasPartsListScreen() const override;
  bool PartsListHasLines() const override;
  void ClearPartsList() override;
  void ShowPictorialIndexList() override;
  void ShowPictorialIndexFromImageText() override;
  bool Offers(TFeature feature) const override;
  void ShowDCodeEntry() override;
  void ShowHistory() override;
  void ShowBookmarks() override;
  void ShowSaveJob() override;
  void ShowJobList(const QString& jobId, const QString& remark) override;
  void ShowSettings() override;
  void ShowBackupReload() override;
  void ShowImportCd() override;
  bool ClearTopScreen() override;
  void ExitViewer() override;
  void PutTopVehicle(const TVehicleInput& in) override;
  void AdoptTopVehicle() override;
  void ShowJobVehicle() override;
  void ShowAicWindow() override;
  int FindImageEntry(const std::string& section, const std::string& figure) override;
  int AddImageEntry(const THitListRec& hit) override;
  void ShowImageEntry(int index) override;
  void ClearImageEntries() override;
  void ShowPartsInfo(const TPartsInfoRequest& request) override;
  void ShowPartsBulletins(const TPartsInfoItem& item) override;
  void ShowServiceBulletins(const TPartsInfoItem& item) override;
  void ShowMemo(const TPartsInfoItem& item) override;
  int SearchBulletins(const std::string& section, const std::string& partNo) override;
  void ShowSectionMemos(const std::string& section) override;
  void ShowFigureNames(const QString& basicName, const QString& supplement) override;
  void EditRowMemos(int row) override;
  void ClosePartsInfo() override;
  std::vector<TPicIdxSelection>* PictorialIndexSelection() override;
  void DCodeTakeBack(const TDCodeTakeBack& line) override;
  bool ShowPictorialIndexPages() override;
  void ShowDCodeSelection(TDataDCode& search) override;
  void CloseDCodeSelection() override;
  void DCodeSelectionClosed() override;
  void ShowDCodeIllustration(const TDCodeIllustration& request) override;
  void ReturnToDCodeEntry() override;
  void LinkageTakeBack(const TPartsRec& selection) override;
  void ShowLinkageScreen() override;
  void ShowLinkageIllustration(const std::vector<std::pair<std::string, std::string>>& sections) override;

private:
  void Maximise(QWidget* screen);
  // Start mode 4: the illustration screen and the linkage screen; a stale answer goes first.
  void CreateLinkageScreens(TPartviewMainForm& mainForm);
  QWidget* ScreenOf(TScreenKind screen) const;
  // The illustration screen in its D-code selection mode for a run of the D-code selection.
  void OpenDCodeIllustration(const TDCodeIllustration& request);
  // The pictorial index's page list, created on first use and kept.
  TFormPicIdxList* PicIdxList();
  // A history and bookmark list for one showing, inside the main window and freed when it closes.
  TFormPrevList* NewPrevList();
  // The bulletin search of a caller and the window it leads to; the open bulletin windows close
  // first (they show the entries a new search replaces).
  int RunBulletinSearch(const std::string& section, const std::string& partNo, bool fromPartsInfo);
  // The page viewer over the entries; when it cannot show the first one, the hit list it came
  // from (or the return screen) and the reason.
  void OpenBulletinView(QWidget* hitList);
  // A bulletin window went: with none left after a search of the parts information window, that
  // window (or the supersession history that stepped aside) comes back.
  void BulletinWindowGone(QObject* gone);
  // The memo registration of a position, modal; the illustration screen's marks follow.
  void EditMemos(const TMemoPosition& pos);

  TDataTop& top_;
  std::unique_ptr<TDataImageText> imageText_;
  std::unique_ptr<TDataPartsList> partsList_;
  std::unique_ptr<TDataJobs> jobs_;
  std::unique_ptr<TDataBulletin> bulletins_;
  std::unique_ptr<TDataHitRenkei> hitRenkei_;
  TPartviewMainForm* mainForm_ = nullptr;
  QPointer<TFormTop> formTop_;
  QPointer<TFormImageText> formImageText_;
  QPointer<TFormHitList> formHitList_;
  QPointer<TFormPartNameHit> formPartNameHit_;
  QPointer<TFormPartsList> formPartsList_;
  QPointer<TFormDesc> formDesc_;
  QPointer<TFormDCodeEntry> formDCodeEntry_;
  QPointer<TFormDCodeSel> formDCodeSel_;
  QPointer<TFormPicIndex> formPicIndex_;
  QPointer<TFormPicIdxList> formPicIdxList_;
  QPointer<TFormBulletinHit> formBulletinHit_;
  QPointer<TFormBulletinView> formBulletinView_;
  QPointer<TFormHitRenkei> formHitRenkei_;
  QPointer<TFormAIC> formAIC_;  // the vehicle dialog of the linkage start
};

}  // namespace tarvo
