// SPDX-License-Identifier: MIT
// The device-table checker: each small table below breaks one rule, and the checker
// must report exactly that problem, on its line. Tables the library reads as written
// must draw nothing.
#include <gtest/gtest.h>

#include "case_name.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "device_table/table_bytes.h"
#include "shared/table_check.h"

namespace {

using kelo::query::Problem;
using kelo::query::Severity;

// Flattens the findings into one text, a line for each problem in the order given, so that a whole
// result can be compared or printed at once. No problems give an empty string, which the sound
// tables rely on; elsewhere the text goes into the failure message of an assertion, to show what
// the checker did report. A problem's suggestion is left out of the text, so a test that cares
// about it has to look at the problem itself.
std::string Describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& problem : problems) {
        text += std::to_string(problem.line) + ": " + kelo::query::SeverityName(problem.severity) +
                ": " + problem.message + "\n";
    }
    return text;
}

// Uses the form of the checker that returns every problem in one vector. The test with thousands
// of keys calls the callback form instead, because it watches the order in which findings are
// handed over.
std::vector<Problem> Check(const std::string& table) {
    return kelo::query::CheckDeviceTable(table);
}

// One row of the failing cases. The test accepts exactly one problem for each row, so a table must
// not break a second rule by accident. That is why the row with "NoCrossbar = 1" sets DeviceType
// to General first: without it the key itself would be reported as never read.
struct BrokenTable {
    const char* name;
    // Built from a literal, the string ends at the first zero byte, so a row written this way
    // cannot hold one. A hexadecimal escape takes in every hexadecimal digit after it: "\x07B"
    // would be a single escape, not a control byte and a B. Rows with such a byte before a letter
    // from A to F therefore split the literal in two.
    std::string table;
    int line;
    // Compared as well as the message, since close cases can differ in it: for SdiSource, "TRUE"
    // is an error and "0x1" a warning, though both read as 0.
    Severity severity;
    // The full text, compared for equality, so a change of wording in the checker has to be made
    // here too. Control bytes appear in it escaped: the single byte 0x1b in the table is the four
    // characters \x1b in the message, hence the doubled backslash in the literal.
    std::string message;
};

