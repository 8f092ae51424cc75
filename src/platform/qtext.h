// The one conversion from the UTF-8 text of the data layers to Qt's strings, for every screen,
// report and Qt-based helper: Q(text).
#pragma once

#include <QString>

#include <string>

namespace tarvo {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace tarvo
