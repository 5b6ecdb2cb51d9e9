// SPDX-License-Identifier: MIT
// Defines CTabulor's virtual functions, so that this store library emits and exports
// the class's virtual table (_ZTV8CTabulor), and forwards both lookups.
#include "store_abi/CTabulor.h"
#include "store_abi/store_provider.h"

void CTabulor::Reserved() {}

bool CTabulor::GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size) {
    return kelo::store_abi::GetValueByPnpid(this, pnpid, key, buffer, size);
}

bool CTabulor::GetValueByName(char* name, const char* key, char* buffer, int size) {
    return kelo::store_abi::GetValueByName(this, name, key, buffer, size);
}
