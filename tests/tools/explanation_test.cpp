// SPDX-License-Identifier: MIT
// The explanations behind the tool's answers, over the stand-in store reading
// tests/tools/tables/explain.ini: for one export of each family, the key asked and by
// which lookup, the raw value the store returned, the line that holds it, and the rule.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>
#include <utility>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "shared/explanation.h"
#include "shared/finding.h"
#include "shared/table_file.h"

namespace {

using kelo::query::Explanation;
using kelo::query::KeyLookup;
using kelo::query::Lookup;

// Runs kelo::query::Explain on one subject per row and checks a single explanation's key lookup,
// rule text and milliseconds against literals. The suite reads the table once and shares its
// parsed form and an index among the cases; SubjectFor and Questions turn a row into the arguments
// of Explain. Two plain tests outside the fixture cover a subject without a name or table, and the
// quoting of raw values. The path is relative, so the tests need a working directory from which it
// resolves.
constexpr const char* kTable = "tests/tools/tables/explain.ini";
constexpr const char* kExplained = "USB\\VID_F1A0&PID_0E01&MI_00\\7&1&0&0000";

struct ExplainCase {
    const char* name;
    const char* pnpid;       // null: asked by name only
    const char* deviceName;  // null: no name
    const char* exportName;
    const char* latency;  // "FORMAT RES" for GetDeviceLatency
    // Which of the export's lookups the row checks, counted from 0: NoCrossbar is 1 because
    // IsNoCrossbarDevice reads DeviceType first.
    std::size_t keyIndex;
    const char* key;
    Lookup lookup;
    bool asked;
    const char* value;  // null: not found
    int line;           // 0: not in the table
    const char* rule;
    // Set where the answer is a time. A latency of 0 for want of a matching entry is still 0.0,
    // not nullopt.
    std::optional<double> milliseconds;
};

// The line numbers are positions in explain.ini, so adding or removing a line above a value there
// shifts them. In the H264 latency row 640x480 is too small for 1280x720, so the next field,
// 1920x1080>30, gives 30 ms; 3840x2160 exceeds the only MJPG field and gives 0.
const ExplainCase kCases[] = {
    {"TextCopied", kExplained, nullptr, "GetStreamEngineName", nullptr, 0, "StreamEngineName",
     Lookup::ByPnpid, true, "Example Engine", 5, "copied as it is", std::nullopt},
    {"MissingKey", kExplained, nullptr, "GetStreamEngineFilterName", nullptr, 0,
     "StreamEngineFilterName", Lookup::ByPnpid, true, nullptr, 0, "not found: the export's default",
     std::nullopt},
    {"DecimalWithText", kExplained, nullptr, "GetColorPattern", nullptr, 0, "ColorFormulaPattern",
     Lookup::ByPnpid, true, "12 bits", 6, "decimal reading: 12, the rest \" bits\" ignored",
     std::nullopt},
    {"Hexadecimal", kExplained, nullptr, "GetDefaultVideoFormat", nullptr, 0, "SupportVideoFormat",
     Lookup::ByPnpid, true, "0x1F", 7, "hexadecimal reading: 0x1F", std::nullopt},
    {"PtsCorrectionInMilliseconds", kExplained, nullptr, "GetDevicePtsCorrection", nullptr, 0,
     "DevicePtsCorrection", Lookup::ByPnpid, true, "-3", 8, "decimal reading: -3 ms, times 10000",
     -3.0},
    {"FlagWrittenAsAWord", kExplained, nullptr, "IsIgnoreOriginalPts", nullptr, 0,
     "IgnoreOriginalPts", Lookup::ByPnpid, true, "TRUE", 9,
     "decimal reading: no digits, so 0; 0: no", std::nullopt},
    {"CaseSensitiveSecondLookup", kExplained, nullptr, "IsNoCrossbarDevice", nullptr, 1,
     "NoCrossbar", Lookup::ByPnpid, true, "true", 11,
     "contains \"General\": yes; then contains \"TRUE\": no", std::nullopt},
    {"SecondLookupNotMade", "USB\\VID_F1A0&PID_0E02", nullptr, "IsNoCrossbarDevice", nullptr, 1,
     "NoCrossbar", Lookup::ByPnpid, false, nullptr, 0,
     "not found: the export's default; then NoCrossbar is not asked", std::nullopt},
    {"UpperCasedWord", kExplained, nullptr, "IsKeloWebcamDevice", nullptr, 0, "IsWebCam",
     Lookup::ByPnpid, true, "untrue", 12, "upper-cased, contains \"TRUE\": yes", std::nullopt},
    {"FirstWordFoundDecides", kExplained, nullptr, "GetDeviceApiType", nullptr, 0, "DeviceApiType",
     Lookup::ByPnpid, true, "QT430DEVICEAPI RB280DEVICEAPI", 13,
     "contains \"HWENCODEDEVICEAPI\": no; contains \"QT430DEVICEAPI\": yes", std::nullopt},
    {"PresenceOnly", kExplained, nullptr, "DetectionCardSupport", nullptr, 0, "DeviceType",
     Lookup::ByPnpid, true, "General Capture", 10, "present: yes", std::nullopt},
    {"LatencyEntryThatMatched", kExplained, nullptr, "GetDeviceLatency", "H264 1280x720", 0,
     "Latency", Lookup::ByPnpid, true, "H264_640x480>10_1920x1080>30;MJPG_1920x1080>12", 14,
     "entry 1 \"H264_640x480>10_1920x1080>30\" serves H264; its field \"1920x1080>30\" is the "
     "first to cover \"1280x720\": 30 ms, times 10000",
     30.0},
    {"LatencyFormatWithoutEntry", kExplained, nullptr, "GetDeviceLatency", "UYUV 640x480", 0,
     "Latency", Lookup::ByPnpid, true, "H264_640x480>10_1920x1080>30;MJPG_1920x1080>12", 14,
     "no entry serves UYUV, so 0", 0.0},
    {"LatencyWithoutCoveringField", kExplained, nullptr, "GetDeviceLatency", "MJPG 3840x2160", 0,
     "Latency", Lookup::ByPnpid, true, "H264_640x480>10_1920x1080>30;MJPG_1920x1080>12", 14,
     "no field for MJPG covers \"3840x2160\" with a latency, so 0", 0.0},
    {"ValueHeldOnlyByName", nullptr, "example audio only", "GetAudioStreamEngineName", nullptr, 0,
     "AudioStreamEngineName", Lookup::ByName, true, "Example Named Engine", 19, "copied as it is",
     std::nullopt},
};

class Explain : public ::testing::TestWithParam<ExplainCase> {
  protected:
    // Runs once, before the first case. The table is parsed before bytes is moved into the index,
    // since a moved-from string no longer has dependable contents.
    static void SetUpTestSuite() {
        std::string error;
        std::string bytes;
        ASSERT_TRUE(kelo::query::ReadTableText(kTable, bytes, error)) << error;
        table_ = kelo::device_table::ParseDeviceTable(bytes);
        index_ = kelo::device_table::DeviceIndex(std::move(bytes));
    }

