#include "linkfmt/linkfmtscreens.h"

#include "linkfmt/editdmsform.h"
#include "linkfmt/tdatadms.h"

namespace tarvo {

namespace {

bool IsFileInterface(const std::string& type) { return type == "0" || type == "A"; }

}  // namespace

TLinkFmtScreens::TLinkFmtScreens(TDataDMS& dms) : dms_(dms) {}

TLinkFmtScreens::~TLinkFmtScreens() {
  if (editDms_ && !editDms_->parent()) delete editDms_;
}

bool TLinkFmtScreens::OffersDetail(const std::string& type) const { return IsFileInterface(type); }

void TLinkFmtScreens::EditDetail(int no, const std::string& type) {
  if (!IsFileInterface(type)) return;
  if (!editDms_) editDms_ = new TFormEditDMS(dms_, *this, owner_);
  if (editDms_->Load(no, type)) editDms_->exec();
}

}  // namespace tarvo
