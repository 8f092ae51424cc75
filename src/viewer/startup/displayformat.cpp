#include "viewer/startup/displayformat.h"

#include "common/appenv.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/vehicle.h"

#include <QLocale>

namespace tarvo {

TDisplayFormat::TDisplayFormat(const TAppEnv& env, const TCurrentVehicle& vehicle) : env_(env), vehicle_(vehicle) {
  FillFromSystem();
}

void TDisplayFormat::SetShortDateFormat(const std::string& shortFormat) {
  // Qt writes the month as "M"; the year-month rules use lower-case letters.
  std::string f;
  char sep = '/';
  bool sepFound = false;
  for (char c : shortFormat) {
    const char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (!sepFound && l != 'd' && l != 'm' && l != 'y') {
      sep = l;
      sepFound = true;
    }
    f += l;
  }
  dateSep_ = sep;
  yearMonthFmt_ = YearMonthFormat(f, sep);
}

void TDisplayFormat::FillFromSystem() {
  // The year-month form is numeric. Some locales (the C locale among them) write the short date
  // with a month name, which would make a period read "Jan 2003-": those take the numeric form.
  std::string format = QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
  if (format.find("MMM") != std::string::npos) format = "yyyy/MM/dd";
  SetShortDateFormat(format);
}

std::string TDisplayFormat::YearMonth(const std::string& yyyymm) const {
  // The separator in the derived format is the locale's own character.
  return YearMonthDisplay(yyyymm, yearMonthFmt_, dateSep_);
}

std::string TDisplayFormat::VinText(const std::string& key) const { return VinDisplay(key, env_.VinFieldMode); }

std::string TDisplayFormat::Caption() const { return VehicleCaption(vehicle_.Job(), env_.VinFieldMode); }

}  // namespace tarvo