// Latency rows turn on the order of fields, since the first field that covers a request answers
// it. In "1920x1080>80_1280x720>60" any request up to 1280x720 is also within 1920x1080, so it
// gets 80 and the second field is never reached. An earlier entry has the same effect, but only
// for a format that both serve: "MJPG/H264_1920x1080>80" hides a later MJPG field of 640x480.
const BrokenTable kBrokenTables[] = {
    // How the table is written.
    {"LineOfNoKind", "[A]\nDeviceType = UVC\nnot an entry\n", 3, Severity::Error,
     "line is neither a section, an entry nor a comment"},
    {"EntryBeforeAnySection", "DeviceType = UVC\n[A]\n", 1, Severity::Error,
     "entry stands before any section"},
    {"UnclosedSection", "[A]\n[USB\\VID_F1A0\n", 2, Severity::Error,
     "section header lacks its closing ']'"},
    {"DuplicateSection", "[A]\nDeviceType = UVC\n[A]\nDeviceType = UVC\n", 3, Severity::Error,
     "duplicate section [A]; the one on line 1 counts"},
    {"SectionInAnotherCase", "[USB\\VID_F1A0]\n[usb\\vid_f1a0]\n", 2, Severity::Error,
     "section [usb\\vid_f1a0] is never reached: [USB\\VID_F1A0] on line 1 names the same device"},
    {"SectionAsInterfacePath", "[USB\\VID_F1A0&PID_0101]\n[\\\\?\\usb#vid_f1a0&pid_0101]\n", 2,
     Severity::Error,
     "section [\\\\?\\usb#vid_f1a0&pid_0101] is never reached: [USB\\VID_F1A0&PID_0101] on line "
     "1 names the same device"},
    {"DuplicateKey", "[A]\nDeviceType = UVC\nDeviceType = General\n", 3, Severity::Error,
     "duplicate key \"DeviceType\" in [A]; the one on line 2 counts"},

    // Bytes the reader keeps but no one meant: a CR alone, as an old editor ends lines,
    // joins two lines into one; other controls reach the host as they are.
    {"CarriageReturnInsideALine", "[A]\nDeviceType = UVC\rCaptureFilterName = Cam\n", 2,
     Severity::Error,
     "\"DeviceType\" value \"UVC\\x0dCaptureFilterName = Cam\" holds a control character "
     "(\\x0d); a CR alone ends no line, so the store reads what follows it as part of the same "
     "line"},
    {"EscapeInAValue", "[A]\nDeviceName = \x1b[8mhidden\n", 2, Severity::Error,
     "\"DeviceName\" value \"\\x1b[8mhidden\" holds a control character (\\x1b)"},
    {"DeleteInAKey", "[A]\nDevice\x7fName = x\n", 2, Severity::Error,
     "key \"Device\\x7fName\" holds a control character (\\x7f)"},
    {"ControlInASectionName",
     "[A\x07"
     "B]\nDeviceType = UVC\n",
     1, Severity::Error, "section [A\\x07B] holds a control character (\\x07)"},
    {"ByteOrderMarkBeforeASection", "[A]\nDeviceType = UVC\n\xEF\xBB\xBF[B]\n", 3, Severity::Error,
     "line starts with a UTF-8 byte order mark (\\xef\\xbb\\xbf), as where two files were "
     "joined; it is neither a section nor an entry"},
    {"ByteOrderMarkBeforeAKey",
     "[A]\n\xEF\xBB\xBF"
     "DeviceType = UVC\n",
     2, Severity::Error,
     "key \"\\xef\\xbb\\xbfDeviceType\" starts with a UTF-8 byte order mark (\\xef\\xbb\\xbf), "
     "as where two files were joined; the store reads it as another key"},

    // Keys.
    {"MisspelledKey", "[A]\nDeviceTyep = UVC\n", 2, Severity::Error,
     "unknown key \"DeviceTyep\"; did you mean \"DeviceType\"?"},
    {"KeyInAnotherCase", "[A]\nsdisource = 1\n", 2, Severity::Error,
     "unknown key \"sdisource\"; did you mean \"SdiSource\"?"},
    {"KeyNothingReads", "[A]\nVendorNotes = bought in 2024\n", 2, Severity::Warning,
     "unknown key \"VendorNotes\"; the library never reads it"},
    {"ValueTheStoreCuts", "[A]\nDeviceName = " + std::string(256, 'n') + "\n", 2, Severity::Error,
     "value of \"DeviceName\" is 256 bytes long; the store cuts it to 255"},
    {"KeyReadOnlyForGeneralDevices", "[A]\nDeviceType = UVC\nNoCrossbar = TRUE\n", 3,
     Severity::Warning,
     "\"NoCrossbar\" is never read here: IsNoCrossbarDevice reads it only when \"DeviceType\" "
     "contains \"General\""},

    // Numbers.
    {"FlagWrittenAsWord", "[A]\nSdiSource = TRUE\n", 2, Severity::Error,
     "\"SdiSource\" value \"TRUE\" is not a number; it reads as 0"},
    {"EmptyFlag", "[A]\nFlipRgbSource =\n", 2, Severity::Error,
     "\"FlipRgbSource\" value \"\" is not a number; it reads as 0"},
    {"HexadecimalWithoutDigits", "[A]\nSupportVideoFormat = G1\n", 2, Severity::Error,
     "\"SupportVideoFormat\" value \"G1\" is not a number; it reads as 0"},
    {"NumberFollowedByText", "[A]\nStillPinInfo = 12abc\n", 2, Severity::Warning,
     "\"StillPinInfo\" value \"12abc\" reads as 12; \"abc\" is ignored"},
    {"FlagWrittenInHexadecimal", "[A]\nSdiSource = 0x1\n", 2, Severity::Warning,
     "\"SdiSource\" value \"0x1\" reads as 0; \"x1\" is ignored"},
    {"NumberBeyond32Bits", "[A]\nColorFormulaPattern = 99999999999\n", 2, Severity::Warning,
     "\"ColorFormulaPattern\" value \"99999999999\" is beyond the 32-bit range; it reads as "
     "2147483647"},
    {"HexadecimalBeyond32Bits", "[A]\nDeviceSupportVideoFormat = 0x1FFFFFFFF\n", 2,
     Severity::Warning,
     "\"DeviceSupportVideoFormat\" value \"0x1FFFFFFFF\" is beyond the 32-bit range; it reads as "
     "0x7FFFFFFF"},
    {"PtsCorrectionBeyondMediaTime", "[A]\nDevicePtsCorrection = -214749\n", 2, Severity::Warning,
     "\"DevicePtsCorrection\" value \"-214749\" is outside -214748 to 214748 milliseconds; its "
     "media time does not fit 32 bits"},

    // Word tests.
    {"ContainsTestInWrongCase", "[A]\nMultiAudio = true\n", 2, Severity::Error,
     "\"MultiAudio\" value \"true\" does not contain \"TRUE\": the test is case-sensitive"},
    {"EqualsTestInWrongCase", "[A]\nDeviceType = uvc\n", 2, Severity::Error,
     "\"DeviceType\" value \"uvc\" is not \"UVC\": the test is case-sensitive"},
    {"GeneralInWrongCase", "[A]\nDeviceType = general capture\n", 2, Severity::Error,
     "\"DeviceType\" value \"general capture\" does not contain \"General\": the test is "
     "case-sensitive"},
    {"GraphApiInWrongCase", "[A]\nGraphAPI = swencodegraph\n", 2, Severity::Error,
     "\"GraphAPI\" value \"swencodegraph\" is not \"SWEncodeGraph\": the test is case-sensitive"},
    {"ApiTypeInWrongCase", "[A]\nDeviceApiType = qt430deviceapi\n", 2, Severity::Error,
     "\"DeviceApiType\" value \"qt430deviceapi\" does not contain \"QT430DEVICEAPI\": the test "
     "is case-sensitive"},
    {"YesWhereTrueIsLookedFor", "[A]\nIsWebCam = yes\n", 2, Severity::Error,
     "\"IsWebCam\" value \"yes\" does not contain \"TRUE\"; it reads as no"},
    {"OneWhereTrueIsLookedFor", "[A]\nDeviceType = General\nNoCrossbar = 1\n", 3, Severity::Error,
     "\"NoCrossbar\" value \"1\" does not contain \"TRUE\"; it reads as no"},

    // The latency table.
    {"LatencyEntryWithoutFormatWord", "[A]\nLatency = AVC_1920x1080>50\n", 2, Severity::Error,
     "\"Latency\" entry \"AVC_1920x1080>50\" serves no format: \"AVC\" holds none of \"H264\", "
     "\"MJPG\", \"YUY2\", \"UYUV\""},
    {"LatencyFormatWordInWrongCase", "[A]\nLatency = h264_1920x1080>50\n", 2, Severity::Error,
     "\"Latency\" entry \"h264_1920x1080>50\" serves no format: \"h264\" holds none of \"H264\", "
     "\"MJPG\", \"YUY2\", \"UYUV\", which are case-sensitive"},
    {"LatencyEntryWithoutResolution", "[A]\nLatency = MJPG_1920x1080>33;H264\n", 2, Severity::Error,
     "\"Latency\" entry \"H264\" lists no resolution"},
    {"LatencyFieldWithoutArrow", "[A]\nLatency = H264_1920x1080_3840x2160>90\n", 2, Severity::Error,
     "\"Latency\" field \"1920x1080\" has no \">\" and so no latency; it is passed over"},
    {"LatencyFieldWithSecondX", "[A]\nLatency = H264_1920x1080>0x10\n", 2, Severity::Error,
     "\"Latency\" field \"1920x1080>0x10\" needs exactly one \"x\", between width and height; it "
     "never applies"},
    {"LatencyFieldWithCapitalX", "[A]\nLatency = H264_1920X1080>50\n", 2, Severity::Error,
     "\"Latency\" field \"1920X1080>50\" needs exactly one \"x\", between width and height; it "
     "never applies"},
    {"LatencyFieldWithXAfterArrow", "[A]\nLatency = H264_1920>50x1080\n", 2, Severity::Warning,
     "\"Latency\" field \"1920>50x1080\" has its \"x\" after its \">\" and reads as "
     "1920x1080>50: the width before the \">\", the latency after it, the height after the \"x\""},
    {"LatencyFieldWithoutNumber", "[A]\nLatency = H264_1920x1080>_3840x2160>90\n", 2,
     Severity::Error,
     "\"Latency\" field \"1920x1080>\" has no latency number; a request it covers is answered 0 "
     "and the search ends"},
    {"LatencyWidthNotANumber", "[A]\nLatency = H264_widex1080>50\n", 2, Severity::Error,
     "\"Latency\" field \"widex1080>50\": width \"wide\" is not a number; it reads as 0"},
    {"LatencyTextAfterSecondArrow", "[A]\nLatency = H264_1920x1080>50>7\n", 2, Severity::Warning,
     "\"Latency\" field \"1920x1080>50>7\": the text after its second \">\" is ignored"},
    {"LatencyNumberBeyondMediaTime", "[A]\nLatency = H264_1920x1080>300000\n", 2, Severity::Warning,
     "\"Latency\" field \"1920x1080>300000\": latency \"300000\" is outside -214748 to 214748 "
     "milliseconds; its media time does not fit 32 bits"},
    {"LatencyFieldBehindLargerOne", "[A]\nLatency = H264_1920x1080>80_1280x720>60\n", 2,
     Severity::Warning,
     "\"Latency\" field \"1280x720>60\" is never used for \"H264\": \"1920x1080>80\" before it "
     "covers every resolution it covers"},
    {"LatencyFieldBehindEarlierEntry", "[A]\nLatency = MJPG/H264_1920x1080>80;MJPG_640x480>10\n", 2,
     Severity::Warning,
     "\"Latency\" field \"640x480>10\" is never used for \"MJPG\": \"1920x1080>80\" before it "
     "covers every resolution it covers"},

    {"NoCrossbarDecidedInAnotherSection",
     "[A]\nDeviceType = General\n[B]\nDeviceType = UVC\nNoCrossbar = TRUE\n", 5, Severity::Warning,
     "\"NoCrossbar\" is never read here: IsNoCrossbarDevice reads it only when \"DeviceType\" "
     "contains \"General\""},

    // Devices.
    {"TwoDevicesOfOneName", "[A]\nFriendlyName = Example Cam\n[B]\nFriendlyName = EXAMPLE CAM\n", 4,
     Severity::Warning,
     "FriendlyName \"EXAMPLE CAM\" is also the name of [A] on line 1; the by-name queries find "
     "only that one"},
};

