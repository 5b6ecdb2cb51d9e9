// SPDX-License-Identifier: MIT
// The bounded edit distances behind the suggestions: exact within the bound, bound + 1
// beyond it, and as quick for long names as the bound allows.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "shared/edit_distance.h"

namespace {

using kelo::query::EditDistance;
using kelo::query::EditDistanceToBeginning;

// Runs each pair of strings through both distance functions with one bound and compares the
// results with the row's numbers. EditDistance measures a against the whole of b,
// EditDistanceToBeginning against the best-fitting beginning of b, so a pair can be beyond the
// bound for one and within it for the other.
struct DistanceCase {
    const char* name;
    std::string a;
    std::string b;
    std::size_t bound;
    std::size_t distance;
    // HDAUDIO is beyond the bound of 2 from the whole of HDAUDO\FUNC_01, hence 3, but one edit
    // from its beginning HDAUDO.
    std::size_t toBeginning;
};

class EditDistances : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(EditDistances, AreExactWithinTheBound) {
    const DistanceCase& c = GetParam();
    EXPECT_EQ(EditDistance(c.a, c.b, c.bound), c.distance);
    EXPECT_EQ(EditDistanceToBeginning(c.a, c.b, c.bound), c.toBeginning);
}

// Must stay above kDistances, whose rows copy it while being initialised in order of definition.
const std::string kLong(20000, 'v');

const DistanceCase kDistances[] = {
    {"Same", "DeviceType", "DeviceType", 2, 0, 0},
    {"CaseIgnored", "devicetype", "DeviceType", 2, 0, 0},
    {"Swapped", "DeviceTyep", "DeviceType", 2, 1, 1},
    {"LetterLeftOut", "HDAUDIO", "HDAUDO\\FUNC_01", 2, 3, 1},
    {"Changed", "PID_0101", "PID_0102", 1, 1, 1},
    {"BeyondTheBound", "abcdef", "uvwxyz", 2, 3, 3},
    {"LengthsTooFarApart", "ab", "abcdefgh", 3, 4, 0},
    {"BothEmpty", "", "", 1, 0, 0},
    {"EmptyAgainstLonger", "", "abc", 3, 3, 0},
    {"LongNamesOneApart", kLong + "a", kLong + "b", 3, 1, 1},
    {"LongNamesFarApart", kLong, std::string(20000, 'w'), 3, 4, 4},
    {"SectionAgainstALongIdentifier", "usb\\vid_f1a0&pid_0101", "usb\\vid_f1a0&pid_0102" + kLong, 3,
     4, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditDistances, ::testing::ValuesIn(kDistances), CaseName());

TEST(EditDistance, WithoutABoundIsTheWholeDistance) {
    // k becomes s, e becomes i, and a g is added.
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(EditDistance("", "abc"), 3u);
}

}  // namespace
