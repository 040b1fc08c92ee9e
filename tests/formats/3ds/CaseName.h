#pragma once
// Names parameterised test cases after their table row's name field.
#include <gtest/gtest.h>

#include <string>

struct CaseName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};
