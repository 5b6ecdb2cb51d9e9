// SPDX-License-Identifier: MIT
// The latency questions diff asks of two values: none where the store hands both over
// as one text, else each width a field names at each height of the fields that wide,
// read from the 255 bytes the store hands over.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/latency_grid.h"

namespace {

struct GridCase {
    const char* name;
    std::optional<std::string> before;
    std::optional<std::string> after;
    std::vector<std::string> questions;  // "FORMAT WIDTHxHEIGHT", in the order asked
};

const GridCase kGridCases[] = {
    // The same text answers the same everywhere: a grid there would only cost time.
    {"TheSameTextAsksNothing", "H264_1280x720>60", "H264_1280x720>60", {}},
    {"NoValueInEitherAsksNothing", std::nullopt, std::nullopt, {}},
    // Alike in the 255 bytes the store hands over, though not past them.
    {"TheSameFirst255BytesAskNothing",
     std::string(255, 'H') + "_1x1>1",
     std::string(255, 'H') + "_2x2>2",
     {}},
    // A value that some field covers against none: its sizes.
    {"OneValueAgainstNone",
     "H264_1920x1080>80_1280x720>60",
     std::nullopt,
     {"H264 1280x720", "H264 1280x1080", "H264 1920x1080"}},
    // Each format its own fields; a field that serves two formats is asked for both.
    {"EachFormatItsEntries",
     "H264_10x20>1;MJPG/YUY2_30x40>2",
     "H264_10x20>1",
     {"H264 10x20", "MJPG 30x40", "YUY2 30x40"}},
    // Only fields with one "x" and a ">" can answer; numbers as the library reads them.
    {"FieldsThatCannotAnswerAskNothing",
     "H264_5x5_6x6x1>2_7>3_x>4_ -2x+3>5",
     "H264",
     {"H264 -2x0", "H264 -2x3", "H264 0x0"}},
    {"NumbersClampedTo32Bits",
     "H264_99999999999x-99999999999>1",
     std::nullopt,
     {"H264 2147483647x-2147483648"}},
    // Both values' fields, each width once, heights of the fields at least that wide.
    {"TheFieldsOfBothValues",
     "H264_4x1>1",
     "H264_2x3>1_4x2>1",
     {"H264 2x1", "H264 2x2", "H264 2x3", "H264 4x1", "H264 4x2"}},
};

class LatencyGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(LatencyGrid, AsksWhereTheAnswersMayDiffer) {
    const GridCase& testCase = GetParam();
    const auto view = [](const std::optional<std::string>& value) {
        return value ? std::optional<std::string_view>(*value) : std::nullopt;
    };
    std::vector<std::string> asked;
    for (const kelo::query::LatencyQuestion& question :
         kelo::query::LatencyGrid(view(testCase.before), view(testCase.after)))
        asked.push_back(question.format + " " + question.resolution);
    EXPECT_EQ(asked, testCase.questions);
}

INSTANTIATE_TEST_SUITE_P(Diff, LatencyGrid, ::testing::ValuesIn(kGridCases), CaseName());

}  // namespace
