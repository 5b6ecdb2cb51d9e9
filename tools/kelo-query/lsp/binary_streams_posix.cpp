// SPDX-License-Identifier: MIT
#include "lsp/lsp_command.h"

namespace kelo::query {

// POSIX streams pass every byte as it is.
void UseBinaryStandardStreams() {}

}  // namespace kelo::query
