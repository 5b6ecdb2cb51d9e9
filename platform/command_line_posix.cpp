// SPDX-License-Identifier: MIT
#include "platform/command_line.h"

namespace kelo::platform {

// Copies every argument before taking pointers, since a growing vector could move the strings.
Utf8Arguments::Utf8Arguments(int argc, char** argv) : values_(argv, argv + argc) {
    for (const std::string& value : values_) pointers_.push_back(value.c_str());
    pointers_.push_back(nullptr);
}

}  // namespace kelo::platform
