// Display forms of D-codes and part numbers, and the way back.
#include "viewer/core/displayforms.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(DisplayForms, DCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"EA1001", "EA-1001"}, {"", ""}, {"EA", "EA-"}, {"E", "E-"}, {"EA10", "EA-10"},
  };
  for (const auto& [code, shown] : cases) {
    EXPECT_EQ(DCodeDisplay(code), shown) << code;
    if (*code) {
      EXPECT_EQ(FromDisplay(shown), code) << shown;
    }
  }
}

TEST(DisplayForms, PartNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"BK0A101A01", "BK0A-10-1A01 "},      // 10 characters: 7-10 padded to 5
      {"BK0A101A0171", "BK0A-10-1A01 71"},  // colour suffix after the padded group
      {"BK0A101A017", "BK0A-10-1A01 7"},
      {"BK0A10", "BK0A-10-     "},
      {"BK0A1", "BK0A-1-     "},
      {"BK0A101", "BK0A-10-1    "},
      {"9928010612", "99280-10612"},  // starting with 9: 5, "-", the rest
      {"992801061234", "99280-1061234"},
      {"99", "99-"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},  // longer than 12: unchanged
      {"", ""},
      {"ÄBCD101A01", "ÄBCD-10-1A01 "},  // characters, not bytes
  };
  for (const auto& [number, shown] : cases) {
    EXPECT_EQ(PartNumberDisplay(number), shown) << number;
    EXPECT_EQ(FromDisplay(shown), number) << shown;
  }
  // A longer text keeps its blanks; only the "-" go.
  EXPECT_EQ(FromDisplay("AB-CD EF-GH 1234"), "ABCD EFGH 1234");
}

}  // namespace
}  // namespace tarvo
