// SPDX-License-Identifier: MIT
// std::exception and std::bad_alloc as a Microsoft-built host knows them, raised from
// this library as Microsoft C++ exceptions: same layout, same decorated type names,
// and throw information built here (standard_exceptions.S), so that a host's
// catch (const std::bad_alloc&), catch (const std::exception&) and catch (...) take them.
#ifndef KELO_MSVC_EH_STANDARD_EXCEPTIONS_H
#define KELO_MSVC_EH_STANDARD_EXCEPTIONS_H

#include "windows/msvc_eh/cxx_exception.h"

namespace kelo::msvc_eh {

// The object is made in the raising frame, which stays on the stack until the host's
// handler is done with it.
[[noreturn]] void RaiseBadAlloc();
// what() is the Microsoft default when `text` is null. Otherwise the object is of a
// class derived from std::exception that holds a copy of the text (cut to 1023
// bytes) and marks it as its own, so that a host's copy of it as a std::exception
// copies the text, and a copy of the whole object (std::exception_ptr) holds it too.
[[noreturn]] void RaiseStdException(const char* text);

// Raises `exception` as the Microsoft runtime's throw does.
[[noreturn]] void RaiseCxxException(const CxxException& exception);

}  // namespace kelo::msvc_eh

#endif  // KELO_MSVC_EH_STANDARD_EXCEPTIONS_H
