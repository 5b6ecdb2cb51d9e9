// SPDX-License-Identifier: MIT
#ifndef KELO_TESTS_CASE_NAME_H
#define KELO_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

// Names a parameterised test after its case's `name` field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& testCase) const {
        return std::string(testCase.param.name);
    }
};

#endif  // KELO_TESTS_CASE_NAME_H
