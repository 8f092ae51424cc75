#include "common/grid/gridcolumn.h"

namespace tarvo {

bool AcceptsInput(const TGridColumn& column, const QString& text) {
  switch (column.edit) {
    case TGridEdit::None:
      return false;
    case TGridEdit::Digits:
      if (column.maxLength > 0 && text.size() > column.maxLength) return false;
      for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
      return true;
  }
  return false;
}

}  // namespace tarvo
