// SPDX-License-Identifier: MIT
// diff's comparison: what a host would see change between two small tables, asked
// through the library with the stand-in store handed one table, then the other. Each
// case is an OLD/NEW pair and the report diff prints for it.
#include <gtest/gtest.h>

#include "case_name.h"

#include <sstream>
#include <string>

#include "table/diff_report.h"
#include "table/table_comparison.h"

namespace {

struct ComparisonCase {
    const char* name;
    const char* before;
    const char* after;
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
    // Compared as the entries list them: each listed size of each format, once.
    {"LatencyEntryChanged",
     "[PCI\\VEN_F1A0&DEV_0C01]\nLatency = H264_1280x720>60_1920x1080>80;MJPG/YUY2_640x480>33\n",
     "[PCI\\VEN_F1A0&DEV_0C01]\nLatency = H264_1280x720>60_1920x1080>90;MJPG/YUY2_640x480>33\n",
     "PCI\\VEN_F1A0&DEV_0C01\n"
     "  section  [PCI\\VEN_F1A0&DEV_0C01]\n"
     "  GetDeviceLatency(H264, 1920x1080): 800000 -> 900000\n",
     true},
    // A host that knows the device by its old name no longer finds it by name.
    {"FriendlyNameChanged",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Stick\nAudioStreamEngineName = Engine\n",
     "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Stick 2\nAudioStreamEngineName = Engine\n",
     "USB\\VID_F1A0&PID_0101\n"
     "  section  [USB\\VID_F1A0&PID_0101]\n"
     "  name     \"Stick\", for the by-name exports\n"
     "  GetAudioStreamEngineName: \"Engine\" -> no value\n",
     true},
    // Blanks, line ends, comments, the case of a section's name: no answer changes.
    {"OnlyFormattingChanged",
     "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = A\nLatency = H264_1280x720>60\n",
     "; the dongle\r\n[usb\\vid_f1a0&pid_0101]\r\n\r\n  StreamEngineName=A   \r\n"
     "Latency   =H264_1280x720>60\r\n",
     "", false},
};

class TableComparison : public ::testing::TestWithParam<ComparisonCase> {};

kelo_query::TableText Table(const char* name, const char* bytes) {
    return kelo_query::TableFromBytes(name, std::string(bytes));
}

TEST_P(TableComparison, ReportsWhatAHostWouldSeeChange) {
    const ComparisonCase& testCase = GetParam();
    const auto store = kelo_query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    std::ostringstream report;
    kelo_query::DiffReport diff(report, "old.ini", "new.ini", kelo_query::Format::Text);
    std::string error;
    ASSERT_TRUE(kelo_query::CompareTables(*store, Table("old.ini", testCase.before),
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
    const auto store = kelo_query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    const kelo_query::TableText refused =
        kelo_query::TableFromBytes("utf16.ini", std::string("\xFF\xFE[\0U\0]\0", 8));
    kelo_query::TableComparison comparison;
    std::string error;
    EXPECT_FALSE(
        kelo_query::CompareTables(*store, Table("old.ini", "[A]\n"), refused, comparison, error));
    EXPECT_EQ(error, "the store did not take the table utf16.ini");
}

}  // namespace
