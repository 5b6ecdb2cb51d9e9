// SPDX-License-Identifier: MIT
// The latency reading against the grammar written out with CUtilited's Split and
// IsResolutionCovered, on random values and requests: the same answer every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "latency/latency_table.h"
#include "latency_by_the_grammar.h"
#include "latency_texts.h"

namespace {

TEST(LatencyReading, AnswersAsTheGrammarWrittenWithSplitAndIsResolutionCovered) {
    LatencyTexts texts(20241224);
    int nonZero = 0;
    for (int round = 0; round < 200'000; ++round) {
        const std::string value = texts.Value();
        const std::string word = texts.FormatWord();
        // Half the requests well formed, so that fields do cover.
        const std::string resolution = round % 2 == 0 ? "1280x720" : texts.Resolution();
        const std::int32_t expected = grammar::Latency(value, word, resolution);
        ASSERT_EQ(kelo::FindLatency(value, word, resolution), expected)
            << "value " << value << ", format " << word << ", resolution " << resolution;
        nonZero += expected != 0 ? 1 : 0;
    }
    // The inputs reach the answers that matter, not only the default.
    EXPECT_GT(nonZero, 10'000);
}

// What a traced reading told: the answer, and the entry and field it last told.
struct Recorded : kelo::LatencyTrace {
    void Entry(std::size_t, std::string_view entry, bool serves) override {
        if (serves) servingEntry = entry;
    }
    void Field(const kelo::ResolutionField& field, bool covers) override {
        lastField = field.text;
        lastCovers = covers;
    }
    void Answered(std::int32_t, std::int32_t told) override { answer = told; }

    std::optional<std::int32_t> answer;
    std::string_view servingEntry;
    std::string_view lastField;
    bool lastCovers = false;
};

// The traced reading is a second instance of the reading: it must answer as the one
// GetDeviceLatency runs, tell an answer exactly when there is one, and name as the
// answering field one of the serving entry's, which covers the request.
TEST(LatencyReading, TracedAnswersAsUntracedAndTellsTheFieldThatAnswered) {
    LatencyTexts texts(20250104);
    for (int round = 0; round < 100'000; ++round) {
        const std::string value = texts.Value();
        const std::string word = texts.FormatWord();
        const std::string resolution = round % 2 == 0 ? "1280x720" : texts.Resolution();
        Recorded recorded;
        const std::int32_t traced = kelo::FindLatency(value, word, resolution, recorded);
        ASSERT_EQ(traced, kelo::FindLatency(value, word, resolution))
            << "value " << value << ", format " << word << ", resolution " << resolution;
        if (!recorded.answer) {
            ASSERT_EQ(traced, 0) << value;
            continue;
        }
        ASSERT_EQ(*recorded.answer, traced) << value;
        ASSERT_TRUE(recorded.lastCovers) << value;
        ASSERT_NE(recorded.lastField.find('>'), std::string_view::npos) << value;
        ASSERT_NE(recorded.servingEntry.find(recorded.lastField), std::string_view::npos) << value;
    }
}

}  // namespace