// Holds no state; it ties the row type to the tests, which fetch their row with GetParam().
class BrokenTables : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenTables, ReportsTheOneProblemOnItsLine) {
    const BrokenTable& broken = GetParam();
    const std::vector<Problem> problems = Check(broken.table);
    // Has to stop the test on failure, because the lines below read problems[0], which does not
    // exist in an empty result. Asking for exactly one also catches a checker that reports the
    // same mistake twice under two rules.
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_EQ(problems[0].line, broken.line);
    EXPECT_EQ(problems[0].severity, broken.severity);
    EXPECT_EQ(problems[0].message, broken.message);
}

// Each row runs as a test of its own, so one failing row does not hide the others, and a new case
// needs only a new row.
INSTANTIATE_TEST_SUITE_P(Checker, BrokenTables, ::testing::ValuesIn(kBrokenTables), CaseName());

// Has no fields for an expected result, since the answer is the same for every row: no problem at
// all.
struct SoundTable {
    const char* name;
    std::string table;
};

// Many rows sit just inside a limit that a broken table crosses. Milliseconds are multiplied by
// 10000 to get media time: -214748 gives -2147480000, which fits 32 bits, while -214749 gives
// -2147490000, which does not. A value of 255 bytes is kept whole, one of 256 is cut. And
// 1280x1440 after 1920x1080 is still of use, because a request 1440 high is not covered by a field
// 1080 high.
const SoundTable kSoundTables[] = {
    {"CommentsBlankLinesAndLineEnds",
     "\xEF\xBB\xBF; a comment\r\n# another\r\n\r\n[A]\r\nDeviceType = UVC\r\n"},
    {"FlagsAsNumbers",
     "[A]\nSdiSource = 1\nIgnoreOriginalPts = 0\nFlipRgbSource = -1\nAlwaysFullRangeColor = "
     "+7\nDisableDefaultBuffer = 00\n"},
    {"HexadecimalForms", "[A]\nSupportVideoFormat = 0x1F\nDeviceSupportVideoFormat = -1\n"},
    {"NumbersAtTheLimits",
     "[A]\nColorFormulaPattern = 2147483647\nStillPinInfo = -2147483648\nDevicePtsCorrection = "
     "-214748\n"},
    {"UpperCasedTestsTakeAnyCase",
     "[A]\nIsWebCam = true\nHasScaler = True\nHardCodeSupportResolution = is true\n"},
    {"WordsThatSayNo",
     "[A]\nDeviceType = General Capture\nNoCrossbar = FALSE\nMultiAudio = NO\nGraphAPI = "
     "HWEncodeGraph\nVolumeControl = Mixer\nDeviceApiType = DEFAULT\n"},
    {"EveryTextKey",
     "[A]\nFriendlyName = Example\nStreamEngineName = E\nStreamEngineFilterName = "
     "F\nAudioStreamEngineName = G\nAudioStreamEngineFilterName = H\nCaptureFilterName = "
     "I\nDeviceName = J\nSupport5994Version = 1.0\n"},
    {"LongestValue", "[A]\nDeviceName = " + std::string(255, 'n') + "\n"},
    {"LatencyWithEmptyEntriesAndFields",
     "[A]\nLatency = H264_1280x720>60__1920x1080>80;;MJPG/YUY2_1920x1080>33;\n"},
    {"LatencyNarrowerButTaller", "[A]\nLatency = H264_1920x1080>80_1280x1440>60\n"},
    {"LatencyWithBlanksAroundNumbers", "[A]\nLatency = H264_1920 x 1080> 50\n"},
    {"NoCrossbarBeforeTheDeviceTypeThatDecides", "[A]\nNoCrossbar = TRUE\nDeviceType = General\n"},
    {"TabInsideAValue", "[A]\nDeviceName = Stick\tHD\n"},
    {"SectionAndItsLongerPrefix",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Stick\n[USB\\VID_F1A0&PID_0101&MI_02]\n"
     "FriendlyName = Stick Audio\n"},
};

