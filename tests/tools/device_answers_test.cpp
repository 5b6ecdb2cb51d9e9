// SPDX-License-Identifier: MIT
// The tool's answers, asked of the library over the stand-in store, which reads
// tests/tools/tables/answers.ini: which answers the table left to their default.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>

#include "device_table/device_index.h"
#include "shared/device_answers.h"

namespace {

using kelo::query::Answer;
using kelo::query::Subject;

// Asks the library's exports about devices of this table and checks the values, the default marks,
// which exports were asked and how many answers come back. The fixture loads its own index of the
// table, and SubjectFor looks the device up in it by identifier and, when one is given, by name.
// The asking functions take that Subject, and Find picks one export's answer from their list. The
// path is relative, so the tests need a working directory from which it resolves.
constexpr const char* kTable = "tests/tools/tables/answers.ini";

class DeviceAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(kelo::device_table::LoadDeviceIndex(kTable, index_, error)) << error;
    }

    // The identifier and the name are looked up separately, so device and named can come from
    // different sections. Without a name, named is left as Subject initializes it.
    Subject SubjectFor(const std::string& pnpid, std::optional<std::string> name = {}) const {
        Subject subject;
        subject.pnpid = pnpid;
        subject.name = std::move(name);
        subject.tableKnown = true;
        subject.device = index_.FindByPnpid(pnpid);
        // Reads subject.name, since the parameter has been moved from by now.
        if (subject.name) subject.named = index_.FindByName(*subject.name);
        return subject;
    }

    // Returns the first match: of the answers to several latency questions, only the first is
    // seen. The reference points into answers, so the list must outlive it.
    static const Answer& Find(const std::vector<Answer>& answers, const std::string& exportName) {
        for (const Answer& answer : answers) {
            if (answer.exportName == exportName) return answer;
        }
        // Records the failure without leaving the function, so a reference must still be returned;
        // the list has to hold at least one answer.
        ADD_FAILURE() << exportName << " was not asked";
        return answers.front();
    }

    kelo::device_table::DeviceIndex index_;
};

struct DefaultCase {
    const char* name;
    const char* pnpid;
    const char* deviceName;  // null: no name to ask the by-name exports with
    const char* exportName;
    bool isDefault;
};

// The two Example Stick rows ask about the same subject and expect opposite marks: the by-name
// export is judged by the named device, the by-PnPID one by the identified device. A missing key
// is not always a default either: DeviceType settles the crossbar answer for 0A03, which expects
// false.
const DefaultCase kDefaultCases[] = {
    {"NoCrossbarMissingOnGeneralDevice", "PCI\\VEN_F1A0&DEV_0A01", nullptr, "IsNoCrossbarDevice",
     true},
    {"NoCrossbarGivenOnGeneralDevice", "PCI\\VEN_F1A0&DEV_0A02", nullptr, "IsNoCrossbarDevice",
     false},
    {"DeviceTypeDecidesCrossbarOfUvcDevice", "USB\\VID_F1A0&PID_0A03", nullptr,
     "IsNoCrossbarDevice", false},
    {"NoDeviceTypeDecidesCrossbar", "USB\\VID_F1A0&PID_0A04", nullptr, "IsNoCrossbarDevice", true},
    {"NoDeviceTypeLeavesSupportToDefault", "USB\\VID_F1A0&PID_0A04", nullptr,
     "DetectionCardSupport", true},
    {"DeviceTypeDecidesSupport", "USB\\VID_F1A0&PID_0A03", nullptr, "DetectionCardSupport", false},
    {"ByNameAnswerFromTheNamedDevice", "PCI\\VEN_F1A0&DEV_0A01", "Example Stick",
     "GetAudioStreamEngineName", true},
    {"ByPnpidAnswerFromTheIdentifiedDevice", "PCI\\VEN_F1A0&DEV_0A01", "Example Stick",
     "GetAudioStreamEngineNameByPnpid", false},
    {"FlagMissing", "USB\\VID_F1A0&PID_0A03", nullptr, "IsIgnoreOriginalPts", true},
    {"LatencyMissing", "USB\\VID_F1A0&PID_0A03", nullptr, "GetDeviceLatency", true},
    {"LatencyGiven", "USB\\VID_F1A0&PID_0A04", nullptr, "GetDeviceLatency", false},
};

// Adds only the parameter interface, because DeviceAnswers already derives from Test;
// TestWithParam would bring in a second Test base.
class DefaultMarks : public DeviceAnswers, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultMarks, FollowTheKeyThatDecidedTheAnswer) {
    const DefaultCase& c = GetParam();
    const Subject subject =
        SubjectFor(c.pnpid, c.deviceName ? std::optional<std::string>(c.deviceName) : std::nullopt);
    const auto answers =
        kelo::query::AskEveryExport(subject, kelo::query::StandardLatencyQuestions());
    const Answer& answer = Find(answers, c.exportName);
    // Compares optionals, so an answer without any mark fails even where false is expected.
    EXPECT_EQ(answer.isDefault, std::optional<bool>(c.isDefault));
}

INSTANTIATE_TEST_SUITE_P(DeviceAnswers, DefaultMarks, ::testing::ValuesIn(kDefaultCases),
                         CaseName());

TEST_F(DeviceAnswers, AskTheLibraryThroughItsExports) {
    const auto answers =
        kelo::query::AskEveryExport(SubjectFor("USB\\VID_F1A0&PID_0A04&MI_00\\7&2B&0&0000"), {});
    EXPECT_EQ(Find(answers, "GetStreamEngineName").value,
              kelo::query::AnswerValue(std::string("Example Untyped Engine")));
    const auto latency = kelo::query::AskLatency(SubjectFor("USB\\VID_F1A0&PID_0A04"),
                                                 {"H264", LATENCY_FORMAT_H264, "1280x720"});
    EXPECT_EQ(latency.value, kelo::query::AnswerValue(std::int64_t{400000}));
}

TEST_F(DeviceAnswers, MarkNothingWithoutTheTable) {
    Subject subject;
    subject.pnpid = "PCI\\VEN_F1A0&DEV_0A01";
    // With a name set, the by-name exports are asked too, so the loop also covers their answers.
    subject.name = "Example General Card";
    for (const Answer& answer :
         kelo::query::AskEveryExport(subject, kelo::query::StandardLatencyQuestions())) {
        EXPECT_EQ(answer.isDefault, std::nullopt) << answer.exportName;
    }
}

TEST_F(DeviceAnswers, LeaveTheByNameExportsUnaskedWithoutAName) {
    const auto answers = kelo::query::AskEveryExport(SubjectFor("USB\\VID_F1A0&PID_0A04"), {});
    // An unasked export keeps its entry in the list, with asked false; were it dropped, Find would
    // report a failure here.
    EXPECT_FALSE(Find(answers, "GetAudioStreamEngineName").asked);
    EXPECT_FALSE(Find(answers, "GetAudioStreamEngineFilterName").asked);
    EXPECT_TRUE(Find(answers, "GetAudioStreamEngineNameByPnpid").asked);
}

TEST_F(DeviceAnswers, ShowEveryExportOnceAndLatencyPerQuestion) {
    const auto answers = kelo::query::AskEveryExport(SubjectFor("USB\\VID_F1A0&PID_0A03"),
                                                     kelo::query::StandardLatencyQuestions());
    // 33 exports once each, and GetDeviceLatency for 4 formats at 4 sizes.
    EXPECT_EQ(answers.size(), 33u + 16u);
}

}  // namespace
