// SPDX-License-Identifier: MIT
#include "concurrent_calls.h"

#include <algorithm>
#include <set>
#include <thread>

#include "start_line.h"

namespace stress {
namespace {

// Compares the answers that several threads get with those of a single-threaded run.
// CallConcurrently lists every (device, call) pair, records the expected answer at the same index,
// and lets the workers walk the pairs from staggered offsets. The workers only read the pairs and
// expectations and write to a ThreadResult of their own, so they share no counter. A pair holds
// bare pointers to an identifier copy and to the caller's span, which must both outlive the
// workers.
struct Pair {
    char* device;
    const ExportCall* call;
};

struct ThreadResult {
    std::size_t mismatches = 0;
    std::string firstMismatch;
};

}  // namespace

ConcurrencyReport CallConcurrently(const std::vector<std::string>& devices,
                                   std::span<const ExportCall> calls, int threads,
                                   int callsPerThread) {
    // The exports never write through the identifier; these copies are theirs to read.
    std::vector<std::string> identifiers = devices;
    std::vector<Pair> pairs;
    for (std::string& device : identifiers) {
        for (const ExportCall& call : calls) pairs.push_back(Pair{device.data(), &call});
    }
    std::vector<Answer> expected;
    expected.reserve(pairs.size());
    for (const Pair& pair : pairs) expected.push_back(pair.call->call(pair.device));

    ConcurrencyReport report;
    std::set<std::pair<std::int64_t, std::string>> distinct;
    for (const Answer& answer : expected) {
        distinct.emplace(answer.result, std::string(answer.written.begin(), answer.written.end()));
    }
    report.distinctAnswers = distinct.size();

    std::vector<ThreadResult> results(static_cast<std::size_t>(threads));
    StartLine start(threads);
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                ThreadResult& result = results[static_cast<std::size_t>(t)];
                const std::size_t offset =
                    pairs.size() * static_cast<std::size_t>(t) / static_cast<std::size_t>(threads);
                start.ArriveAndWait();
                for (int i = 0; i < callsPerThread; ++i) {
                    const std::size_t at = (offset + static_cast<std::size_t>(i)) % pairs.size();
                    if (pairs[at].call->call(pairs[at].device) == expected[at]) continue;
                    if (result.mismatches++ == 0) {
                        result.firstMismatch =
                            std::string(pairs[at].call->name) + " for " + pairs[at].device;
                    }
                }
            });
        }
    }
    for (const ThreadResult& result : results) {
        if (report.mismatches == 0) report.firstMismatch = result.firstMismatch;
        report.mismatches += result.mismatches;
    }
    report.calls = static_cast<std::size_t>(threads) * static_cast<std::size_t>(callsPerThread);
    return report;
}

}  // namespace stress
