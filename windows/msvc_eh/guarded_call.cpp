// SPDX-License-Identifier: MIT
#include "windows/msvc_eh/guarded_call.h"

#include <windows.h>

#include <cstdint>
#include <new>

namespace kelo::msvc_eh {
namespace {

// How the assembly routine's call ended: the value that it returns.
enum class Outcome : std::uintptr_t {
    Returned = 0,
    Taken = 1,               // the copy is in Taken::copy
    TakenWithoutMemory = 2,  // the exception is gone, and no copy could be made
};

// Where the handler leaves the copy; the routine keeps its address in its frame.
struct Taken {
    CxxException copy;
};

// The offset of that address from the routine's frame (guarded_call.S).
constexpr std::size_t kTakenSlot = 32;

Outcome Take(const CxxException& thrown, Taken& taken) {
    void* memory = CaughtCxxException::Allocate(thrown);
    if (memory != nullptr) taken.copy = thrown.CopyTo(memory);
    // The original lives in the thrower's frames, which the unwinding removes.
    thrown.DestroyObject();
    return memory != nullptr ? Outcome::Taken : Outcome::TakenWithoutMemory;
}

}  // namespace

CxxException CaughtCxxException::Release() noexcept {
    CxxException released = copy_;
    copy_.object = nullptr;
    return released;
}

void* CaughtCxxException::Allocate(const CxxException& exception) noexcept {
    return ::operator new(exception.ObjectSize(), std::nothrow);
}

void CaughtCxxException::Free(const CxxException& copy) noexcept {
    if (copy.object == nullptr) return;
    copy.DestroyObject();
    ::operator delete(copy.object);
}

}  // namespace kelo::msvc_eh

using kelo::msvc_eh::Outcome;

extern "C" {

// guarded_call.S: runs call(context) with `taken` in its frame, and returns an Outcome.
std::uintptr_t kelo_msvc_eh_guarded_call(void (*call)(void*), void* context,
                                         kelo::msvc_eh::Taken* taken);
// The point in that routine where an unwinding to it resumes, with the Outcome in rax.
void kelo_msvc_eh_guarded_call_resume();

// The routine's language handler, called while an exception is dispatched through its
// frame. A Microsoft C++ exception is taken: copied, then unwound to the routine.
EXCEPTION_DISPOSITION kelo_msvc_eh_guarded_call_handler(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT*, DISPATCHER_CONTEXT* dispatcher) {
    kelo::msvc_eh::CxxException thrown;
    if ((record->ExceptionFlags & EXCEPTION_UNWIND) != 0 ||
        !kelo::msvc_eh::ReadCxxException(record->ExceptionCode, record->NumberParameters,
                                         record->ExceptionInformation, thrown)) {
        return ExceptionContinueSearch;
    }
    auto* taken = *reinterpret_cast<kelo::msvc_eh::Taken**>(static_cast<char*>(frame) +
                                                            kelo::msvc_eh::kTakenSlot);
    const Outcome outcome = kelo::msvc_eh::Take(thrown, *taken);
    RtlUnwindEx(frame, reinterpret_cast<void*>(&kelo_msvc_eh_guarded_call_resume), record,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(outcome)),
                dispatcher->ContextRecord, dispatcher->HistoryTable);
    return ExceptionContinueSearch;  // not reached: the unwinding resumes the routine
}

}  // extern "C"

namespace kelo::msvc_eh {

void GuardedCall(void (*call)(void* context), void* context) {
    Taken taken;
    switch (static_cast<Outcome>(kelo_msvc_eh_guarded_call(call, context, &taken))) {
        case Outcome::Returned:
            return;
        case Outcome::Taken:
            throw ForeignCxxException{CaughtCxxException(taken.copy)};
        case Outcome::TakenWithoutMemory:
            throw std::bad_alloc();
    }
}

}  // namespace kelo::msvc_eh
