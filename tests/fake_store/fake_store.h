// SPDX-License-Identifier: MIT
// A store library for tests: the same CTabulor, answering what a test programs and
// recording every lookup made on it. Thread-safe, so stress tests can share it. A
// lookup allocates nothing, so a test can count the library's own allocations.
#ifndef KELO_TESTS_FAKE_STORE_H
#define KELO_TESTS_FAKE_STORE_H

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#if defined(FAKE_STORE_BUILDING)
#define FAKE_STORE_API __declspec(dllexport)
#else
#define FAKE_STORE_API __declspec(dllimport)
#endif
#else
#define FAKE_STORE_API __attribute__((visibility("default")))
#endif

namespace fake_store {

enum class Operation { ByPnpid, ByName };

struct LookupRecord {
    Operation operation;
    const char* device;    // the pointer the store received
    std::string_view key;  // the library's key text; empty for a null key
    bool bufferAllZero;    // all `size` bytes were zero on entry
    int size;
    const void* instance;
};

// What the fake throws when asked to.
struct StoreFailure : std::runtime_error {
    StoreFailure() : std::runtime_error("store failure") {}
};

// Forgets every value, record and setting.
FAKE_STORE_API void Reset();

// Programs the answer to one operation for a device (nullopt: a null identifier)
// and key. The value's bytes are written as they are, followed by a NUL when it is
// shorter than the buffer: a 256-byte value fills the buffer with no NUL.
FAKE_STORE_API void SetValue(Operation operation, std::optional<std::string> device,
                             std::string key, std::string value);

// Shorthand for a value looked up by PnP identifier.
FAKE_STORE_API void SetValue(std::string device, std::string key, std::string value);

// Every lookup from now on throws StoreFailure (after recording itself).
FAKE_STORE_API void ThrowOnLookup(bool enabled);

// Recording costs a lock and a copy per lookup; stress tests can turn it off.
FAKE_STORE_API void SetRecording(bool enabled);

FAKE_STORE_API std::vector<LookupRecord> Lookups();

}  // namespace fake_store

#endif  // KELO_TESTS_FAKE_STORE_H
