// The format editor's window set: the router over the real dialogs, created once per run beside
// the main window; each dialog is made on first use and kept.
#pragma once

#include <QPointer>
#include <QWidget>

#include "linkfmt/linkfmtrouter.h"

namespace tarvo {

class TDataDMS;
class TFormEditDMS;
class TFormEditKBClip;
class TFormEditPgmKick;
class TFormFormatDef;
class TFormSelInstr;
class TFormWindowList;

class TLinkFmtScreens : public TLinkFmtRouter {
public:
  explicit TLinkFmtScreens(TDataDMS& dms);
  ~TLinkFmtScreens() override;

  // The window the dialogs open over (the main window).
  void SetOwner(QWidget* owner) { owner_ = owner; }

  bool OffersDetail(const std::string& type) const override;
  void EditDetail(int no, const std::string& type) override;
  bool OffersFormatDef() const override { return true; }
  void EditFormatDef(int no, const std::string& type) override;
  bool SelectInstruction(bool menuPricing, int& code, std::string& data) override;
  bool OffersWindowList() const override { return true; }
  std::optional<std::string> ChooseWindow() override;

private:
  TDataDMS& dms_;
  QPointer<QWidget> owner_;
  // Owned by the main window once made.
  QPointer<TFormEditDMS> editDms_;
  QPointer<TFormEditPgmKick> editPgmKick_;
  QPointer<TFormEditKBClip> editKBClip_;
  QPointer<TFormFormatDef> formatDef_;
  QPointer<TFormSelInstr> selInstr_;
  QPointer<TFormWindowList> windowList_;
};

}  // namespace tarvo
