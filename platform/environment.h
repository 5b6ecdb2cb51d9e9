// SPDX-License-Identifier: MIT
// The process's environment, as UTF-8 on every system.
#ifndef KELO_PLATFORM_ENVIRONMENT_H
#define KELO_PLATFORM_ENVIRONMENT_H

#include <optional>
#include <string>

namespace kelo::platform {

// The value of the environment variable `name` (ASCII), or nullopt when it is not set.
// On Windows it is read wide (GetEnvironmentVariableW), so that a value outside the
// ANSI code page, such as a path to C:\Users\田中, arrives whole.
std::optional<std::string> EnvironmentVariable(const char* name);

}  // namespace kelo::platform

#endif  // KELO_PLATFORM_ENVIRONMENT_H