class SoundTables : public ::testing::TestWithParam<SoundTable> {};

// Compares the described text with an empty string rather than testing for an empty vector, so a
// failure prints the unexpected findings themselves.
TEST_P(SoundTables, DrawNoProblem) { EXPECT_EQ(Describe(Check(GetParam().table)), ""); }

INSTANTIATE_TEST_SUITE_P(Checker, SoundTables, ::testing::ValuesIn(kSoundTables), CaseName());

// The path is relative, so the test depends on being run from the directory that holds data.
TEST(Checker, ReportsNothingOnTheSampleTable) {
    std::string table;
    std::string error;
    // Stops when the file cannot be read. Going on would check whatever the string then holds, and
    // an empty table could pass without the sample having been looked at.
    ASSERT_TRUE(kelo::device_table::ReadTableBytes("data/devices.ini", table, error)) << error;
    EXPECT_EQ(Describe(Check(table)), "");
}

TEST(Checker, OrdersProblemsByLine) {
    const std::vector<Problem> problems =
        Check("[A]\nSdiSource = TRUE\n[A]\nlost line\n[B]\nDeviceTyep = UVC\n");
    // Only the line numbers are kept, so this test does not depend on the wording of the messages.
    std::vector<int> lines;
    for (const Problem& problem : problems) lines.push_back(problem.line);
    // The parentheses around the vector are needed: the preprocessor does not treat braces as
    // grouping, and would split the macro's arguments at the commas of the list.
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 6})) << Describe(problems);
}

