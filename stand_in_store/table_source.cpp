// SPDX-License-Identifier: MIT
#include "stand_in_store/table_source.h"

#include <string>

#include "device_table/table_bytes.h"
#include "stand_in_store/table_location.h"

namespace kelo::stand_in_store {
namespace {

// The file's bytes; empty when it cannot be read whole.
std::string ReadTableFile() {
    std::string bytes;
    std::string error;
    const std::string path = DeviceTablePath();
    if (path.empty() || !kelo::device_table::ReadTableBytes(path, bytes, error)) return {};
    return bytes;
}

// At namespace scope, made as the library is loaded and freed as it is unloaded. A
// function-local static would be simpler, but its guard makes the runtime take a
// thread-local slot that it never gives back, so that each load of the DLL would cost
// the host process one of its TLS indexes.
TableState theTable(ReadTableFile);

}  // namespace

TableState& TheTable() { return theTable; }

}  // namespace kelo::stand_in_store
