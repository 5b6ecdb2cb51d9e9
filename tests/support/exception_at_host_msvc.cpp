// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "exception_at_host.h"
#include "windows/msvc_eh/guarded_call.h"

namespace exception_at_host {

// Runs the call through CallGuarded and copies the text out of the ForeignCxxException while it is
// still in scope; a null What() marks a thrown object that is no std::exception, reported as a
// failure with its type name.
std::optional<std::string> WhatReachesHost(const std::function<void()>& call) {
    auto run = [&] { call(); };
    try {
        kelo::msvc_eh::CallGuarded(run);
    } catch (const kelo::msvc_eh::ForeignCxxException& foreign) {
        const kelo::msvc_eh::CxxException& exception = foreign.caught.Exception();
        const char* what = exception.What();
        if (what == nullptr) {
            ADD_FAILURE() << "not a std::exception but " << exception.ThrownTypeName();
            return "";
        }
        return what;
    }
    return std::nullopt;
}

}  // namespace exception_at_host
