#include "stand_in_store/table_source.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "device_table/table_bytes.h"
#include "stand_in_store/table_handover.h"
#include "stand_in_store/table_location.h"
#include "stand_in_store/tool_export.h"

namespace stand_in_store {
namespace {

// The store's one piece of process state besides its index: a table handed over by a
// tool, until the first lookup takes it.
struct Handover {
    std::mutex lock;
    std::optional<std::string> bytes;
    bool taken = false;
};

Handover& TheHandover() {
    static Handover handover;
    return handover;
}

// The handed-over bytes, if any; from then on nothing more is taken.
std::optional<std::string> CloseHandover() {
    Handover& handover = TheHandover();
    const std::lock_guard<std::mutex> hold(handover.lock);
    handover.taken = true;
    return std::exchange(handover.bytes, std::nullopt);
}

}  // namespace

bool TakeTableBytes(std::string& bytes) {
    bytes.clear();
    if (std::optional<std::string> handed = CloseHandover()) {
        bytes = std::move(*handed);
    } else {
        std::string error;
        const std::string path = DeviceTablePath();
        if (path.empty() || !device_table::ReadTableBytes(path, bytes, error)) return false;
    }
    if (device_table::TableEncodingProblem(bytes).empty()) return true;
    bytes.clear();
    return false;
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
    stand_in_store::Handover& handover = stand_in_store::TheHandover();
    const std::lock_guard<std::mutex> hold(handover.lock);
    if (handover.taken) return false;
    handover.bytes.emplace(bytes == nullptr ? "" : std::string(bytes, size));
    return true;
}

}  // extern "C"

static_assert(
    std::is_same_v<decltype(&TabulorStandInTablePath), stand_in_store::TablePathFunction>);
static_assert(std::is_same_v<decltype(&TabulorStandInUseTable), stand_in_store::UseTableFunction>);
