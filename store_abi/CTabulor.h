// SPDX-License-Identifier: MIT
// The device-information store as a caller sees it: a class of the store library
// that holds nothing but its virtual-table pointer. Only the virtual table is
// imported; the library constructs and frees instances itself, and their
// destruction runs no code.
#ifndef KELO_STORE_ABI_CTABULOR_H
#define KELO_STORE_ABI_CTABULOR_H

#include <cstddef>

// Default visibility: the virtual table belongs to the store library, and a library
// built with hidden visibility must still import it.
class __attribute__((visibility("default"))) CTabulor {
  public:
    CTabulor() = default;

    // Slot 0. The library never calls it; it is declared first so that the two
    // lookups sit in slots 1 and 2. A virtual destructor would take two slots here.
    virtual void Reserved();

    // Each writes the key's value for the device into `buffer` (at most size - 1
    // bytes and a NUL) and returns true, or returns false when it has none.
    virtual bool GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size);
    virtual bool GetValueByName(char* name, const char* key, char* buffer, int size);
};

namespace kelo::store_abi {

// CTabulor's virtual-table slots, in declaration order: where each function sits in
// either ABI's table, for the sides that build or call the table by hand.
enum VtableSlot : std::size_t {
    kReservedSlot = 0,
    kGetValueByPnpidSlot = 1,
    kGetValueByNameSlot = 2,
    kSlotCount = 3,
};

}  // namespace kelo::store_abi

#endif  // KELO_STORE_ABI_CTABULOR_H
