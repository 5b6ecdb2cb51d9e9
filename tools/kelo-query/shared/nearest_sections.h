// SPDX-License-Identifier: MIT
// What to suggest when no section of a device table matches an identifier.
#ifndef KELO_QUERY_NEAREST_SECTIONS_H
#define KELO_QUERY_NEAREST_SECTIONS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "device_table/device_table.h"

namespace kelo::query {

// The names of the sections nearest to `pnpid`, at most `limit` of them: first those
// that begin with it (an identifier cut short), in table order; then those within a
// few edits of as much of it as a section would match, nearest first. Case, and the
// interface-path form, do not count as differences. No name longer than
// kLongestSuggested is suggested, and an identifier longer than that gets no suggestion:
// no device is named so, and a near miss of it would mislead.
inline constexpr std::size_t kLongestSuggested = 256;

std::vector<std::string> NearestSections(const kelo::device_table::DeviceTable& table,
                                         std::string_view pnpid, std::size_t limit = 3);

}  // namespace kelo::query

#endif  // KELO_QUERY_NEAREST_SECTIONS_H
