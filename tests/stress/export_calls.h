// SPDX-License-Identifier: MIT
// Every export that asks the store, as one table: how a host would call it, and what
// the call gave back, so that stress and fault tests can treat all of them alike.
#ifndef KELO_TESTS_STRESS_EXPORT_CALLS_H
#define KELO_TESTS_STRESS_EXPORT_CALLS_H

#include <array>
#include <cstdint>
#include <span>

namespace stress {

inline constexpr int kDestinationSize = 256;

// One call's outcome: its result, and the bytes of its out-parameter after the call
// (the destination of a text query, the number of a pointer query). Taking it
// allocates nothing, so an allocation during a call is the export's own.
struct Answer {
    std::int64_t result = 0;
    std::array<char, kDestinationSize> written{};
    friend bool operator==(const Answer&, const Answer&) = default;
};

struct ExportCall {
    const char* name;
    Answer (*call)(char* device);
};

// The exports that run the store frame, each called with valid out-parameters.
// GetDeviceLatency appears once per format and resolution asked.
std::span<const ExportCall> FrameExports();

using TextQuery = bool (*)(char* device, char* destination, int length);

struct TextExport {
    const char* name;
    TextQuery query;
};

// The nine text queries.
std::span<const TextExport> TextExports();

// Every key the exports read. A store that answers all of them for a device makes
// each export read its value.
std::span<const char* const> StoreKeys();

// What the text queries' destinations are filled with before a call.
inline constexpr char kUntouched = 'X';

}  // namespace stress

#endif  // KELO_TESTS_STRESS_EXPORT_CALLS_H
