// Data of the vehicle data view (AIC): seat type, door trim and grade of the vehicle, the
// basic information rows and the names of its model-variation codes.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

class TDataTop;

class TDataAIC {
public:
  explicit TDataAIC(const TDataTop& top) : top_(top) {}

  // Reads seat type, door trim and grade of the first model code and MSC for the line-off date.
  void Load();
  const std::string& SeatType() const { return seat_; }
  const std::string& DoorTrim() const { return doorTrim_; }
  const std::string& Grade() const { return grade_; }

  // The values of the 12 rows of "Basic Information" (Load() first), in this order: VIN (display
  // form), model name, production date, MSC (first model code and MSC), exterior colour,
  // interior colour, seat type, door trim, catalogue number, grade, model year, model/category
  // (display form). The screen holds the rows' captions.
  std::vector<std::string> BasicInformation() const;
  // One line per model-variation code of every set: its name, or the code when it has none.
  std::vector<std::string> DetailedInformation() const;

private:
  const TDataTop& top_;
  std::string seat_, doorTrim_, grade_;
};

}  // namespace tarvo
