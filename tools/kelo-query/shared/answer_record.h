// SPDX-License-Identifier: MIT
// Answers' values kept one after another in one string, a few bytes each: a tag, then
// a text's length and bytes or a number's value, so that a table's worth of answers
// costs one block and about the bytes of the texts it holds.
#ifndef KELO_QUERY_ANSWER_RECORD_H
#define KELO_QUERY_ANSWER_RECORD_H

#include <cstddef>
#include <string>
#include <string_view>

#include "shared/device_answers.h"

namespace kelo::query {

// Appends `value` to `record`. Two values are equal when their bytes are.
void AppendValue(const AnswerValue& value, std::string& record);

// The bytes of the value that `record` starts with, taken off it.
std::string_view TakeValueBytes(std::string_view& record);

// The value of the bytes that AppendValue appended.
AnswerValue ValueOf(std::string_view bytes);

}  // namespace kelo::query

#endif  // KELO_QUERY_ANSWER_RECORD_H
