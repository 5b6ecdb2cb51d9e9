// SPDX-License-Identifier: MIT
// A C++ exception as the Microsoft x64 ABI raises it: the structured exception
// 0xE06D7363, whose four parameters are a magic number, the thrown object, the
// object's throw information and the base address that the information's fields
// are relative to. This file reads those records; it never throws.
#ifndef KELO_MSVC_EH_CXX_EXCEPTION_H
#define KELO_MSVC_EH_CXX_EXCEPTION_H

#include <cstddef>
#include <cstdint>

namespace kelo::msvc_eh {

inline constexpr unsigned long kCxxExceptionCode = 0xE06D7363;
inline constexpr std::uintptr_t kCxxExceptionMagic = 0x19930520;
inline constexpr unsigned kCxxExceptionParameterCount = 4;

// The records, as the compiler emits them; every field named "rva" is an offset from
// the image base that the exception carries.
struct ThrowInfo {
    std::uint32_t attributes;
    std::int32_t destructorRva;  // 0: nothing to destroy
    std::int32_t forwardCompatRva;
    std::int32_t catchableTypesRva;
};

struct CatchableTypeArray {
    std::int32_t count;
    std::int32_t typeRvas[1];  // `count` of them; the thrown type first, then its bases
};

struct CatchableType {
    std::uint32_t properties;
    std::int32_t typeDescriptorRva;
    std::int32_t memberDisplacement;
    std::int32_t vbtableDisplacement;
    std::int32_t vbaseDisplacement;
    std::int32_t size;
    std::int32_t copyConstructorRva;  // 0: copied byte for byte
};

// CatchableType::properties: the copy constructor takes a third argument.
inline constexpr std::uint32_t kHasVirtualBase = 0x4;

struct TypeDescriptor {
    const void* typeInfoVftable;
    void* undecoratedName;  // the host's runtime caches type_info::name() here
    char decoratedName[1];  // NUL-terminated, ".?AV<class>@<namespace>@@"
};

// One thrown object and what the runtime needs to copy, match and destroy it.
// Trivially copyable: it owns nothing by itself.
struct CxxException {
    std::uintptr_t magic = kCxxExceptionMagic;
    void* object = nullptr;
    const ThrowInfo* throwInfo = nullptr;
    std::uintptr_t imageBase = 0;

    // The thrown type's record: the first catchable type.
    const CatchableType& ThrownType() const;
    const char* ThrownTypeName() const;
    std::size_t ObjectSize() const;
    // Whether a catch of the type with this decorated name takes the exception.
    bool IsCaughtAs(const char* decoratedName) const;
    // what() of a std::exception, read through its virtual table; null for any
    // other type.
    const char* What() const;

    // Copy-constructs the object into `destination` (ObjectSize() bytes, suitably
    // aligned) with the thrown type's copy constructor; the result names the copy.
    CxxException CopyTo(void* destination) const;
    // Runs the object's destructor, if it has one.
    void DestroyObject() const;
};

// The exception that a structured exception record carries, when it is a C++ exception
// of the Microsoft ABI whose object can be copied: a known magic number, throw
// information, and a thrown type with a size. Otherwise false.
bool ReadCxxException(unsigned long code, unsigned long parameterCount,
                      const std::uintptr_t* parameters, CxxException& exception);

}  // namespace kelo::msvc_eh

#endif  // KELO_MSVC_EH_CXX_EXCEPTION_H
