// SPDX-License-Identifier: MIT
#include "windows/msvc_eh/export_edge.h"

#include <cstring>
#include <exception>
#include <new>

#include "windows/msvc_eh/standard_exceptions.h"
#include "windows/msvc_eh/text_exception_size.h"

namespace kelo::msvc_eh {
namespace {

// Longer what() texts are cut to this many bytes, with their NUL.
constexpr std::size_t kTextCapacity = KELO_MSVC_EH_TEXT_CAPACITY;

// What is to leave the export, held across the end of the handler that learnt it.
// Trivially destructible: the frame that raises it must hold nothing to clean up, since
// a Microsoft host's unwinding runs none of this library's cleanups.
struct Departure {
    enum class Kind { None, BadAlloc, StdException };
    Kind kind = Kind::None;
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

// Runs the export; every GCC exception ends here, and every object of the call has been
// released by the time this returns. A Microsoft C++ exception or a structured
// exception of the store passes, since GCC's catch takes neither: it goes on to the
// host as it was raised (windows/msvc_eh/releasing_call.h). Never inlined: the raising frame
// must not be one with a handler.
[[gnu::noinline]] void Attempt(void (*invoke)(void*), void* context, Departure& departure) {
    try {
        invoke(context);
    } catch (const std::bad_alloc&) {
        departure.kind = Departure::Kind::BadAlloc;
    } catch (const std::exception& exception) {
        departure.kind = Departure::Kind::StdException;
        KeepText(departure, exception.what());
    } catch (...) {
        departure.kind = Departure::Kind::StdException;
    }
}

}  // namespace

void RunAtEdge(void (*invoke)(void* context), void* context) {
    Departure departure;
    Attempt(invoke, context, departure);
    switch (departure.kind) {
        case Departure::Kind::None:
            return;
        case Departure::Kind::BadAlloc:
            RaiseBadAlloc();
        case Departure::Kind::StdException:
            RaiseStdException(departure.hasText ? departure.text : nullptr);
    }
}

}  // namespace kelo::msvc_eh
