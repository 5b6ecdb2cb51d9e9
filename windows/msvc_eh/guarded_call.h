// SPDX-License-Identifier: MIT
// Calls code that speaks the Microsoft C++ ABI (the DLL's exports, called from a
// GCC-built host: kelo-query and the tests) so that a C++ exception that it throws is
// taken as a Microsoft-built caller's catch would take it: the object is copied with
// its own copy constructor, the callee's frames are unwound, and the copy goes on as a
// ForeignCxxException, which the GCC-built caller catches and unwinds like any
// exception of its own. Every other exception passes through unchanged.
#ifndef KELO_MSVC_EH_GUARDED_CALL_H
#define KELO_MSVC_EH_GUARDED_CALL_H

#include "windows/msvc_eh/cxx_exception.h"

namespace kelo::msvc_eh {

// A heap copy of a Microsoft C++ exception's object, owned: its destructor runs the
// object's destructor and frees the copy.
class CaughtCxxException {
  public:
    // `copy` names an object in memory that Allocate() gave.
    explicit CaughtCxxException(CxxException copy) noexcept : copy_(copy) {}
    CaughtCxxException(CaughtCxxException&& other) noexcept : copy_(other.Release()) {}
    CaughtCxxException& operator=(CaughtCxxException&&) = delete;
    ~CaughtCxxException() { Free(copy_); }

    const CxxException& Exception() const { return copy_; }

    // Hands the copy over; the caller frees it with Free().
    CxxException Release() noexcept;

    // Memory for a copy of `exception`'s object; null when there is none.
    static void* Allocate(const CxxException& exception) noexcept;
    // Destroys a released copy and frees its memory; a null object is nothing.
    static void Free(const CxxException& copy) noexcept;

  private:
    CxxException copy_;
};

// What a guarded call throws when the code it calls throws a Microsoft C++ exception.
struct ForeignCxxException {
    CaughtCxxException caught;
};

// Runs call(context) under the guard. Throws ForeignCxxException for a Microsoft C++
// exception, or std::bad_alloc when there was no memory to copy it into.
void GuardedCall(void (*call)(void* context), void* context);

template <typename Call>
void CallGuarded(Call& call) {
    GuardedCall([](void* context) { (*static_cast<Call*>(context))(); }, &call);
}

}  // namespace kelo::msvc_eh

#endif  // KELO_MSVC_EH_GUARDED_CALL_H
