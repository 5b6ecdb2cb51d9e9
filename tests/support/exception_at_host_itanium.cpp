// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <exception>

#include "exception_at_host.h"

namespace exception_at_host {

// Runs the call and copies the what() text into the result before the exception object goes away;
// any other exception records a failure and yields an empty string, not nullopt.
std::optional<std::string> WhatReachesHost(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        ADD_FAILURE() << "not a std::exception";
        return "";
    }
    return std::nullopt;
}

}  // namespace exception_at_host
