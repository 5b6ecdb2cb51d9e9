// SPDX-License-Identifier: MIT
#include "stand_in_store/table_source.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "device_table/table_bytes.h"
#include "stand_in_store/table_handover.h"
#include "stand_in_store/table_location.h"
#include "stand_in_store/tool_export.h"

namespace stand_in_store {
namespace {

// The store's one piece of process state besides its index: a table handed over by a
// tool, until the first lookup takes it; then only that it was taken.
struct Handover {
    std::mutex lock;
    std::optional<std::string> bytes;
    bool taken = false;
};

// At namespace scope, not a function-local static: its guard would take a TLS index
// that the runtime never frees, one for each load of the store library (store_lookups.cpp).
Handover theHandover;

Handover& TheHandover() { return theHandover; }

// The bytes handed over, else the file's; empty when they are no table.
std::string ReadTable(std::optional<std::string> handed) {
    std::string bytes;
    if (handed) {
        bytes = std::move(*handed);
    } else {
        std::string error;
        const std::string path = DeviceTablePath();
        if (path.empty() || !device_table::ReadTableBytes(path, bytes, error)) return {};
    }
    if (!device_table::TableEncodingProblem(bytes).empty()) return {};
    return bytes;
}

}  // namespace

void MarkTableTaken() {
    Handover& handover = TheHandover();
    const std::lock_guard<std::mutex> hold(handover.lock);
    handover.bytes.reset();
    handover.taken = true;
}

bool TakeTableBytes(std::string& bytes) {
    Handover& handover = TheHandover();
    const std::lock_guard<std::mutex> hold(handover.lock);
    bytes = ReadTable(std::exchange(handover.bytes, std::nullopt));
    handover.taken = true;
    return !bytes.empty();
}

}  // namespace stand_in_store

extern "C" {

KELO_TOOL_EXPORT std::size_t TabulorStandInTablePath(char* buffer, std::size_t size) {
    const std::string path = stand_in_store::DeviceTablePath();
    if (buffer != nullptr && size > 0) {
        const std::size_t length = std::min(path.size(), size - 1);
        std::memcpy(buffer, path.data(), length);
        buffer[length] = '\0';
    }
    return path.size();
}

KELO_TOOL_EXPORT bool TabulorStandInUseTable(const char* bytes, std::size_t size) {
    if (bytes == nullptr && size > 0) return false;
    const std::string_view table =
        bytes == nullptr ? std::string_view() : std::string_view(bytes, size);
    stand_in_store::Handover& handover = stand_in_store::TheHandover();
    const std::lock_guard<std::mutex> hold(handover.lock);
    // Taken: the index is built or being built, without this lock; wait for it and compare.
    if (handover.taken) return stand_in_store::TakenTable() == table;
    handover.bytes.emplace(table);
    return true;
}

KELO_TOOL_EXPORT bool TabulorStandInReplaceTable(const char* bytes, std::size_t size) {
    if (bytes == nullptr && size > 0) return false;
    std::string table = bytes == nullptr ? std::string() : std::string(bytes, size);
    if (!device_table::TableEncodingProblem(table).empty()) return false;
    stand_in_store::ReplaceTable(std::move(table));
    return true;
}

}  // extern "C"

static_assert(
    std::is_same_v<decltype(&TabulorStandInTablePath), stand_in_store::TablePathFunction>);
static_assert(std::is_same_v<decltype(&TabulorStandInUseTable), stand_in_store::UseTableFunction>);
static_assert(
    std::is_same_v<decltype(&TabulorStandInReplaceTable), stand_in_store::ReplaceTableFunction>);
