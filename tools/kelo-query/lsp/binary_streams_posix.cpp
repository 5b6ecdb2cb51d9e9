// SPDX-License-Identifier: MIT
#include "lsp/lsp_command.h"

namespace kelo_query {

// POSIX streams pass every byte as it is.
void UseBinaryStandardStreams() {}

}  // namespace kelo_query
