// SPDX-License-Identifier: MIT
#include "windows/msvc_eh/cxx_exception.h"

#include <cstring>

namespace kelo::msvc_eh {
namespace {

template <typename Record>
const Record* AtRva(std::uintptr_t imageBase, std::int32_t rva) {
    return reinterpret_cast<const Record*>(imageBase + static_cast<std::uint32_t>(rva));
}

template <typename Function>
Function FunctionAt(std::uintptr_t imageBase, std::int32_t rva) {
    return reinterpret_cast<Function>(imageBase + static_cast<std::uint32_t>(rva));
}

// The three magic numbers that the runtime's versions have written.
bool KnownMagic(std::uintptr_t magic) {
    return magic == kCxxExceptionMagic || magic == kCxxExceptionMagic + 1 ||
           magic == kCxxExceptionMagic + 2;
}

}  // namespace

const CatchableType& CxxException::ThrownType() const {
    const auto* types = AtRva<CatchableTypeArray>(imageBase, throwInfo->catchableTypesRva);
    return *AtRva<CatchableType>(imageBase, types->typeRvas[0]);
}

const char* CxxException::ThrownTypeName() const {
    return AtRva<TypeDescriptor>(imageBase, ThrownType().typeDescriptorRva)->decoratedName;
}

std::size_t CxxException::ObjectSize() const { return static_cast<std::size_t>(ThrownType().size); }

bool CxxException::IsCaughtAs(const char* decoratedName) const {
    const auto* types = AtRva<CatchableTypeArray>(imageBase, throwInfo->catchableTypesRva);
    for (std::int32_t i = 0; i < types->count; ++i) {
        const auto* type = AtRva<CatchableType>(imageBase, types->typeRvas[i]);
        const auto* descriptor = AtRva<TypeDescriptor>(imageBase, type->typeDescriptorRva);
        if (std::strcmp(descriptor->decoratedName, decoratedName) == 0) return true;
    }
    return false;
}

const char* CxxException::What() const {
    if (!IsCaughtAs(".?AVexception@std@@")) return nullptr;
    // std::exception::what() is the second slot of the object's table.
    using WhatFunction = const char* (*)(const void* self);
    void* const* vftable = *static_cast<void* const* const*>(object);
    return reinterpret_cast<WhatFunction>(vftable[1])(object);
}

CxxException CxxException::CopyTo(void* destination) const {
    const CatchableType& type = ThrownType();
    if (type.copyConstructorRva == 0) {
        std::memcpy(destination, object, ObjectSize());
    } else if ((type.properties & kHasVirtualBase) != 0) {
        // The extra argument says that the copy is a complete object.
        using Copy = void* (*)(void* self, const void* from, int complete);
        FunctionAt<Copy>(imageBase, type.copyConstructorRva)(destination, object, 1);
    } else {
        using Copy = void* (*)(void* self, const void* from);
        FunctionAt<Copy>(imageBase, type.copyConstructorRva)(destination, object);
    }
    CxxException copy = *this;
    copy.object = destination;
    return copy;
}

void CxxException::DestroyObject() const {
    if (throwInfo->destructorRva == 0) return;
    using Destroy = void (*)(void* self);
    FunctionAt<Destroy>(imageBase, throwInfo->destructorRva)(object);
}

bool ReadCxxException(unsigned long code, unsigned long parameterCount,
                      const std::uintptr_t* parameters, CxxException& exception) {
    if (code != kCxxExceptionCode || parameterCount != kCxxExceptionParameterCount ||
        !KnownMagic(parameters[0]) || parameters[1] == 0 || parameters[2] == 0) {
        return false;  // a rethrow without an object among them
    }
    CxxException read;
    read.magic = parameters[0];
    read.object = reinterpret_cast<void*>(parameters[1]);
    read.throwInfo = reinterpret_cast<const ThrowInfo*>(parameters[2]);
    read.imageBase = parameters[3];
    if (read.throwInfo->catchableTypesRva == 0) return false;
    const auto* types =
        AtRva<CatchableTypeArray>(read.imageBase, read.throwInfo->catchableTypesRva);
    if (types->count < 1 || types->typeRvas[0] == 0) return false;
    const std::int32_t size = read.ThrownType().size;
    if (size <= 0) return false;
    exception = read;
    return true;
}

}  // namespace kelo::msvc_eh
