// SPDX-License-Identifier: MIT
// `kelo-query check`: what is wrong with a device table, line by line.
#ifndef KELO_QUERY_TABLE_CHECK_H
#define KELO_QUERY_TABLE_CHECK_H

#include <functional>
#include <string_view>
#include <vector>

#include "shared/finding.h"

namespace kelo::query {

// Tells each problem of the table `text` to `report` as it is found, in line order.
// Errors are what the library will not see as written (lines the reader skips,
// sections and keys it never reaches, values it cuts or reads otherwise); warnings are
// what is likely meant otherwise. Beside the text, the check holds one section's keys,
// and the names of the devices so far.
void CheckDeviceTable(std::string_view text, const std::function<void(Problem&&)>& report);

// Every problem of the table `text`, ordered by line.
std::vector<Problem> CheckDeviceTable(std::string_view text);

}  // namespace kelo::query

#endif  // KELO_QUERY_TABLE_CHECK_H
