// SPDX-License-Identifier: MIT
// A store that knows every device and answers each key with "substitute:<key>".
#include <cstdio>

#include "store_abi/store_provider.h"

namespace {

bool Answer(const char* key, char* buffer, int size) {
    if (key == nullptr || buffer == nullptr || size < 1) return false;
    std::snprintf(buffer, static_cast<std::size_t>(size), "substitute:%s", key);
    return true;
}

}  // namespace

namespace kelo::store_abi {

bool GetValueByPnpid(const void*, char*, const char* key, char* buffer, int size) {
    return Answer(key, buffer, size);
}

bool GetValueByName(const void*, char*, const char* key, char* buffer, int size) {
    return Answer(key, buffer, size);
}

}  // namespace kelo::store_abi
