// SPDX-License-Identifier: MIT
// How the library reaches the store library's CTabulor: one instance per call, and
// its two lookups. The way the virtual table is bound differs per platform; this
// interface does not.
#ifndef KELO_STORE_ABI_STORE_BINDING_H
#define KELO_STORE_ABI_STORE_BINDING_H

#include <memory>

namespace kelo::store {

// One CTabulor, laid out as the store library expects: a single virtual-table word.
struct StoreInstance;

enum class Lookup { ByPnpid, ByName };

// A fresh instance and its reference counts in one allocation.
std::shared_ptr<StoreInstance> MakeStoreInstance();

// Calls the instance's GetValueByPnpid or GetValueByName through its virtual table.
// What the store throws leaves the call as it was thrown. On Windows, where an exception
// of a Microsoft-built store passes the library's frames without their destructors, the
// instance is released (reset) as its unwinding passes the lookup: a caller holds
// nothing else that needs releasing across a lookup.
bool LookUp(std::shared_ptr<StoreInstance>& instance, Lookup lookup, char* device, const char* key,
            char* buffer, int size);

}  // namespace kelo::store

#endif  // KELO_STORE_ABI_STORE_BINDING_H
