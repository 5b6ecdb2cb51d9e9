// SPDX-License-Identifier: MIT
// The tool's name as every message of its own begins: "kelo-query: cannot read ...".
#ifndef KELO_QUERY_SHARED_TOOL_NAME_H
#define KELO_QUERY_SHARED_TOOL_NAME_H

namespace kelo::query {

inline constexpr const char* kToolPrefix = "kelo-query: ";

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_TOOL_NAME_H
