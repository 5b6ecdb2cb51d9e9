// SPDX-License-Identifier: MIT
// The frame every store-backed export runs: a fresh store instance, a zeroed
// 256-byte value buffer, one lookup, the family's interpretation, and the release
// of the instance on every way out.
#ifndef KELO_STORE_QUERY_FRAME_H
#define KELO_STORE_QUERY_FRAME_H

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "store_abi/store_binding.h"

namespace kelo {

using store::Lookup;

inline constexpr int kValueBufferSize = 256;

// One call's store instance and value buffer. Both live only as long as the session.
class StoreSession {
  public:
    StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    // Zero-fills the value buffer and looks `key` up. A found value is the buffer's
    // text up to its first NUL, and never reaches past the buffer. The session holds
    // the instance across the lookup and nothing else that needs releasing, and no
    // caller may hold such a thing across Find either: on Windows a Microsoft-built
    // store's exception leaves the library's frames without their destructors, and
    // the lookup releases only the instance (store_abi/store_binding.h).
    std::optional<std::string_view> Find(Lookup lookup, char* device, const char* key);

  private:
    std::shared_ptr<store::StoreInstance> instance_;
    std::array<char, kValueBufferSize> buffer_;
};

// One lookup on a fresh session: `interpret(value)` when the key is found, else `missing`.
template <typename Result, typename Interpret>
Result QueryValue(char* device, Lookup lookup, const char* key, Result missing,
                  Interpret interpret) {
    StoreSession session;
    const std::optional<std::string_view> value = session.Find(lookup, device, key);
    return value ? static_cast<Result>(interpret(*value)) : missing;
}

}  // namespace kelo

#endif  // KELO_STORE_QUERY_FRAME_H
