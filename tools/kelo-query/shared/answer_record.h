// SPDX-License-Identifier: MIT
// Answers' values kept one after another in one string, a few bytes each: a tag, then
// a text's length and bytes or a number's value, so that a table's worth of answers
// costs one block and about the bytes of the texts it holds.
#ifndef KELO_QUERY_ANSWER_RECORD_H
#define KELO_QUERY_ANSWER_RECORD_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/device_answers.h"

namespace kelo::query {

// Appends `value` to `record`. Two values are equal when their bytes are.
void AppendValue(const AnswerValue& value, std::string& record);

// The bytes of the value that `record` starts with, taken off it.
std::string_view TakeValueBytes(std::string_view& record);

// The value of the bytes that AppendValue appended.
AnswerValue ValueOf(std::string_view bytes);

// Values' bytes (AppendValue's) kept one after another, in pieces of about a megabyte
// that each hold whole values: so the record grows by a piece at a time, never copying
// what it holds into a block twice the size.
class AnswerRecord {
  public:
    void Append(std::string_view value);

    // The values, from the first, one at a time; reads the record as it is then.
    class Reading {
      public:
        explicit Reading(const AnswerRecord& record) : record_(record) {}
        // The next value's bytes; empty past the last.
        std::string_view Next();

      private:
        const AnswerRecord& record_;
        std::size_t piece_ = 0;
        std::string_view rest_;
    };

  private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::vector<std::string> pieces_;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_ANSWER_RECORD_H
