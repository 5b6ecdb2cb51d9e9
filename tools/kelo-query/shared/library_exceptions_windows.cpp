// SPDX-License-Identifier: MIT
// A Microsoft C++ exception that leaves an export, or the store, is taken by the
// library's own guard. The frames between it and the guard are left without their
// cleanups, so the tool only reports it and ends.
#include <stdexcept>

#include "shared/library_exceptions.h"
#include "windows/msvc_eh/guarded_call.h"

namespace kelo::query {

int WithLibraryExceptions(const std::function<int()>& run) {
    int result = 0;
    auto call = [&] { result = run(); };
    try {
        kelo::msvc_eh::CallGuarded(call);
    } catch (const kelo::msvc_eh::ForeignCxxException& foreign) {
        const char* what = foreign.caught.Exception().What();
        throw std::runtime_error(what != nullptr ? what : "an exception of the store");
    }
    return result;
}

}  // namespace kelo::query
