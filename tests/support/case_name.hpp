// The names of the cases of a parameterised test. CTest lists every case under the name given
// here, so the name must come out the same in every build and say what the case pins: each case
// of a table carries it in a member `name`, written as an identifier.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace cardoro::testing {

// The fourth argument of INSTANTIATE_TEST_SUITE_P for a table of cases with a `name`.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace cardoro::testing
