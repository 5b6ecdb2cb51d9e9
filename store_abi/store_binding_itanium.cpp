// SPDX-License-Identifier: MIT
// Binding for platforms with the Itanium C++ ABI: CTabulor's inline constructor sets
// the instance's word to the store library's _ZTV8CTabulor, the only symbol imported
// from it. No call may be bound to a CTabulor member function directly: that would
// import the function itself. So this file is compiled without devirtualisation, and
// LookUp hides from the compiler that the object's type is known.
#include "store_abi/CTabulor.h"
#include "store_abi/store_binding.h"

namespace kelo::store {

struct StoreInstance {
    CTabulor object;
};

static_assert(sizeof(StoreInstance) == sizeof(void*), "an instance is one virtual-table word");

std::shared_ptr<StoreInstance> MakeStoreInstance() { return std::make_shared<StoreInstance>(); }

bool LookUp(std::shared_ptr<StoreInstance>& instance, Lookup lookup, char* device, const char* key,
            char* buffer, int size) {
    CTabulor* store = &instance->object;
    asm("" : "+r"(store));  // now any CTabulor, whose calls go through its virtual table
    return lookup == Lookup::ByName ? store->GetValueByName(device, key, buffer, size)
                                    : store->GetValueByPnpid(device, key, buffer, size);
}

}  // namespace kelo::store
