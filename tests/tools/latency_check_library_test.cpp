// SPDX-License-Identifier: MIT
// check and the library on "Latency" fields whose "x" stands after their ">": check's
// judgement of each field against GetDeviceLatency's answers, over the fake store. A
// check that calls a field dead which the library applies, or states a reading other
// than the library's, fails here.
#include <gtest/gtest.h>

#include "case_name.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fake_store.h"
#include "shared/device_answers.h"
#include "shared/export_table.h"
#include "shared/latency_check.h"

namespace {

using kelo::query::AnswerValue;
using kelo::query::Finding;

constexpr const char* kDevice = "PCI\\VEN_F1A0&DEV_0A01";

struct Reading {
    std::int64_t width;
    std::int64_t height;
    std::int64_t milliseconds;
};

struct ArrowFirstField {
    const char* name;
    const char* field;    // its "x" after its ">"
    const char* reading;  // as check states it: "WIDTHxHEIGHT>LATENCY"
    const char* rest;     // the fields after it in the entry, or ""
};

const ArrowFirstField kFields[] = {
    {"Plain", "1280>20x720", "1280x720>20", ""},
    {"LargeSize", "3840>90x2160", "3840x2160>90", ""},
    {"BlanksAndSigns", " 640 >+10x 480", "640x480>10", ""},
    {"TextAfterSecondArrow", "1280>20x720>5", "1280x720>20", ""},
    {"SecondArrowBeforeX", "1280>20>5x720", "1280x720>20", ""},
    {"NoWidth", ">30x1920", "0x1920>30", ""},
    {"NoHeight", "1920>30x", "1920x0>30", ""},
    {"NegativeLatency", "1920>-3x1080", "1920x1080>-3", ""},
    {"SaturatedLatency", "1920>300000x1080", "1920x1080>300000", ""},
    // No latency number: it answers 0 and ends the search, so the field after it
    // answers only beyond it.
    {"NoLatencyEndsTheSearch", "1280>x720", "1280x720>0", "_1920x1080>9"},
    // It covers the field after it, which is then never used.
    {"CoversTheNextField", "1920>5x1080", "1920x1080>5", "_1280x720>60"},
    {"CoveredByNoEarlierField", "1920>5x1080", "1920x1080>5", "_3840x2160>60"},
};

std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) text += finding.message + "\n";
    return text;
}

// The reading that check states for `field`: "... has its "x" after its ">" and reads
// as WxH>L: ...".
std::optional<Reading> StatedReading(const std::vector<Finding>& findings,
                                     const std::string& field) {
    static const std::regex kStated("reads as (-?[0-9]+)x(-?[0-9]+)>(-?[0-9]+): ");
    for (const Finding& finding : findings) {
        std::smatch match;
        if (finding.message.find("\"" + field + "\" has its \"x\" after its \">\"") ==
                std::string::npos ||
            !std::regex_search(finding.message, match, kStated)) {
            continue;
        }
        return Reading{std::stoll(match[1]), std::stoll(match[2]), std::stoll(match[3])};
    }
    return std::nullopt;
}

std::int64_t TimesTenThousand(std::int64_t milliseconds) {
    return std::clamp<std::int64_t>(milliseconds * 10000, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

class ArrowFirstFields : public ::testing::TestWithParam<ArrowFirstField> {
  protected:
    void SetUp() override {
        fake_store::Reset();
        fake_store::SetRecording(false);
    }
    void TearDown() override { fake_store::Reset(); }

    // GetDeviceLatency(H264, `resolution`) for a device whose "Latency" is `value`.
    static AnswerValue Latency(const std::string& value, std::int64_t width, std::int64_t height) {
        fake_store::SetValue(kDevice, "Latency", value);
        const kelo::query::LatencyQuestion question{
            "H264", LATENCY_FORMAT_H264, std::to_string(width) + "x" + std::to_string(height)};
        kelo::query::ExportAsker library;
        return library.Ask(kDevice, *kelo::query::FindExport("GetDeviceLatency"), &question);
    }
};

TEST_P(ArrowFirstFields, CheckStatesTheReadingThatTheLibraryApplies) {
    const ArrowFirstField& c = GetParam();
    const std::string value = std::string("H264_") + c.field + c.rest;
    std::vector<Finding> findings;
    kelo::query::CheckLatency(value, findings);
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.message.find("never applies"), std::string::npos) << finding.message;
        EXPECT_EQ(finding.message.find("passed over"), std::string::npos) << finding.message;
    }
    const std::optional<Reading> stated = StatedReading(findings, c.field);
    ASSERT_TRUE(stated) << Describe(findings);
    EXPECT_EQ(std::to_string(stated->width) + "x" + std::to_string(stated->height) + ">" +
                  std::to_string(stated->milliseconds),
              c.reading);

    // At its corner the field answers, with the latency check states; one past it in
    // width or height it does not, and the value answers as the fields after it do.
    const std::string rest = std::string("H264") + c.rest;
    const Reading& r = *stated;
    EXPECT_EQ(Latency(value, r.width, r.height), AnswerValue(TimesTenThousand(r.milliseconds)))
        << Describe(findings);
    EXPECT_EQ(Latency(value, r.width - 1, r.height - 1),
              AnswerValue(TimesTenThousand(r.milliseconds)));
    EXPECT_EQ(Latency(value, r.width + 1, r.height), Latency(rest, r.width + 1, r.height));
    EXPECT_EQ(Latency(value, r.width, r.height + 1), Latency(rest, r.width, r.height + 1));

    // A field after it that check calls never used answers nowhere: at its own corner
    // this one answers.
    static const std::regex kNeverUsed("field \"([0-9]+)x([0-9]+)>[0-9]+\" is never used");
    for (const Finding& finding : findings) {
        std::smatch match;
        if (!std::regex_search(finding.message, match, kNeverUsed)) continue;
        const std::int64_t width = std::stoll(match[1]);
        const std::int64_t height = std::stoll(match[2]);
        EXPECT_EQ(Latency(value, width, height), AnswerValue(TimesTenThousand(r.milliseconds)))
            << finding.message;
        EXPECT_NE(Latency(rest, width, height), Latency(value, width, height)) << finding.message;
    }
}

INSTANTIATE_TEST_SUITE_P(LatencyCheckAndLibrary, ArrowFirstFields, ::testing::ValuesIn(kFields),
                         CaseName());

}  // namespace
