/*
 * Implements the router with the real dialogs, each created on first use, kept in a guarded
 * pointer and reused afterwards. Detail and format definition dialogs are parented to the owner
 * window and run modally only after their Load succeeds. The instruction and window list dialogs
 * are parented to the dialog that asks for them when they are first made.
 */
#include "linkfmt/linkfmtscreens.h"

#include "linkfmt/editdmsform.h"
#include "linkfmt/editkbclipform.h"
#include "linkfmt/editpgmkickform.h"
#include "linkfmt/formatdefform.h"
#include "linkfmt/selinstrform.h"
#include "linkfmt/tdatadms.h"
#include "linkfmt/tformwindowlist.h"

namespace tarvo {

namespace {

bool IsFileInterface(const std::string& type) { return type == "0" || type == "A"; }
bool IsProgramKick(const std::string& type) { return type == "3" || type == "D"; }
bool IsKeyboardOrClipboard(const std::string& type) { return type == "1" || type == "2" || type == "B" || type == "C"; }

}  // namespace

TLinkFmtScreens::TLinkFmtScreens(TDataDMS& dms) : dms_(dms) {}

// Dialogs with a parent are deleted by it; only parentless ones, made before SetOwner gave an
// owner, are deleted here, and pointers already cleared by deletion are skipped.
TLinkFmtScreens::~TLinkFmtScreens() {
  if (editDms_ && !editDms_->parent()) delete editDms_;
  if (editPgmKick_ && !editPgmKick_->parent()) delete editPgmKick_;
  if (editKBClip_ && !editKBClip_->parent()) delete editKBClip_;
  if (formatDef_ && !formatDef_->parent()) delete formatDef_;
  if (selInstr_ && !selInstr_->parent()) delete selInstr_;
  if (windowList_ && !windowList_->parent()) delete windowList_;
}

bool TLinkFmtScreens::OffersDetail(const std::string& type) const {
  return IsFileInterface(type) || IsProgramKick(type) || IsKeyboardOrClipboard(type);
}

// Types outside the three groups do nothing.
void TLinkFmtScreens::EditDetail(int no, const std::string& type) {
  if (IsFileInterface(type)) {
    if (!editDms_) editDms_ = new TFormEditDMS(dms_, *this, owner_);
    if (editDms_->Load(no, type)) editDms_->exec();
  } else if (IsProgramKick(type)) {
    if (!editPgmKick_) editPgmKick_ = new TFormEditPgmKick(dms_, *this, owner_);
    if (editPgmKick_->Load(no, type)) editPgmKick_->exec();
  } else if (IsKeyboardOrClipboard(type)) {
    if (!editKBClip_) editKBClip_ = new TFormEditKBClip(dms_, *this, owner_);
    if (editKBClip_->Load(no, type)) editKBClip_->exec();
  }
}

void TLinkFmtScreens::EditFormatDef(int no, const std::string& type) {
  if (!formatDef_) formatDef_ = new TFormFormatDef(dms_, *this, owner_);
  if (formatDef_->Load(no, type)) formatDef_->exec();
}

bool TLinkFmtScreens::SelectInstruction(bool menuPricing, int& code, std::string& data) {
  // Over the format definition that asks for it.
  QWidget* over = formatDef_ && formatDef_->isVisible() ? static_cast<QWidget*>(formatDef_) : owner_.data();
  if (!selInstr_) selInstr_ = new TFormSelInstr(over);
  selInstr_->Load(menuPricing ? TDataDMS::Family::MenuPricing : TDataDMS::Family::PartsList, code, data);
  if (selInstr_->exec() != QDialog::Accepted) return false;
  code = selInstr_->Code();
  data = selInstr_->Data();
  return true;
}

std::optional<std::string> TLinkFmtScreens::ChooseWindow() {
  // Over the keyboard dialog that asks for it.
  QWidget* over = editKBClip_ && editKBClip_->isVisible() ? static_cast<QWidget*>(editKBClip_) : owner_.data();
  if (!windowList_) windowList_ = new TFormWindowList(over);
  // A failed Load returns nullopt without showing the list, and an empty title counts as no
  // choice.
  if (!windowList_->Load() || windowList_->exec() != QDialog::Accepted) return std::nullopt;
  const std::string title = windowList_->Chosen();
  if (title.empty()) return std::nullopt;
  return title;
}

}  // namespace tarvo
