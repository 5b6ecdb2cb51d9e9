// SPDX-License-Identifier: MIT
// Random "Latency" values and requested resolutions, for the tests that hold the
// latency reading to another account of it: CUtilited's grammar, kelo-query's
// explanations.
#ifndef KELO_TESTS_LATENCY_TEXTS_H
#define KELO_TESTS_LATENCY_TEXTS_H

#include <string>
#include <vector>

#include "random_picks.h"

// Texts made of the grammar's own pieces, so that separators, signs, blanks, long
// numbers and near-misses meet in every order.
class LatencyTexts : RandomPicks {
  public:
    using RandomPicks::RandomPicks;

    // Mostly a table as the grammar writes it, with a fault here and there; else any
    // sequence of the grammar's pieces.
    std::string Value() {
        static const std::vector<std::string> pieces = {
            "H264", "MJPG", "YUY2", "UYUV", "h264", "MJ",   ";",           "_",      "x",   ">",
            "X",    "-",    "+",    " ",    "\t",   "0",    "7",           "33",     "640", "480",
            "720",  "1280", "1080", "1920", "3840", "2160", "99999999999", "214749", "/",   "a"};
        if (Below(4) == 0) return Join(pieces, Below(40));
        std::string value;
        for (std::size_t entry = 0, entries = 1 + Below(4); entry < entries; ++entry) {
            if (entry > 0) value += Below(8) == 0 ? ";;" : ";";
            value += Below(6) == 0 ? FormatWord() + "/" + FormatWord() : FormatWord();
            for (std::size_t field = 0, fields = Below(5); field < fields; ++field) {
                value += "_" + Field();
            }
        }
        return value.substr(0, 255);  // the store writes no more
    }

    // WIDTHxHEIGHT>LATENCY, now and then with a piece missing, doubled or odd.
    std::string Field() {
        static const std::vector<std::string> numbers = {
            "640",  "720", "1280", "1920", "3840", "480",        "1080",
            "2160", "",    " 720", "-5",   "+9",   "99999999999"};
        const auto number = [&] { return numbers[Below(numbers.size())]; };
        std::string field = number();
        field += Below(12) == 0 ? "" : Below(12) == 0 ? "X" : "x";
        field += number();
        if (Below(10) != 0) field += ">" + std::to_string(static_cast<int>(Below(300)) - 20);
        if (Below(10) == 0) field += Below(2) == 0 ? ">7" : "x1";
        if (Below(15) == 0) field.clear();
        return field;
    }

    std::string Resolution() {
        static const std::vector<std::string> pieces = {
            "x",   "X",    " ",    "-",    "+", "0",    "480",        "640",
            "720", "1280", "1080", "1920", ">", "2160", "99999999999"};
        if (Below(2) == 0) {
            const std::string field = Field();
            return field.substr(0, field.find('>'));
        }
        return Join(pieces, Below(6));
    }

    std::string FormatWord() {
        static const std::vector<std::string> words = {"H264", "MJPG", "YUY2", "UYUV"};
        return words[Below(words.size())];
    }

  private:
    std::string Join(const std::vector<std::string>& pieces, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += pieces[Below(pieces.size())];
        return text.substr(0, 255);  // the store writes no more
    }
};

#endif  // KELO_TESTS_LATENCY_TEXTS_H
