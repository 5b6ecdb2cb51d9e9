// SPDX-License-Identifier: MIT
#include "queries/text_copy.h"

#include <cstring>

namespace kelo {

bool CopyText(std::string_view value, char* destination, int length) {
    // Tested first, so an empty value succeeds even with a null destination.
    if (value.empty()) return true;
    // The sign is tested before the cast, which would make -1 a huge size.
    if (destination == nullptr || length < 0 || value.size() > static_cast<std::size_t>(length)) {
        return false;
    }
    std::memcpy(destination, value.data(), value.size());
    return true;
}

}  // namespace kelo
