// SPDX-License-Identifier: MIT
// Calls into code built for the Microsoft C++ ABI (the store library) so that what it
// throws passes on to the host as it was raised, as through a DLL built by Microsoft's
// compiler: a C++ exception keeps its object, its type and its place on the stack, a
// rethrow stays a rethrow, and a structured exception stays what it is. Nothing is
// copied, so an object of any size, or one whose copy constructor throws, arrives as
// the original.
//
// This library's own frames are left by such an exception without their destructors:
// GCC's code unwinds only GCC exceptions. So the caller names what it holds across the
// call, and that is released when any unwinding passes the call, before the host's
// handler runs. The caller must hold nothing else that needs releasing.
#ifndef KELO_MSVC_EH_RELEASING_CALL_H
#define KELO_MSVC_EH_RELEASING_CALL_H

namespace kelo::msvc_eh {

// What to release; run at most once, and never throws.
struct Release {
    void (*run)(void* context) noexcept;
    void* context;
};

// Runs call(context); `release` runs when an exception leaves it. Every exception
// passes through unchanged.
void ReleasingCall(void (*call)(void* context), void* context, Release& release);

template <typename Call, typename Releases>
void CallReleasing(Call& call, Releases& releases) {
    Release release{[](void* context) noexcept { (*static_cast<Releases*>(context))(); },
                    &releases};
    ReleasingCall([](void* context) { (*static_cast<Call*>(context))(); }, &call, release);
}

}  // namespace kelo::msvc_eh

#endif  // KELO_MSVC_EH_RELEASING_CALL_H
