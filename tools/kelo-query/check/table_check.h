// SPDX-License-Identifier: MIT
// `kelo-query check`: what is wrong with a device table, line by line.
#ifndef KELO_QUERY_TABLE_CHECK_H
#define KELO_QUERY_TABLE_CHECK_H

#include <vector>

#include "device_table/device_table.h"
#include "shared/finding.h"

namespace kelo_query {

// Every problem of `table`, ordered by line. Errors are what the library will not
// see as written (lines the reader skips, sections and keys it never reaches, values
// it cuts or reads otherwise); warnings are what is likely meant otherwise.
std::vector<Problem> CheckDeviceTable(const device_table::DeviceTable& table);

}  // namespace kelo_query

#endif  // KELO_QUERY_TABLE_CHECK_H