// Each entry is judged against the keys before it in its section, not by a scan of
// the section: many keys stay one finding each, and in line order.
TEST(Checker, ReportsEachDuplicateOfManyKeysOnce) {
    std::string table = "[A]\n";
    for (int key = 0; key < 2000; ++key) table += "Key" + std::to_string(key % 1000) + " = 1\n";
    std::size_t duplicates = 0;
    // Lower than any line number, so the first finding passes the order check.
    int previous = 0;
    // Takes each problem as the checker hands it over, so the comparison with the previous line
    // tests the order of delivery. Equal lines are allowed, since one line may draw more than one
    // finding.
    kelo::query::CheckDeviceTable(table, [&](Problem&& problem) {
        EXPECT_GE(problem.line, previous);
        previous = problem.line;
        // Adds 1 for a message that starts this way and 0 for any other, so further findings about
        // these made-up keys do not disturb the count.
        duplicates += problem.message.starts_with("duplicate key");
    });
    // One for each second occurrence; the first of each pair is the one that counts and must not
    // be reported as a duplicate.
    EXPECT_EQ(duplicates, 1000u);
}

// The value is 254 zeros and "1junk", 259 bytes in all. The first 255 are the zeros and the 1, so
// "junk" lies wholly past the cut. A checker that judged the full value would add a second
// finding, about ignored text after the number.
TEST(Checker, ChecksOnlyTheBytesTheStoreHandsOn) {
    // Cut to 255 bytes, the flag reads as "1"; only the cut itself is a problem.
    const std::vector<Problem> problems =
        Check("[A]\nSdiSource = " + std::string(254, '0') + "1junk\n");
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_EQ(problems[0].message,
              "value of \"SdiSource\" is 259 bytes long; the store cuts it to 255");
}

