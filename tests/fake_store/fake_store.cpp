// SPDX-License-Identifier: MIT
#define FAKE_STORE_BUILDING
#include "fake_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "store_abi/store_provider.h"

namespace fake_store {
namespace {

// One programmed answer. A device of nullopt answers only a lookup made with a null identifier,
// which is a different case from an empty identifier.
struct ProgrammedValue {
    Operation operation;
    std::optional<std::string> device;
    std::string key;
    std::string value;
};

// Enough for any test; recording stops rather than allocate once it is full.
constexpr std::size_t kRecordCapacity = 1 << 16;

struct State {
    // Answer stops adding at this capacity and Reset's clear keeps it, so push_back never
    // reallocates and recording allocates nothing.
    State() { lookups.reserve(kRecordCapacity); }

    // Lookups that record take it exclusively; with recording off they only read, and
    // share it, so that concurrent callers are not serialised by the fake.
    std::shared_mutex mutex;
    std::vector<ProgrammedValue> values;
    std::vector<LookupRecord> lookups;
    bool throwOnLookup = false;
    // Atomic because Answer reads it before it holds a lock, to choose which lock to take.
    std::atomic<bool> recording = true;
};

// Built on the first call, the reservation included. A test that counts allocations must therefore
// touch the fake first, as Reset in SetUp does.
State& TheState() {
    static State state;
    return state;
}

// The null test has to come before the comparison, since comparing a std::string with a null
// pointer is undefined.
bool SameDevice(const std::optional<std::string>& programmed, const char* device) {
    return programmed ? device != nullptr && *programmed == device : device == nullptr;
}

// The result points into state.values, so it holds only while the caller keeps its lock: SetValue
// and Reset may move or destroy the element.
const ProgrammedValue* Find(const State& state, Operation operation, const char* device,
                            std::string_view key) {
    for (const ProgrammedValue& programmed : state.values) {
        if (programmed.operation == operation && programmed.key == key &&
            SameDevice(programmed.device, device)) {
            return &programmed;
        }
    }
    return nullptr;
}

bool Answer(Operation operation, const void* instance, char* device, const char* key, char* buffer,
            int size) {
    State& state = TheState();
    std::unique_lock exclusive(state.mutex, std::defer_lock);
    std::shared_lock shared(state.mutex, std::defer_lock);
    if (state.recording) {
        exclusive.lock();
    } else {
        shared.lock();
    }
    const std::string_view keyText = key == nullptr ? std::string_view() : key;
    // Asks which lock is held instead of reading recording again: SetRecording may have switched
    // it in between, and a push under the shared lock would race with other callers.
    if (exclusive.owns_lock() && state.lookups.size() < kRecordCapacity) {
        const bool allZero = buffer != nullptr && size >= 0 &&
                             std::all_of(buffer, buffer + size, [](char c) { return c == '\0'; });
        // Only the device pointer and a view of the key are kept, so a test may read their text
        // only while the caller's strings live.
        state.lookups.push_back(LookupRecord{operation, device, keyText, allZero, size, instance});
    }
    if (state.throwOnLookup) throw StoreFailure();
    // A false answer leaves the buffer untouched. Ruling out sizes below 1 here also keeps the
    // casts to size_t below from turning a negative size into a huge one.
    if (key == nullptr || buffer == nullptr || size < 1) return false;
    const ProgrammedValue* found = Find(state, operation, device, keyText);
    if (found == nullptr) return false;
    // With a size of 256, a 300-byte value is cut to 256 bytes without a NUL, while a 3-byte value
    // gets its NUL at index 3 and the bytes after that stay as they were.
    const std::size_t length = std::min(found->value.size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, found->value.data(), length);
    if (length < static_cast<std::size_t>(size)) buffer[length] = '\0';
    return true;
}

}  // namespace

void Reset() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.values.clear();
    state.lookups.clear();
    state.throwOnLookup = false;
    state.recording = true;
}

void SetValue(Operation operation, std::optional<std::string> device, std::string key,
              std::string value) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Dropping the earlier answer first keeps one value per operation, device and key. Find
    // returns the first match, so an old entry left in place would hide the new one.
    state.values.erase(std::remove_if(state.values.begin(), state.values.end(),
                                      [&](const ProgrammedValue& programmed) {
                                          return programmed.operation == operation &&
                                                 programmed.device == device &&
                                                 programmed.key == key;
                                      }),
                       state.values.end());
    state.values.push_back(
        ProgrammedValue{operation, std::move(device), std::move(key), std::move(value)});
}

void SetValue(std::string device, std::string key, std::string value) {
    SetValue(Operation::ByPnpid, std::move(device), std::move(key), std::move(value));
}

void ThrowOnLookup(bool enabled) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.throwOnLookup = enabled;
}

void SetRecording(bool enabled) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.recording = enabled;
}

std::vector<LookupRecord> Lookups() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.lookups;
}

}  // namespace fake_store

namespace kelo::store_abi {

bool GetValueByPnpid(const void* instance, char* pnpid, const char* key, char* buffer, int size) {
    return fake_store::Answer(fake_store::Operation::ByPnpid, instance, pnpid, key, buffer, size);
}

bool GetValueByName(const void* instance, char* name, const char* key, char* buffer, int size) {
    return fake_store::Answer(fake_store::Operation::ByName, instance, name, key, buffer, size);
}

}  // namespace kelo::store_abi
