// SPDX-License-Identifier: MIT
// Binding for the Microsoft x64 C++ ABI, which the store library on Windows follows.
// There CTabulor's virtual table is the data symbol ??_7CTabulor@@6B@, the address of
// slot 0 (nothing stands before it), and a virtual function is called with the object
// as its first argument. GCC cannot spell that name, so the store's import library
// (tabulor_import.def) brings the table in as Tabulor_vftable; each slot is called as
// the plain function it is on x64, the object first, through a call that lets the
// store's exceptions pass and releases the instance as they do
// (windows/msvc_eh/releasing_call.h).
#include <cstddef>

#include "store_abi/CTabulor.h"
#include "store_abi/store_binding.h"
#include "windows/msvc_eh/releasing_call.h"

namespace {

using Slot = void (*)();

}  // namespace

extern "C" __declspec(dllimport) const Slot Tabulor_vftable[];

namespace kelo::store {

// A CTabulor: its only word points at the store library's virtual table.
struct StoreInstance {
    const Slot* vftable = Tabulor_vftable;
};

static_assert(sizeof(StoreInstance) == sizeof(void*), "an instance is one virtual-table word");

namespace {

using LookupSlot = bool (*)(StoreInstance* self, char* device, const char* key, char* buffer,
                            int size);

}  // namespace

std::shared_ptr<StoreInstance> MakeStoreInstance() { return std::make_shared<StoreInstance>(); }

bool LookUp(std::shared_ptr<StoreInstance>& instance, Lookup lookup, char* device, const char* key,
            char* buffer, int size) {
    const std::size_t slot = lookup == Lookup::ByName ? kelo::store_abi::kGetValueByNameSlot
                                                      : kelo::store_abi::kGetValueByPnpidSlot;
    StoreInstance* const self = instance.get();
    const auto lookUp = reinterpret_cast<LookupSlot>(self->vftable[slot]);
    bool found = false;
    auto call = [&] { found = lookUp(self, device, key, buffer, size); };
    auto release = [&] { instance.reset(); };
    msvc_eh::CallReleasing(call, release);
    return found;
}

}  // namespace kelo::store
