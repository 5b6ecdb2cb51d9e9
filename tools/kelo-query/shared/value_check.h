// SPDX-License-Identifier: MIT
// The checks of one stored value against the shape its key expects.
#ifndef KELO_QUERY_VALUE_CHECK_H
#define KELO_QUERY_VALUE_CHECK_H

#include <string_view>
#include <vector>

#include "shared/export_table.h"
#include "shared/finding.h"

namespace kelo::query {

// What is wrong with `value`, as the library reads it, for `key`. `value` is what the
// store hands on: at most 255 bytes.
std::vector<Finding> CheckValue(const KnownKey& key, std::string_view value);

}  // namespace kelo::query

#endif  // KELO_QUERY_VALUE_CHECK_H
