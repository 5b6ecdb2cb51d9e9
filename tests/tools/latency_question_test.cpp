// SPDX-License-Identifier: MIT
// --latency FORMAT RESOLUTION: what is asked, what is refused as bad usage, and which
// resolutions draw a note because the library answers 0 to them whatever the table.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>
#include <vector>

#include "shared/latency_question.h"

namespace {

using kelo::query::ParseLatencyQuestion;

// One command line after --latency and its outcome. An accepted row sets format and value and
// leaves error empty; a refused row has no format and states the whole message.
struct Arguments {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> format;  // the question's format, or none: refused
    // Refused rows put 0 here, which is not compared, since the test returns before it looks at
    // the value.
    int value;
    std::string error;
};

// Defined before kArguments, whose rows append to it while they are built; strings in one file are
// initialized in the order they are written.
const std::string kNeeds = "--latency needs FORMAT and RESOLUTION, as in --latency H264 1280x720";

// A number is taken without belonging to a known format, so "3" gives 3, but the whole word must
// be numeric: "2a" is refused as an unknown format.
const Arguments kArguments[] = {
    {"FormatWord", {"H264", "1280x720"}, "H264", LATENCY_FORMAT_H264, ""},
    {"FormatWordInLowerCase", {"mjpg", "1280x720"}, "MJPG", LATENCY_FORMAT_MJPG, ""},
    {"FormatNumber", {"6", "1280x720"}, "6", LATENCY_FORMAT_UYUV, ""},
    {"NumberOfNoFormat", {"3", "640x480"}, "3", 3, ""},
    {"UpperCaseXIsStillAsked", {"H264", "1280X720"}, "H264", LATENCY_FORMAT_H264, ""},
    {"BlanksAroundTheX", {"H264", "1280 x 720"}, "H264", LATENCY_FORMAT_H264, ""},
    {"UnknownFormat",
     {"AVC", "1280x720"},
     std::nullopt,
     0,
     "--latency: unknown format \"AVC\"; give H264, MJPG, YUY2, UYUV or a number"},
    {"NumberWithJunk",
     {"2a", "1280x720"},
     std::nullopt,
     0,
     "--latency: unknown format \"2a\"; give H264, MJPG, YUY2, UYUV or a number"},
    {"ResolutionLeftOut", {"MJPG"}, std::nullopt, 0, kNeeds},
    {"DeviceTakenAsResolution",
     {"MJPG", "USB\\VID_F1A0&PID_0101"},
     std::nullopt,
     0,
     kNeeds + "; \"USB\\VID_F1A0&PID_0101\" is no resolution"},
    {"WidthAlone", {"H264", "1280"}, std::nullopt, 0, kNeeds + "; \"1280\" is no resolution"},
    {"EmptyResolution", {"H264", ""}, std::nullopt, 0, kNeeds + "; \"\" is no resolution"},
};

class LatencyArguments : public ::testing::TestWithParam<Arguments> {};

TEST_P(LatencyArguments, AskOrRefuse) {
    const Arguments& c = GetParam();
    const kelo::query::ParsedLatency parsed = ParseLatencyQuestion(c.arguments);
    EXPECT_EQ(parsed.error, c.error);
    // An assertion that ends the test, because the lines below dereference both optionals and need
    // them to agree.
    ASSERT_EQ(parsed.question.has_value(), c.format.has_value());
    // Refused rows stop here, so arguments[1] is not read for ResolutionLeftOut, which has one
    // argument.
    if (!parsed.question) return;
    // A format word comes back in upper case, "mjpg" as "MJPG", while a number keeps its digits:
    // "6" stays "6".
    EXPECT_EQ(parsed.question->format, *c.format);
    EXPECT_EQ(parsed.question->value, c.value);
    EXPECT_EQ(parsed.question->resolution, c.arguments[1]) << "passed on as written";
}

INSTANTIATE_TEST_SUITE_P(LatencyQuestion, LatencyArguments, ::testing::ValuesIn(kArguments),
                         CaseName());

struct Resolution {
    const char* name;
    std::string resolution;
    bool noted;
};

// The rows without a note hold exactly one lower-case "x", whatever surrounds it. "1280X720" has
// none and "1280x720x1" has two, so both are noted.
const Resolution kResolutions[] = {
    {"LowerCaseX", "1280x720", false},
    {"BlanksAroundTheX", "1280 x 720", false},
    {"XAlone", "x", false},  // width and height 0: covered by every listed size
    {"UpperCaseX", "1280X720", true},
    {"TwoLowerCaseX", "1280x720x1", true},
    {"OneOfEachCase", "1280xX720", false},  // one x: 1280 by 0, which sizes do cover
};

class Resolutions : public ::testing::TestWithParam<Resolution> {};

TEST_P(Resolutions, AreNotedWhenNoSizeCanCoverThem) {
    // Compares only whether there is a note; the wording is pinned once, by
    // NoteNamesTheCaseOfTheX.
    EXPECT_EQ(kelo::query::ResolutionNote(GetParam().resolution).has_value(), GetParam().noted);
}

INSTANTIATE_TEST_SUITE_P(LatencyQuestion, Resolutions, ::testing::ValuesIn(kResolutions),
                         CaseName());

TEST(LatencyQuestion, NoteNamesTheCaseOfTheX) {
    EXPECT_EQ(kelo::query::ResolutionNote("1280X720"),
              "resolution \"1280X720\" has an upper-case \"X\"; the table's sizes are written with "
              "a lower-case \"x\", as in 1280x720, and no size covers this one, so the answer is "
              "0");
}

}  // namespace
