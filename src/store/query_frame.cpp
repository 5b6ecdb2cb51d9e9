#include "store/query_frame.h"

#include <algorithm>

namespace kelo {

StoreSession::StoreSession() : instance_(store::MakeStoreInstance()) {}

std::optional<std::string_view> StoreSession::Find(Lookup lookup, char* device, const char* key) {
    buffer_.fill('\0');
    if (!store::LookUp(*instance_, lookup, device, key, buffer_.data(), kValueBufferSize)) {
        return std::nullopt;
    }
    const auto end = std::find(buffer_.begin(), buffer_.end(), '\0');
    return std::string_view(buffer_.data(), static_cast<std::size_t>(end - buffer_.begin()));
}

}  // namespace kelo
