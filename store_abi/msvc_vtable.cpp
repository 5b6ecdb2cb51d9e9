// SPDX-License-Identifier: MIT
// CTabulor's virtual table as the Microsoft x64 C++ ABI lays it out: three slots and
// nothing before them, each a function that takes the object as its first argument.
// msvc_vtable.def exports it under its Microsoft name, ??_7CTabulor@@6B@.
#include "store_abi/CTabulor.h"
#include "store_abi/store_provider.h"

namespace {

using Slot = void (*)();

// Slot 0: the store's operation that the library never calls.
void Reserved(const void*) {}

}  // namespace

static_assert(kelo::store_abi::kReservedSlot == 0 && kelo::store_abi::kGetValueByPnpidSlot == 1 &&
                  kelo::store_abi::kGetValueByNameSlot == 2,
              "the table below lists the slots in order");

extern "C" const Slot Tabulor_vftable[kelo::store_abi::kSlotCount] = {
    reinterpret_cast<Slot>(&Reserved),
    reinterpret_cast<Slot>(&kelo::store_abi::GetValueByPnpid),
    reinterpret_cast<Slot>(&kelo::store_abi::GetValueByName),
};
