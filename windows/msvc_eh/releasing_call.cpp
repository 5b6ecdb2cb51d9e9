// SPDX-License-Identifier: MIT
#include "windows/msvc_eh/releasing_call.h"

#include <windows.h>

#include <cstddef>
#include <utility>

namespace {

// The offset of the Release's address from the routine's frame (releasing_call.S).
constexpr std::size_t kReleaseSlot = 32;

}  // namespace

extern "C" {

// releasing_call.S: runs call(context) with `release` in its frame.
void kelo_msvc_eh_releasing_call(void (*call)(void*), void* context,
                                 kelo::msvc_eh::Release* release);

// The routine's language handler, called as an unwinding passes its frame: by the
// host's runtime for the store's Microsoft C++ exception or a structured exception,
// by GCC's for a GCC exception. The frames above still hold what they held, and the
// handler runs beneath every one of them, so releasing touches nothing that the host's
// handler is yet to use, the thrown object included.
EXCEPTION_DISPOSITION kelo_msvc_eh_releasing_call_handler(EXCEPTION_RECORD* record, void* frame,
                                                          CONTEXT*, DISPATCHER_CONTEXT*) {
    if ((record->ExceptionFlags & EXCEPTION_UNWIND) != 0 &&
        (record->ExceptionFlags & EXCEPTION_TARGET_UNWIND) == 0) {
        auto* release =
            *reinterpret_cast<kelo::msvc_eh::Release**>(static_cast<char*>(frame) + kReleaseSlot);
        if (auto* run = std::exchange(release->run, nullptr)) run(release->context);
    }
    return ExceptionContinueSearch;
}

}  // extern "C"

namespace kelo::msvc_eh {

void ReleasingCall(void (*call)(void* context), void* context, Release& release) {
    kelo_msvc_eh_releasing_call(call, context, &release);
}

}  // namespace kelo::msvc_eh
