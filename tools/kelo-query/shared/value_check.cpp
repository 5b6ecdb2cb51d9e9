// SPDX-License-Identifier: MIT
#include "shared/value_check.h"

#include <string>

#include "shared/latency_check.h"
#include "shared/number_check.h"
#include "text/ascii.h"

namespace kelo::query {
namespace {

using kelo::UpperAscii;

// The whole value has to match, in either case: "yes" and "On" do, "yes, always" does not.
bool LooksLikeYes(std::string_view value) {
    const std::string upper = UpperAscii(value);
    return upper == "1" || upper == "YES" || upper == "ON";
}

void CheckWords(const KnownKey& key, std::string_view value, std::vector<Finding>& findings) {
    const std::string subject = Quoted(key.key) + " value " + Quoted(value);
    const std::string upper = UpperAscii(value);
    for (const Word& word : key.words) {
        const std::string upperWord = UpperAscii(word.word);
        bool passes = false;
        bool passesIgnoringCase = false;
        switch (word.test) {
            case WordTest::Equals:
                passes = value == word.word;
                passesIgnoringCase = upper == upperWord;
                break;
            case WordTest::Contains:
                passes = value.find(word.word) != std::string_view::npos;
                passesIgnoringCase = upper.find(upperWord) != std::string::npos;
                break;
            case WordTest::ContainsUpperCased:
                passes = passesIgnoringCase = upper.find(word.word) != std::string::npos;
                break;
        }
        if (passes) continue;
        if (passesIgnoringCase) {
            const bool equals = word.test == WordTest::Equals;
            // The fix writes the word in its own case where the value holds it.
            std::string fixed(value);
            if (!equals) fixed.replace(upper.find(upperWord), word.word.size(), word.word);
            findings.push_back(
                {Severity::Error,
                 subject + (equals ? " is not " : " does not contain ") + Quoted(word.word) +
                     ": the test is case-sensitive",
                 Suggestion{Suggestion::Part::Value, equals ? std::string(word.word) : fixed}});
        } else if (word.word == "TRUE" && LooksLikeYes(value)) {
            findings.push_back({Severity::Error,
                                subject + " does not contain \"TRUE\"; it reads as no",
                                Suggestion{Suggestion::Part::Value, "TRUE"}});
        }
    }
}

}  // namespace

std::vector<Finding> CheckValue(const KnownKey& key, std::string_view value) {
    std::vector<Finding> findings;
    const std::string subject = Quoted(key.key) + " value";
    switch (key.shape) {
        case Shape::Text:
            break;
        case Shape::Decimal:
        case Shape::Flag:
            // Flags go through the same check as decimal numbers; only hexadecimal keys pass true.
            CheckNumber(subject, value, false, findings);
            break;
        case Shape::Hexadecimal:
            CheckNumber(subject, value, true, findings);
            break;
        case Shape::Milliseconds:
            CheckMilliseconds(subject, value, findings);
            break;
        case Shape::Words:
            CheckWords(key, value, findings);
            break;
        case Shape::LatencyTable:
            CheckLatency(value, findings);
            break;
    }
    return findings;
}

}  // namespace kelo::query
