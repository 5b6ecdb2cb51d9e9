// SPDX-License-Identifier: MIT
// What a store library implements to present itself as CTabulor. The platform's
// glue (store_abi/*_vtable.cpp) turns these two functions into the class's virtual
// table, laid out as the platform's C++ ABI expects.
#ifndef KELO_STORE_ABI_STORE_PROVIDER_H
#define KELO_STORE_ABI_STORE_PROVIDER_H

namespace kelo::store_abi {

// `instance` is the CTabulor the call was made on; the rest is the caller's, unchanged.
bool GetValueByPnpid(const void* instance, char* pnpid, const char* key, char* buffer, int size);
bool GetValueByName(const void* instance, char* name, const char* key, char* buffer, int size);

}  // namespace kelo::store_abi

#endif  // KELO_STORE_ABI_STORE_PROVIDER_H
