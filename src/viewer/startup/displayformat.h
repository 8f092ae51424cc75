// The display forms of the session: the year-month form derived from the user's short date
// format, the vehicle identifier as shown and the caption of the current vehicle.
#pragma once

#include <string>

namespace tarvo {

class TAppEnv;
class TCurrentVehicle;

class TDisplayFormat {
public:
  // Takes the year-month form from the system's short date format.
  TDisplayFormat(const TAppEnv& env, const TCurrentVehicle& vehicle);

  // Takes the year-month form from the system's short date format again.
  void FillFromSystem();
  // Sets the short date format the year-month format is derived from (Qt or Delphi letters).
  void SetShortDateFormat(const std::string& shortFormat);
  const std::string& YearMonthFmt() const { return yearMonthFmt_; }
  char DateSeparator() const { return dateSep_; }

  // A period "YYYYMM" in the year-month form.
  std::string YearMonth(const std::string& yyyymm) const;
  // A vehicle key as shown (VIN-field mode or model part and serial).
  std::string VinText(const std::string& key) const;
  // The caption of the current vehicle.
  std::string Caption() const;

private:
  const TAppEnv& env_;
  const TCurrentVehicle& vehicle_;
  std::string yearMonthFmt_ = "yyyy/mm";
  char dateSep_ = '/';
};

}  // namespace tarvo
