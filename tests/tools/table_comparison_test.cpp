// SPDX-License-Identifier: MIT
// diff's comparison: what a host would see change between two small tables, asked
// through the library with the stand-in store handed one table, then the other. Each
// case is an OLD/NEW pair and the report diff prints for it.
#include <gtest/gtest.h>

#include "case_name.h"

#include <sstream>
#include <string>

#include "diff/diff_report.h"
#include "shared/table_comparison.h"

namespace {

struct ComparisonCase {
    const char* name;
    std::string before;
    std::string after;
    const char* report;  // diff's text output; empty when no answer changed
    bool changed;
};

const ComparisonCase kComparisonCases[] = {
    // A wrong value read from either table, or the blocks mixed up, would show here.
    {"ValueChanged", "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\n",
     "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = B\n",
     "USB\\VID_F1A0&PID_0101\n"
     "  section  [USB\\VID_F1A0&PID_0101]\n"
     "  GetStreamEngineName: \"A\" -> \"B\"\n",
     true},
    // The longest prefix wins: the new section takes the identifier from the shorter
    // one, and the shorter one's own identifier keeps its answers.
    {"SectionAddedShadowsAShorterOne", "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\n",
     "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\n"
     "[USB\\VID_F1A0&PID_0101&MI_02]\nStreamEngineName = B\n",
     "USB\\VID_F1A0&PID_0101&MI_02\n"
     "  section  [USB\\VID_F1A0&PID_0101] -> [USB\\VID_F1A0&PID_0101&MI_02]\n"
     "  GetStreamEngineName: \"A\" -> \"B\"\n"
     "\n"
     "added [USB\\VID_F1A0&PID_0101&MI_02]\n",
     true},
    // Its identifiers fall to a shorter section, or to none and every default.
    {"SectionRemoved",
     "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\n"
     "[USB\\VID_F1A0&PID_0101&MI_02]\nStreamEngineName = B\n"
     "[PCI\\VEN_F1A0&DEV_0C01]\nIsWebCam = TRUE\n",
     "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\n",
     "USB\\VID_F1A0&PID_0101&MI_02\n"
     "  section  [USB\\VID_F1A0&PID_0101&MI_02] -> [USB\\VID_F1A0&PID_0101]\n"
     "  GetStreamEngineName: \"B\" -> \"A\"\n"
     "\n"
     "PCI\\VEN_F1A0&DEV_0C01\n"
     "  section  [PCI\\VEN_F1A0&DEV_0C01] -> none\n"
     "  IsKeloWebcamDevice: yes -> no\n"
     "\n"
     "removed [USB\\VID_F1A0&PID_0101&MI_02]\n"
     "removed [PCI\\VEN_F1A0&DEV_0C01]\n",
     true},
    // A text diff shows one letter; a host loses the value, and gets the default.
    {"KeyMisspelled", "[USB\\VID_F1A0&PID_0101]\nStillPinInfo = 3\nIgnoreOriginalPts = 0\n",
     "[USB\\VID_F1A0&PID_0101]\nStilPinInfo = 3\nIgnoreOriginalPts = 0\n",
     "USB\\VID_F1A0&PID_0101\n"
     "  section  [USB\\VID_F1A0&PID_0101]\n"
     "  GetStillPinInfo: 3 -> no value\n",
     true},
    // Each size between two fields' corners is asked too: 1280 wide and 1080 high is
    // the second field's alone.
    {"LatencyEntryChanged",
     "[PCI\\VEN_F1A0&DEV_0C01]\nLatency = H264_1280x720>60_1920x1080>80;MJPG/YUY2_640x480>33\n",
     "[PCI\\VEN_F1A0&DEV_0C01]\nLatency = H264_1280x720>60_1920x1080>90;MJPG/YUY2_640x480>33\n",
     "PCI\\VEN_F1A0&DEV_0C01\n"
     "  section  [PCI\\VEN_F1A0&DEV_0C01]\n"
     "  GetDeviceLatency(H264, 1280x1080): 800000 -> 900000\n"
     "  GetDeviceLatency(H264, 1920x1080): 800000 -> 900000\n",
     true},
    // Two fields swapped: every size they list answers as before, but 1280x720 falls
    // to the other field first. Asking only the listed sizes misses it.
    {"LatencyFieldsSwapped", "[USB\\VID_F1A0&PID_0101]\nLatency = H264_1920x720>10_1280x1080>20\n",
     "[USB\\VID_F1A0&PID_0101]\nLatency = H264_1280x1080>20_1920x720>10\n",
     "USB\\VID_F1A0&PID_0101\n"
     "  section  [USB\\VID_F1A0&PID_0101]\n"
     "  GetDeviceLatency(H264, 1280x720): 100000 -> 200000\n",
     true},
    // Likewise two entries of one format.
    {"LatencyEntriesSwapped",
     "[USB\\VID_F1A0&PID_0101]\nLatency = H264_1920x720>10;H264_1280x1080>20\n",
     "[USB\\VID_F1A0&PID_0101]\nLatency = H264_1280x1080>20;H264_1920x720>10\n",
     "USB\\VID_F1A0&PID_0101\n"
     "  section  [USB\\VID_F1A0&PID_0101]\n"
     "  GetDeviceLatency(H264, 1280x720): 100000 -> 200000\n",
     true},
    // The store hands over 255 bytes: a field past them never answers, so changing it
    // changes nothing; a field cut at the 255th byte answers as cut.
    {"LatencyPastTheStoresBytesIsNoChange",
     "[A]\nLatency = H264_1x1>1;" + std::string(229, 'M') + "_1x1>2;H264_9x9>3\n",
     "[A]\nLatency = H264_1x1>1;" + std::string(229, 'M') + "_1x1>2;H264_9x9>4\n", "", false},
    // A field that the 255th byte cuts answers as cut: past it, "5x5>3x1" would hold two
    // "x" and never answer.
    {"LatencyCutByTheStore", "[A]\nLatency = " + std::string(244, 'M') + ";H264_6x6>0\n",
     "[A]\nLatency = " + std::string(244, 'M') + ";H264_5x5>3x1\n",
     "A\n"
     "  section  [A]\n"
     "  GetDeviceLatency(H264, 5x5): 0 -> 30000\n",
     true},
    // A host that knows the device by its old name no longer finds it by name; one
    // that knows the new name now does.
    {"FriendlyNameChanged",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Stick\nAudioStreamEngineName = Engine\n",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Stick 2\nAudioStreamEngineName = Engine\n",
     "name \"Stick\"\n"
     "  section  [USB\\VID_F1A0&PID_0101] -> none\n"
     "  GetAudioStreamEngineName: \"Engine\" -> no value\n"
     "\n"
     "name \"Stick 2\"\n"
     "  section  none -> [USB\\VID_F1A0&PID_0101]\n"
     "  GetAudioStreamEngineName: no value -> \"Engine\"\n",
     true},
    // Two sections of one name: the first answers to it. The second renamed answers
    // to its new name, though its own identifier's name still finds the first.
    {"ADuplicateNameRenamed",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Cam X\nAudioStreamEngineName = Engine A\n"
     "[USB\\VID_F1A0&PID_0102]\nFriendlyName = Cam X\nAudioStreamEngineName = Engine B\n",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Cam X\nAudioStreamEngineName = Engine A\n"
     "[USB\\VID_F1A0&PID_0102]\nFriendlyName = Cam Y\nAudioStreamEngineName = Engine B\n",
     "name \"Cam Y\"\n"
     "  section  none -> [USB\\VID_F1A0&PID_0102]\n"
     "  GetAudioStreamEngineName: no value -> \"Engine B\"\n",
     true},
    // Names are found ignoring the case of ASCII letters: a name in another case is
    // the same name.
    {"ANameInAnotherCase", "[A]\nFriendlyName = Cam X\nAudioStreamEngineName = E\n",
     "[A]\nFriendlyName = cam x\nAudioStreamEngineName = E\n", "", false},
    // Blanks, line ends, comments, the case of a section's name: no answer changes.
    {"OnlyFormattingChanged",
     "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\nLatency = H264_1280x720>60\n",
     "; the dongle\r\n[usb\\vid_f1a0&pid_0101]\r\n\r\n  StreamEngineName=A   \r\n"
     "Latency   =H264_1280x720>60\r\n",
     "", false},
};

class TableComparison : public ::testing::TestWithParam<ComparisonCase> {};

kelo::query::TableBytes Table(const char* name, const std::string& bytes) { return {name, bytes}; }

TEST_P(TableComparison, ReportsWhatAHostWouldSeeChange) {
    const ComparisonCase& testCase = GetParam();
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    std::ostringstream report;
    kelo::query::DiffReport diff(report, "old.ini", "new.ini", kelo::query::Format::Text);
    std::string error;
    ASSERT_TRUE(kelo::query::CompareTables(*store, Table("old.ini", testCase.before),
                                           Table("new.ini", testCase.after), diff, error))
        << error;
    diff.Finish();
    EXPECT_EQ(report.str(), testCase.report);
    EXPECT_EQ(diff.AnswersChanged(), testCase.changed);
}

INSTANTIATE_TEST_SUITE_P(Diff, TableComparison, ::testing::ValuesIn(kComparisonCases), CaseName());

// The store is handed a table it refuses (UTF-16): an error, not the answers of the
// table it had.
TEST(TableComparisonErrors, ATableTheStoreRefusesIsAnError) {
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    const kelo::query::TableBytes refused{"utf16.ini", std::string("\xFF\xFE[\0U\0]\0", 8)};
    kelo::query::TableComparison comparison;
    std::string error;
    EXPECT_FALSE(
        kelo::query::CompareTables(*store, Table("old.ini", "[A]\n"), refused, comparison, error));
    EXPECT_EQ(error, "the store did not take the table utf16.ini");
}

}  // namespace
