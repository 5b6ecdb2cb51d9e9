// SPDX-License-Identifier: MIT
#include "msvc_eh/export_edge.h"

#include <cstring>
#include <exception>
#include <new>

#include "msvc_eh/guarded_call.h"
#include "msvc_eh/standard_exceptions.h"
#include "msvc_eh/text_exception_size.h"

namespace kelo::msvc_eh {
namespace {

// Longer what() texts are cut to this many bytes, with their NUL.
constexpr std::size_t kTextCapacity = KELO_MSVC_EH_TEXT_CAPACITY;

// What is to leave the export, held across the end of the handler that learnt it.
// Trivially destructible: the frame that raises it must hold nothing to clean up, since
// a Microsoft host's unwinding runs none of this library's cleanups.
struct Departure {
    enum class Kind { None, StoreException, BadAlloc, StdException };
    Kind kind = Kind::None;
    CxxException storeException;  // a heap copy, when kind is StoreException
    bool hasText = false;
    char text[kTextCapacity];  // what(), when hasText
};

void KeepText(Departure& departure, const char* what) {
    if (what == nullptr) return;
    const std::size_t length = strnlen(what, kTextCapacity - 1);
    std::memcpy(departure.text, what, length);
    departure.text[length] = '\0';
    departure.hasText = true;
}

// Runs the export; every exception ends here, and every object of the call has been
// released by the time this returns. Never inlined: the raising frame must not be one
// with a handler.
[[gnu::noinline]] void Attempt(void (*invoke)(void*), void* context,
                               Departure& departure) noexcept {
    try {
        invoke(context);
    } catch (ForeignCxxException& foreign) {
        departure.kind = Departure::Kind::StoreException;
        departure.storeException = foreign.caught.Release();
    } catch (const std::bad_alloc&) {
        departure.kind = Departure::Kind::BadAlloc;
    } catch (const std::exception& exception) {
        departure.kind = Departure::Kind::StdException;
        KeepText(departure, exception.what());
    } catch (...) {
        departure.kind = Departure::Kind::StdException;
    }
}

// Copies the store's exception from the heap into this frame, which outlives the
// host's handler, frees the heap copy and raises the frame's copy.
[[noreturn]] void RaiseStoreException(const CxxException& heapCopy) {
    void* storage = __builtin_alloca(heapCopy.ObjectSize());
    const CxxException copy = heapCopy.CopyTo(storage);
    CaughtCxxException::Free(heapCopy);
    RaiseCxxException(copy);
}

}  // namespace

void RunAtEdge(void (*invoke)(void* context), void* context) {
    Departure departure;
    Attempt(invoke, context, departure);
    switch (departure.kind) {
        case Departure::Kind::None:
            return;
        case Departure::Kind::StoreException:
            RaiseStoreException(departure.storeException);
        case Departure::Kind::BadAlloc:
            RaiseBadAlloc();
        case Departure::Kind::StdException:
            RaiseStdException(departure.hasText ? departure.text : nullptr);
    }
}

}  // namespace kelo::msvc_eh