// The fix an editor offers for a problem: the key or value as it should be written.
// Each case's table has one problem on line 2.
struct SuggestedFix {
    const char* name;
    std::string table;
    // No value here means that the problem must be reported without a fix, not that the table is
    // sound.
    std::optional<kelo::query::Suggestion> suggestion;
};

using Part = kelo::query::Suggestion::Part;

// How much of a value a fix replaces depends on the test behind it. Where the word need only be
// contained, just that word is corrected and the rest stays: "my general cam" becomes "my General
// cam". Where the value must equal the word, as with "uvc", or does not hold it in any case, as
// with "yes", the whole value is replaced.
const SuggestedFix kSuggestedFixes[] = {
    {"MisspeltKey", "[A]\nDeviceTyep = UVC\n", kelo::query::Suggestion{Part::Key, "DeviceType"}},
    {"KeyAfterAByteOrderMark",
     "[A]\n\xEF\xBB\xBF"
     "DeviceType = UVC\n",
     kelo::query::Suggestion{Part::Key, "DeviceType"}},
    {"EqualsTestInWrongCase", "[A]\nDeviceType = uvc\n",
     kelo::query::Suggestion{Part::Value, "UVC"}},
    {"ContainsTestInWrongCase", "[A]\nDeviceType = my general cam\n",
     kelo::query::Suggestion{Part::Value, "my General cam"}},
    {"YesForTrue", "[A]\nMultiAudio = yes\n", kelo::query::Suggestion{Part::Value, "TRUE"}},
    // No one fix: a key far from every known one, a number, a duplicate.
    {"UnknownKeyFarFromAny", "[A]\nColourOfTheBox = red\n", std::nullopt},
    {"WordForANumber", "[A]\nSdiSource = TRUE\n", std::nullopt},
    {"DuplicateKey", "[A]\nDeviceType = UVC\nDeviceType = UVC\n", std::nullopt},
    // Made from the bytes the store keeps, a fix would lose the rest of the value.
    {"ValueTheStoreCuts", "[A]\nMultiAudio = " + std::string(300, 'x') + "true\n", std::nullopt},
};

class SuggestedFixes : public ::testing::TestWithParam<SuggestedFix> {};

TEST_P(SuggestedFixes, CarryTheKeyOrValueAsItShouldBe) {
    const std::vector<Problem> problems = Check(GetParam().table);
    // Finds the first problem that carries a fix. The lambda returns the optional itself, which
    // the search tests as true when it holds a suggestion.
    const auto fixed = std::find_if(problems.begin(), problems.end(),
                                    [](const Problem& problem) { return problem.suggestion; });
    // Matters for the rows that expect no fix: with no problems at all the search also ends at
    // end(), and such a row would pass though the checker had reported nothing.
    ASSERT_FALSE(problems.empty());
    if (!GetParam().suggestion) {
        EXPECT_EQ(fixed, problems.end()) << Describe(problems);
        // Leaves before the lines below, which dereference the iterator; here it is expected to be
        // end().
        return;
    }
    // Must stop the test, since end() cannot be dereferenced.
    ASSERT_NE(fixed, problems.end()) << Describe(problems);
    // The part is checked apart from the text, because the right word put in the wrong place would
    // overwrite the key instead of the value, or the reverse.
    EXPECT_EQ(fixed->suggestion->part, GetParam().suggestion->part);
    EXPECT_EQ(fixed->suggestion->text, GetParam().suggestion->text);
}

INSTANTIATE_TEST_SUITE_P(Checker, SuggestedFixes, ::testing::ValuesIn(kSuggestedFixes), CaseName());

}  // namespace
