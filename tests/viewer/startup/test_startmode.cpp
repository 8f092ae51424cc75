#include <gtest/gtest.h>

#include "viewer/startup/startmode.h"

namespace tarvo {
namespace {

struct StartCase {
  std::vector<std::string> args;
  int normal;    // expected result in normal mode
  int vinField;  // expected result in VIN-field mode
};

const StartCase kCases[] = {
    {{}, 0, 0},
    // modes 1 and 2: vehicle optional, model+serial in normal mode, one identifier otherwise
    {{"1"}, 1, 1},
    {{"2"}, 2, 2},
    {{"1", "BK5P", "123456"}, 1, -1},
    {{"2", "BK5P", "123456"}, 2, -1},
    {{"1", "ABC"}, -1, 1},
    {{"2", "JM1BK12345678901"}, -1, 2},
    {{"1", "A", "B", "C"}, -1, -1},
    // mode 3: no vehicle
    {{"3"}, 3, 3},
    {{"3", "X"}, -1, -1},
    // mode 4: model, serial, one unread argument / identifier, one unread argument
    {{"4", "BK5P", "123456", "x"}, 4, -1},
    {{"4", "JM1BK12345678901", "x"}, -1, 4},
    {{"4"}, -1, -1},
    {{"4", "BK5P", "123456"}, -1, 4},
    // mode 11: 6 or 8 in both modes
    {{"11", "1", "A1", "AB 123", "010", "12345A"}, 11, 11},
    {{"11", "1", "A1", "AB 123", "010", "12345A", "BK5P", "123456"}, 11, 11},
    {{"11", "1", "A1", "AB 123", "010", "12345A", "BK5P"}, -1, -1},
    {{"11", "1", "A1", "AB 123"}, -1, -1},
    // mode 12: 4 or 6
    {{"12", "1", "A1", "AB0001"}, 12, 12},
    {{"12", "1", "A1", "AB0001", "BK5P", "123456"}, 12, 12},
    {{"12", "1", "A1", "AB0001", "BK5P"}, -1, -1},
    // not a mode, not an integer
    {{"5"}, -1, -1},
    {{"0"}, -1, -1},
    {{"-1"}, -1, -1},
    {{"x"}, -1, -1},
    {{"1x"}, -1, -1},
    {{""}, -1, -1},
    {{"99999999999"}, -1, -1},
    {{"+1"}, 1, 1},
};

TEST(StartMode, TableOfCommandLines) {
  for (const StartCase& c : kCases) {
    for (bool vinField : {false, true}) {
      std::string modeString = "previous";
      const int expected = vinField ? c.vinField : c.normal;
      const int got = EvaluateStartMode(c.args, vinField, modeString);
      std::string argText;
      for (const auto& a : c.args) argText += "[" + a + "]";
      SCOPED_TRACE(argText + (vinField ? " VIN-field" : " normal"));
      EXPECT_EQ(got, expected);
      const std::string wanted = expected > 0 ? c.args[0] : expected == 0 ? "" : "previous";
      EXPECT_EQ(modeString, wanted);
    }
  }
}

}  // namespace
}  // namespace tarvo
