// SPDX-License-Identifier: MIT
// kelo-query's exit status, the same for every command: scripts rely on it.
#ifndef KELO_QUERY_EXIT_STATUS_H
#define KELO_QUERY_EXIT_STATUS_H

namespace kelo::query {

inline constexpr int kExitSuccess = 0;
// An unknown device, or problems found.
inline constexpr int kExitFound = 1;
// A command that could not run: bad usage, or a table that cannot be read.
inline constexpr int kExitUsage = 2;

}  // namespace kelo::query

#endif  // KELO_QUERY_EXIT_STATUS_H
