#include <gtest/gtest.h>

#include "exception_at_host.h"
#include "msvc_eh/guarded_call.h"

namespace exception_at_host {
namespace {

// std::exception::what() in the Microsoft layout: the second slot of its table.
const char* WhatOf(const void* object) {
    using What = const char* (*)(const void* self);
    const auto* vftable = *static_cast<const void* const* const*>(object);
    return reinterpret_cast<What>(vftable[1])(object);
}

}  // namespace

std::optional<std::string> WhatReachesHost(const std::function<void()>& call) {
    auto run = [&] { call(); };
    try {
        kelo::msvc_eh::CallGuarded(run);
    } catch (const kelo::msvc_eh::ForeignCxxException& foreign) {
        const kelo::msvc_eh::CxxException& exception = foreign.caught.Exception();
        if (!exception.IsCaughtAs(".?AVexception@std@@")) {
            ADD_FAILURE() << "not a std::exception but " << exception.ThrownTypeName();
            return "";
        }
        return WhatOf(exception.object);
    }
    return std::nullopt;
}

}  // namespace exception_at_host
