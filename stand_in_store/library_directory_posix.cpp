// SPDX-License-Identifier: MIT
#include <dlfcn.h>

#include <string>

#include "stand_in_store/table_location.h"

namespace kelo::stand_in_store {

// Asks the dynamic loader which loaded file holds this function's own address, and keeps that path
// through its last slash: "/opt/a/lib.so" gives "/opt/a/". Empty when the loader cannot tell.
std::string StoreLibraryDirectory() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&StoreLibraryDirectory), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace kelo::stand_in_store
