// SPDX-License-Identifier: MIT
// list: every section of the table, with its FriendlyName and DeviceType.
#ifndef KELO_QUERY_LIST_COMMAND_H
#define KELO_QUERY_LIST_COMMAND_H

#include <optional>
#include <ostream>
#include <string>

#include "shared/exit_status.h"
#include "shared/output.h"

namespace kelo::query {

// Lists the table's devices.
int RunList(const std::optional<std::string>& table, Format format, std::ostream& out,
            std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_LIST_COMMAND_H
