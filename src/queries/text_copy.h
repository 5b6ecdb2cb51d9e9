// SPDX-License-Identifier: MIT
#ifndef KELO_QUERIES_TEXT_COPY_H
#define KELO_QUERIES_TEXT_COPY_H

#include <string_view>

namespace kelo {

// Copies `value`'s bytes to the start of `destination`, without a terminating NUL;
// every later byte keeps what it held. An empty value writes nothing and succeeds.
// A value that does not fit in `length` bytes (a negative length, or a null
// destination, included) writes nothing and fails.
bool CopyText(std::string_view value, char* destination, int length);

}  // namespace kelo

#endif  // KELO_QUERIES_TEXT_COPY_H
