// SPDX-License-Identifier: MIT
// The checks of a number written in a table, as the library reads it.
#ifndef KELO_QUERY_NUMBER_CHECK_H
#define KELO_QUERY_NUMBER_CHECK_H

#include <string_view>
#include <vector>

#include "shared/finding.h"

namespace kelo::query {

// The findings of a number written as `text`, named `subject` in the messages: no
// digits at all (an error: it reads as 0), text after the digits, or a magnitude
// beyond 32 bits (warnings).
void CheckNumber(std::string_view subject, std::string_view text, bool hexadecimal,
                 std::vector<Finding>& findings);

// The same for a number of milliseconds, which is answered times 10000: a magnitude
// whose product leaves 32 bits is a warning too.
void CheckMilliseconds(std::string_view subject, std::string_view text,
                       std::vector<Finding>& findings);

// Whether `text` reads as a decimal number with at least one digit.
bool HasDecimalDigits(std::string_view text);

}  // namespace kelo::query

#endif  // KELO_QUERY_NUMBER_CHECK_H
