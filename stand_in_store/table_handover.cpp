// SPDX-License-Identifier: MIT
// What the stand-in store offers a tool (table_handover.h), exported by name.
#include "stand_in_store/table_handover.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "stand_in_store/table_location.h"
#include "stand_in_store/table_source.h"
#include "stand_in_store/tool_export.h"

namespace {

// The bytes a tool passed, or nothing when they cannot be read.
bool Bytes(const char* bytes, std::size_t size, std::string_view& table) {
    // A null pointer with size 0 passes as an empty table; only null with a non-zero size is
    // refused.
    if (bytes == nullptr && size > 0) return false;
    table = bytes == nullptr ? std::string_view() : std::string_view(bytes, size);
    return true;
}

}  // namespace

extern "C" {

// Returns the path's full length without the NUL, whatever was copied. A null buffer therefore
// asks for the length alone, and a result of `size` or more means the text was cut.
KELO_TOOL_EXPORT std::size_t TabulorStandInTablePath(char* buffer, std::size_t size) {
    const std::string path = kelo::stand_in_store::DeviceTablePath();
    if (buffer != nullptr && size > 0) {
        // Leaves room for the NUL; the test for a non-zero size keeps `size - 1` from wrapping. A
        // 10-byte path in an 8-byte buffer copies 7 bytes and returns 10.
        const std::size_t length = std::min(path.size(), size - 1);
        std::memcpy(buffer, path.data(), length);
        buffer[length] = '\0';
    }
    return path.size();
}

KELO_TOOL_EXPORT bool TabulorStandInUseTable(const char* bytes, std::size_t size) {
    std::string_view table;
    // Unreadable bytes stop here, before the table is touched, so false stands for either refusal.
    // The view refers to the tool's own bytes; no copy is made at this point.
    return Bytes(bytes, size, table) && kelo::stand_in_store::TheTable().Use(table);
}

KELO_TOOL_EXPORT bool TabulorStandInReplaceTable(const char* bytes, std::size_t size) {
    std::string_view table;
    return Bytes(bytes, size, table) && kelo::stand_in_store::TheTable().Replace(table);
}

KELO_TOOL_EXPORT bool TabulorStandInLendTable(const char* bytes, std::size_t size) {
    std::string_view table;
    return Bytes(bytes, size, table) && kelo::stand_in_store::TheTable().Lend(table);
}

}  // extern "C"

// A C export's name carries no parameter types, so a lookup by name cannot notice a changed
// signature. These checks stop the build when an export and its declared function type drift
// apart.
static_assert(
    std::is_same_v<decltype(&TabulorStandInTablePath), kelo::stand_in_store::TablePathFunction>);
static_assert(
    std::is_same_v<decltype(&TabulorStandInUseTable), kelo::stand_in_store::UseTableFunction>);
static_assert(std::is_same_v<decltype(&TabulorStandInReplaceTable),
                             kelo::stand_in_store::ReplaceTableFunction>);
static_assert(
    std::is_same_v<decltype(&TabulorStandInLendTable), kelo::stand_in_store::LendTableFunction>);
