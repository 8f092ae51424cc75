// How the format editor's windows reach one another. A window never includes another window's
// header: it asks the router, which the program's window set (TLinkFmtScreens, created once per
// run beside the main window) implements over the real dialogs. Tests give a window a recording
// router. An operation whose dialog does not exist (yet) does nothing and answers false.
#pragma once

#include <optional>
#include <string>

namespace tarvo {

class TLinkFmtRouter {
public:
  virtual ~TLinkFmtRouter() = default;

  // Whether the detail dialog of a type code ("0".."3", "A".."D") exists: "Detail" shows only then.
  virtual bool OffersDetail(const std::string& type) const {
    (void)type;
    return false;
  }
  // The detail dialog of format `no` as the type `type` (the one chosen, which may not be stored
  // yet), modal.
  virtual void EditDetail(int no, const std::string& type) {
    (void)no;
    (void)type;
  }
  // Whether the "Format Definition" dialog exists: the detail dialogs show "Edit" only then.
  virtual bool OffersFormatDef() const { return false; }
  // The "Format Definition" dialog of format `no` as the type `type`, modal.
  virtual void EditFormatDef(int no, const std::string& type) {
    (void)no;
    (void)type;
  }
  // The "Select Instruction" dialog, modal, for the parts-list family or (menuPricing) the
  // menu-pricing family, showing `code` (0: none) with `data`. True with the chosen code and
  // data on OK; false when cancelled or when there is no such dialog.
  virtual bool SelectInstruction(bool menuPricing, int& code, std::string& data) {
    (void)menuPricing;
    (void)code;
    (void)data;
    return false;
  }
  // Whether the "Window List" exists: the keyboard dialog shows "..." beside "Window Name" only then.
  virtual bool OffersWindowList() const { return false; }
  // The "Window List", modal: the title chosen, or nullopt (Cancel, or no desktop to list).
  virtual std::optional<std::string> ChooseWindow() { return std::nullopt; }
};

}  // namespace tarvo
