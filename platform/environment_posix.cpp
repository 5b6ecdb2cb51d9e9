// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "platform/environment.h"

namespace kelo::platform {

// Copies the value out of getenv's storage; a variable set to nothing gives an empty string, not
// nullopt.
std::optional<std::string> EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

}  // namespace kelo::platform
