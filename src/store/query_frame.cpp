// SPDX-License-Identifier: MIT
#include "store/query_frame.h"

#include <cstring>

namespace kelo {

StoreSession::StoreSession() : instance_(store::MakeStoreInstance()) {}

std::optional<std::string_view> StoreSession::Find(Lookup lookup, char* device, const char* key) {
    buffer_.fill('\0');
    if (!store::LookUp(instance_, lookup, device, key, buffer_.data(), kValueBufferSize)) {
        return std::nullopt;
    }
    // memchr, not std::find: it reads the buffer a vector at a time, not byte by byte.
    const auto* nul = static_cast<const char*>(std::memchr(buffer_.data(), '\0', buffer_.size()));
    const std::size_t length =
        nul == nullptr ? buffer_.size() : static_cast<std::size_t>(nul - buffer_.data());
    return std::string_view(buffer_.data(), length);
}

}  // namespace kelo
