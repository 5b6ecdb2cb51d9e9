// SPDX-License-Identifier: MIT
// What a host built with the platform's own compiler receives when a call into the
// library throws: on Linux the C++ exception itself; on Windows a Microsoft C++
// exception, which a mingw-w64 host such as the tests takes as a structured exception.
#ifndef KELO_TESTS_EXCEPTION_AT_HOST_H
#define KELO_TESTS_EXCEPTION_AT_HOST_H

#include <functional>
#include <optional>
#include <string>

namespace exception_at_host {

// The what() of the std::exception that leaves `call`, as the host sees it; nullopt
// when `call` returns. Anything that is not a std::exception fails the test.
std::optional<std::string> WhatReachesHost(const std::function<void()>& call);

}  // namespace exception_at_host

#endif  // KELO_TESTS_EXCEPTION_AT_HOST_H
