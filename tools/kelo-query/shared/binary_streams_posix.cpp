// SPDX-License-Identifier: MIT
#include "shared/binary_streams.h"

namespace kelo::query {

// POSIX streams pass every byte as it is.
StandardOutput::StandardOutput() = default;
StandardOutput::~StandardOutput() = default;

void UseBinaryStandardStreams() {}

}  // namespace kelo::query
