// SPDX-License-Identifier: MIT
#include "windows/msvc_eh/standard_exceptions.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "windows/msvc_eh/text_exception_size.h"

namespace {

// std::exception, and std::bad_alloc which adds nothing to it, in the Microsoft layout.
// `ownsWhat` tells std::exception's copy constructor in the host to copy the text
// rather than point at it. This library's destructors free nothing: every text is
// static or lives in the object.
struct MicrosoftException {
    const void* const* vftable;
    const char* what;
    bool ownsWhat;
};
static_assert(sizeof(MicrosoftException) == 24, "the size in the catchable-type records");

// A std::exception whose what() is its own text, marked as owned: a host's copy of it as
// a std::exception copies the text, and so outlives the object, which lives only until
// the host's handler ends.
struct TextException {
    MicrosoftException base;
    char text[KELO_MSVC_EH_TEXT_CAPACITY];
};
static_assert(sizeof(TextException) == KELO_MSVC_EH_TEXT_EXCEPTION_SIZE,
              "the size in the catchable-type records");

constexpr const char* kUnknownException = "Unknown exception";
constexpr const char* kBadAllocation = "bad allocation";

}  // namespace

// The records of standard_exceptions.S, and the functions that they name.
extern "C" {

extern const void* const kelo_msvc_exception_vftable[];
extern const void* const kelo_msvc_bad_alloc_vftable[];
extern const void* const kelo_msvc_text_exception_vftable[];
extern const kelo::msvc_eh::ThrowInfo kelo_msvc_exception_throw_info;
extern const kelo::msvc_eh::ThrowInfo kelo_msvc_bad_alloc_throw_info;
extern const kelo::msvc_eh::ThrowInfo kelo_msvc_text_exception_throw_info;
// The linker's symbol at this image's base, which the records' offsets are from.
extern const char __ImageBase;

const char* kelo_msvc_exception_what(const MicrosoftException* self) {
    return self->what != nullptr ? self->what : kUnknownException;
}

void kelo_msvc_exception_destructor(MicrosoftException*) {}

// The virtual destructor. Only the runtime makes these objects, in memory of its own,
// so a deleting call destroys and frees nothing.
MicrosoftException* kelo_msvc_exception_deleting_destructor(MicrosoftException* self, unsigned) {
    return self;
}

// The copy constructors, which the host's runtime calls for a catch by value. A
// std::exception or std::bad_alloc copy shares the text, which is static or lives in
// the object it was copied from: the host destroys that copy with its own destructor,
// which frees an owned text, and the copy ends with the handler, before the object.
MicrosoftException* kelo_msvc_exception_copy(MicrosoftException* self,
                                             const MicrosoftException* from) {
    *self = MicrosoftException{kelo_msvc_exception_vftable, from->what, false};
    return self;
}

MicrosoftException* kelo_msvc_bad_alloc_copy(MicrosoftException* self,
                                             const MicrosoftException* from) {
    *self = MicrosoftException{kelo_msvc_bad_alloc_vftable, from->what, false};
    return self;
}

TextException* kelo_msvc_text_exception_copy(TextException* self, const TextException* from) {
    std::memcpy(self->text, from->text, sizeof(self->text));
    self->base = MicrosoftException{kelo_msvc_text_exception_vftable, self->text, true};
    return self;
}

}  // extern "C"

namespace kelo::msvc_eh {
namespace {

[[noreturn]] void Raise(void* object, const ThrowInfo& throwInfo) {
    CxxException exception;
    exception.object = object;
    exception.throwInfo = &throwInfo;
    exception.imageBase = reinterpret_cast<std::uintptr_t>(&__ImageBase);
    RaiseCxxException(exception);
}

}  // namespace

void RaiseBadAlloc() {
    MicrosoftException object{kelo_msvc_bad_alloc_vftable, kBadAllocation, false};
    Raise(&object, kelo_msvc_bad_alloc_throw_info);
}

void RaiseStdException(const char* text) {
    if (text == nullptr) {
        MicrosoftException object{kelo_msvc_exception_vftable, nullptr, false};
        Raise(&object, kelo_msvc_exception_throw_info);
    }
    TextException object;
    const std::size_t length = strnlen(text, sizeof(object.text) - 1);
    std::memcpy(object.text, text, length);
    object.text[length] = '\0';
    object.base = MicrosoftException{kelo_msvc_text_exception_vftable, object.text, true};
    Raise(&object, kelo_msvc_text_exception_throw_info);
}

void RaiseCxxException(const CxxException& exception) {
    const ULONG_PTR parameters[kCxxExceptionParameterCount] = {
        exception.magic,
        reinterpret_cast<ULONG_PTR>(exception.object),
        reinterpret_cast<ULONG_PTR>(exception.throwInfo),
        exception.imageBase,
    };
    RaiseException(kCxxExceptionCode, EXCEPTION_NONCONTINUABLE, kCxxExceptionParameterCount,
                   parameters);
    __builtin_unreachable();  // a C++ exception is not continued
}

}  // namespace kelo::msvc_eh