    // A null pnpid or deviceName leaves both of its fields at their defaults, so a row can ask by
    // id alone or by name alone.
    static kelo::query::Subject SubjectFor(const ExplainCase& c) {
        kelo::query::Subject subject;
        subject.tableKnown = true;
        if (c.pnpid != nullptr) {
            subject.pnpid = c.pnpid;
            subject.device = index_.FindByPnpid(c.pnpid);
        }
        if (c.deviceName != nullptr) {
            subject.name = c.deviceName;
            subject.named = index_.FindByName(c.deviceName);
        }
        return subject;
    }

    // Splits "H264 1280x720" at the first space into the word H264 and the size 1280x720, and
    // takes the format value from LatencyFormats(). A word not listed there gives no question, the
    // same as a null latency.
    static std::vector<kelo::query::LatencyQuestion> Questions(const ExplainCase& c) {
        if (c.latency == nullptr) return {};
        const std::string text = c.latency;
        const std::string format = text.substr(0, text.find(' '));
        for (const kelo::query::LatencyFormat& known : kelo::query::LatencyFormats()) {
            if (known.word == format)
                return {{format, known.format, text.substr(text.find(' ') + 1)}};
        }
        return {};
    }

    static kelo::device_table::DeviceTable table_;
    static kelo::device_table::DeviceIndex index_;
};

kelo::device_table::DeviceTable Explain::table_;
kelo::device_table::DeviceIndex Explain::index_;

TEST_P(Explain, NamesTheKeyTheValueItsLineAndTheRule) {
    const ExplainCase& c = GetParam();
    const std::vector<Explanation> explanations =
        kelo::query::Explain(SubjectFor(c), &table_, Questions(c));
    const Explanation* explained = nullptr;
    for (const Explanation& explanation : explanations) {
        // The loop does not stop at a match, so the last explanation of an export counts;
        // Questions asks at most one latency question.
        if (explanation.answer.exportName == c.exportName) explained = &explanation;
    }
    ASSERT_NE(explained, nullptr) << c.exportName << " is not explained";
    // Ends the test here if the lookup is absent, before the index below runs past the end of
    // keys.
    ASSERT_GT(explained->keys.size(), c.keyIndex);
    const KeyLookup& key = explained->keys[c.keyIndex];
    EXPECT_EQ(key.key, c.key);
    EXPECT_EQ(key.lookup, c.lookup);
    EXPECT_EQ(key.asked, c.asked);
    // Null is turned into nullopt by hand, because building a std::string from a null pointer is
    // undefined.
    EXPECT_EQ(key.value, c.value ? std::optional<std::string>(c.value) : std::nullopt);
    EXPECT_EQ(key.line, c.line);
    // The rule speaks for the whole export, not only the key at keyIndex: a row for NoCrossbar
    // also has to state the DeviceType part before "; then".
    EXPECT_EQ(explained->rule, c.rule);
    EXPECT_EQ(explained->milliseconds, c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(OneExportPerFamily, Explain, ::testing::ValuesIn(kCases), CaseName());

TEST(ExplainSubject, WithoutANameLeavesTheByNameExportsOut) {
    kelo::query::Subject subject;
    subject.pnpid = kExplained;
    for (const Explanation& explanation : kelo::query::Explain(subject, nullptr, {})) {
        for (const KeyLookup& key : explanation.keys) {
            EXPECT_EQ(key.lookup, Lookup::ByPnpid) << explanation.answer.exportName;
            // Without the table, the store still answers; no line is known.
            EXPECT_EQ(key.line, 0);
        }
    }
}

// A raw value is shown as every other table text the tool prints.
TEST(ExplainedValue, IsQuotedWithControlBytesAndStrayBytesEscaped) {
    // Tab, escape, bell and the byte 0xE9 each become \x and two lower-case hex digits, so tab, 9,
    // prints as \x09; printable characters stay as they are.
    EXPECT_EQ(kelo::query::Quoted("Tab\tand \x1b]0;t\a \xE9"),
              "\"Tab\\x09and \\x1b]0;t\\x07 \\xe9\"");
}

}  // namespace
