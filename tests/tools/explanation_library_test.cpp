// SPDX-License-Identifier: MIT
// explain and the library asked the same questions over the fake store: for every
// export and many values of its keys, and for GetDeviceLatency over many "Latency"
// values and requests, the answer explain's rule states is the answer the library
// gives. An explanation that decides by a rule of its own, and drifts from the
// library's, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_store.h"
#include "latency_texts.h"
#include "shared/device_answers.h"
#include "shared/explanation.h"
#include "shared/export_table.h"

namespace {

using kelo::query::AnswerValue;
using kelo::query::Explanation;
using kelo::query::ExportRow;
using kelo::query::Shape;

constexpr const char* kDevice = "PCI\\VEN_F1A0&DEV_0A01";
constexpr const char* kName = "Example Capture Card";

std::vector<std::string> Pieces(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        pieces.push_back(text.substr(at, next - at));
        if (next == std::string::npos) return pieces;
        at = next + separator.size();
    }
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The number a rule names after `lead`, as it prints it.
std::int64_t NumberAfter(const std::string& rule, std::string_view lead, int base = 10) {
    const std::size_t at = rule.find(lead);
    EXPECT_NE(at, std::string::npos) << rule;
    return std::stoll(rule.substr(at + lead.size()), nullptr, base);
}

// Milliseconds "times 10000", as a 32-bit answer holds them.
std::int64_t TimesTenThousand(std::int64_t milliseconds) {
    return std::clamp<std::int64_t>(milliseconds * 10000, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

// Which of a words rule's words it found: its tests are told in order up to the first
// found, each "...: yes" or "...: no".
std::optional<std::size_t> WordFound(const std::string& rule) {
    const std::vector<std::string> tests = Pieces(rule, "; ");
    if (!EndsWith(tests.back(), ": yes")) return std::nullopt;
    return tests.size() - 1;
}

// The answer `explanation` states for `row`, read from its rule, or none where the rule
// only names the export's default.
std::optional<AnswerValue> StatedAnswer(const ExportRow& row, const Explanation& explanation) {
    const std::vector<std::string> rules = Pieces(explanation.rule, "; then ");
    EXPECT_EQ(rules.size(), row.keys.size()) << explanation.rule;
    const std::string& rule = rules.front();
    const bool found = rule != "not found: the export's default";
    const auto& value = explanation.keys.front().value;
    switch (row.keys.front().shape) {
        case Shape::Text:
            if (!found) return AnswerValue(kelo::query::NoValue{});
            EXPECT_EQ(rule, "copied as it is");
            return AnswerValue(*value);
        case Shape::Decimal:
            if (!found) return AnswerValue(kelo::query::NoValue{});
            if (EndsWith(rule, "no digits, so 0")) return AnswerValue(std::int64_t{0});
            // Written through an unsigned 32-bit out-parameter.
            return AnswerValue(
                std::int64_t{static_cast<std::uint32_t>(NumberAfter(rule, "decimal reading: "))});
        case Shape::Hexadecimal:
            if (!found || EndsWith(rule, "no digits, so 0"))
                return AnswerValue(kelo::query::Hexadecimal{0});
            return AnswerValue(kelo::query::Hexadecimal{
                static_cast<std::uint32_t>(NumberAfter(rule, "hexadecimal reading: 0x", 16))});
        case Shape::Milliseconds:
            if (!found || EndsWith(rule, "no digits, so 0 ms, times 10000"))
                return AnswerValue(std::int64_t{0});
            return AnswerValue(TimesTenThousand(NumberAfter(rule, "decimal reading: ")));
        case Shape::Flag:
            if (!found) return std::nullopt;
            EXPECT_TRUE(EndsWith(rule, "; not 0: yes") || EndsWith(rule, "; 0: no")) << rule;
            return AnswerValue(std::in_place_type<bool>, EndsWith(rule, "; not 0: yes"));
        case Shape::Words:
            break;
        case Shape::LatencyTable:
            if (!found || EndsWith(rule, ", so 0")) return AnswerValue(std::int64_t{0});
            // "... is the first to cover "RESOLUTION": N ms, times 10000"
            return AnswerValue(TimesTenThousand(std::stoll(rule.substr(rule.rfind("\": ") + 3))));
    }
    // A word, or only whether the key is there.
    const std::optional<std::size_t> word = found ? WordFound(rule) : std::nullopt;
    if (row.name == "GetDeviceApiType") {
        // The plain API type 1 unless a word is found: 2, 3, 4 in the words' order.
        return AnswerValue(std::int64_t{word ? static_cast<std::int64_t>(*word) + 2 : 1});
    }
    if (row.name == "KELO_AutoDetection") return AnswerValue(std::int64_t{word ? 1 : 0});
    if (row.name == "IsNoCrossbarDevice") {
        // No crossbar unless the device is "General", and then only when NoCrossbar says so.
        if (rules.back() == "NoCrossbar is not asked") {
            EXPECT_FALSE(word) << explanation.rule;
            return AnswerValue(std::in_place_type<bool>, true);
        }
        EXPECT_TRUE(word) << explanation.rule;
        const bool noCrossbar =
            rules.back() != "not found: the export's default" && WordFound(rules.back());
        return AnswerValue(std::in_place_type<bool>, noCrossbar);
    }
    return AnswerValue(std::in_place_type<bool>, word.has_value());
}

// The answers explain gives, each beside the library's own answer to the same question.
void ExpectStatedAnswersAreTheLibrarys(const std::vector<kelo::query::LatencyQuestion>& latency,
                                       const std::string& context) {
    kelo::query::Subject subject;
    subject.pnpid = kDevice;
    subject.name = kName;
    kelo::query::ExportAsker library;
    for (const Explanation& explanation : kelo::query::Explain(subject, nullptr, latency)) {
        const ExportRow& row = *kelo::query::FindExport(explanation.answer.exportName);
        const bool byName = row.lookup == kelo::query::Lookup::ByName;
        const auto* question = explanation.answer.latency ? &*explanation.answer.latency : nullptr;
        const AnswerValue answer = library.Ask(byName ? kName : kDevice, row, question);
        EXPECT_EQ(explanation.answer.value, answer) << row.name << ", " << context;
        const std::optional<AnswerValue> stated = StatedAnswer(row, explanation);
        if (stated) {
            EXPECT_EQ(*stated, answer)
                << row.name << " rule \"" << explanation.rule << "\", " << context;
        }
    }
}

void SetKey(const ExportRow& row, std::string_view key, const std::string& value) {
    const bool byName = row.lookup == kelo::query::Lookup::ByName;
    fake_store::SetValue(byName ? fake_store::Operation::ByName : fake_store::Operation::ByPnpid,
                         byName ? kName : kDevice, std::string(key), value);
}

class ExplainAndLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_store::Reset();
        fake_store::SetRecording(false);
    }
    void TearDown() override { fake_store::Reset(); }
};

// Values that reach each reading's and each test's edges: signs, blanks, digits followed
// by text, saturation, case, words inside words, bytes above 0x7F, the longest values
// the buffer takes and one it cuts.
const std::vector<std::string>& KeyValues() {
    static const std::vector<std::string> values = {
        "",
        "0",
        "1",
        "12 bits",
        " \t-3",
        "+7",
        "-",
        "abc",
        "99999999999",
        "-99999999999",
        "214749",
        "0x1F",
        "0XfF",
        "-0x10",
        "FFFFFFFFF",
        "zz",
        "TRUE",
        "true",
        "untrue",
        "xTRUEx",
        "\xE9true",
        "UVC",
        "uvc",
        "UVC ",
        "General",
        "General Capture",
        "general",
        "SWEncodeGraph",
        "SWEncodeGraph2",
        "AudioStreamEngine",
        "HWENCODEDEVICEAPI",
        "QT430DEVICEAPI RB280DEVICEAPI",
        "RB280DEVICEAPI",
        "rb280deviceapi",
        std::string(254, '7') + "x",
        std::string(255, 'T'),
        std::string(250, ' ') + "TRUE",
        std::string(300, '1'),
    };
    return values;
}

TEST_F(ExplainAndLibrary, StateTheSameAnswerForEveryExportAndValue) {
    for (const std::string& value : KeyValues()) {
        for (const ExportRow& row : kelo::query::Exports()) {
            for (const kelo::query::KeyRead& key : row.keys) SetKey(row, key.key, value);
        }
        ExpectStatedAnswersAreTheLibrarys({}, "value \"" + value + "\"");
    }
}

// IsNoCrossbarDevice's second key is read only for a "General" device: every pairing.
TEST_F(ExplainAndLibrary, StateTheSameAnswerForEachPairOfCrossbarKeys) {
    const ExportRow& row = *kelo::query::FindExport("IsNoCrossbarDevice");
    const std::vector<std::optional<std::string>> values = {
        std::nullopt, "", "General", "general", "A General one", "TRUE", "true", "xTRUE"};
    for (const auto& deviceType : values) {
        for (const auto& noCrossbar : values) {
            fake_store::Reset();
            fake_store::SetRecording(false);
            if (deviceType) SetKey(row, "DeviceType", *deviceType);
            if (noCrossbar) SetKey(row, "NoCrossbar", *noCrossbar);
            ExpectStatedAnswersAreTheLibrarys({}, "DeviceType " + deviceType.value_or("(none)") +
                                                      ", NoCrossbar " +
                                                      noCrossbar.value_or("(none)"));
        }
    }
}

// Every format, those without a word among them, at sizes that meet the fields' edges
// and at requests no field can cover.
std::vector<kelo::query::LatencyQuestion> LatencyQuestions(const std::vector<std::string>& sizes) {
    std::vector<kelo::query::LatencyQuestion> questions;
    for (const int format : {1, 2, 4, 6, 0, 3, 5, 7, -1}) {
        for (const std::string& size : sizes) {
            questions.push_back(
                {std::to_string(format), static_cast<LATENCY_FORMAT>(format), size});
        }
    }
    return questions;
}

const std::vector<std::string> kSizes = {"640x480",   "1280x720", "1920x1080",    "3840x2160",
                                         "1920x1081", "1281x720", "0x0",          "-1x-1",
                                         " 1280x720", "1280X720", "1280x720x1",   "x",
                                         "",          "1280",     "99999999999x1"};

// The shapes a table gets wrong, each beside the one it was meant to be.
const std::vector<std::string> kLatencyEdges = {
    "H264_1280x720>60_1920x1080>80;MJPG_1920x1080>33;YUY2_640x480>20_1920x1080>40",
    "1920x1080>30_H264",                     // fields swapped: no format field
    "H264_>30x1920",                         // the field's parts swapped
    "H264_1080x1920>30",                     // height and width swapped
    "H264_1920x1080>",                       // an empty latency number
    "H264_1920x1080>_3840x2160>90",          // ... which ends the search
    "H264_x>5",                              // empty width and height
    "H264_1920x>5_x1080>6",                  // one of them empty
    "H264_1920x1080x2>5_3840x2160>9",        // two "x"
    "H264_1920x1080>0x10",                   // a second "x" after the ">"
    "H264_1920>5x1080",                      // the "x" after the ">"
    "H264_1920x1080_3840x2160>90",           // a covering field without ">"
    "H264_1920x1080>50>7",                   // a second ">"
    "MJPG/H264_1920x1080>12",                // a format field with two words
    "MJPG H264 YUY2_1920x1080>12;UYUV_x>1",  // ... and three
    "h264_1920x1080>50;H264_1920x1080>51",   // case
    "H264_640x480>10;H264_1920x1080>30",     // the same format twice
    ";;H264_1920x1080>30;",                  // empty entries
    "H264__1920x1080>30__",                  // empty fields
    "H264",                                  // no resolution field
    "H264_1920x1080>-3",                     // negative
    "H264_1920x1080>214749",                 // saturated
    "H264_1920x1080>-99999999999",           // saturated below
    "H264_1920x1080> +7",                    // blank and sign
    "_1920x1080>30",                         // an empty format field
    "H264_1920x1080>30;MJPG",                // a trailing entry with no field
};

// Values whose fields straddle the 255th byte, the last the store writes before its
// NUL: the library reads the field as the buffer cuts it (a "1920x1080>3" of
// "1920x1080>33", a "1920x10" that covers less).
std::vector<std::string> LongValues() {
    std::vector<std::string> values;
    for (std::size_t empty = 226; empty < 256; empty += 2)
        values.push_back("H264" + std::string(empty, '_') + "1920x1080>33_3840x2160>99");
    return values;
}

TEST_F(ExplainAndLibrary, StateTheSameLatencyForEdgeShapesAndLongValues) {
    std::vector<std::string> values = kLatencyEdges;
    for (const std::string& value : LongValues()) values.push_back(value);
    const std::vector<kelo::query::LatencyQuestion> questions = LatencyQuestions(kSizes);
    for (const std::string& value : values) {
        fake_store::SetValue(kDevice, "Latency", value);
        ExpectStatedAnswersAreTheLibrarys(questions, "Latency \"" + value + "\"");
    }
}

TEST_F(ExplainAndLibrary, StateTheSameLatencyForRandomValues) {
    LatencyTexts texts(20250104);
    for (int round = 0; round < 400; ++round) {
        fake_store::SetValue(kDevice, "Latency", texts.Value());
        std::vector<std::string> sizes = {"1280x720", "1920x1080"};
        for (int size = 0; size < 4; ++size) sizes.push_back(texts.Resolution());
        ExpectStatedAnswersAreTheLibrarys(LatencyQuestions(sizes),
                                          "round " + std::to_string(round));
    }
}

}  // namespace
