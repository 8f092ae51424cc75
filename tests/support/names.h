// Names of the cases of parameterised tests.
//
// The fourth argument of INSTANTIATE_TEST_SUITE_P names each case; the name becomes part of the
// ctest name, so it must be short, the same on every build, unique in the suite and made of
// letters, digits and '_'. Give each case struct a `name` member and pass test::CaseName:
//
//   INSTANTIATE_TEST_SUITE_P(Cases, ProfileGet, ::testing::ValuesIn(kGetCases), test::CaseName);
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tarvo::test {

struct CaseNameOf {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};
inline constexpr CaseNameOf CaseName{};

}  // namespace tarvo::test
