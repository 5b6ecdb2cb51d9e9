// SPDX-License-Identifier: MIT
// kelo-query lsp on a 13 MB table of 50,000 sections: the didOpen message read (JSON
// parsed), the table checked, and its findings published as diagnostics (built and
// written as JSON), against check on the same text. The counter lsp_over_check is the
// ratio measured in one run; goal: a few times, at most kGoalRatio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "lsp/language_server.h"
#include "shared/table_check.h"

namespace {

constexpr double kGoalRatio = 3.0;
constexpr int kSections = 50'000;

// Sections of a few keys each, one in a hundred with a misspelt key, padded with
// comments to 13 MB.
std::string LargeTable() {
    std::string text;
    char line[160];
    for (int section = 0; section < kSections; ++section) {
        std::snprintf(line, sizeof line, "[USB\\VID_%04X&PID_%04X]\n", 0xF000 + section / 65536,
                      section % 65536);
        text += line;
        std::snprintf(line, sizeof line, "FriendlyName = Example Device %d of a long name\n",
                      section);
        text += line;
        text += section % 100 == 0 ? "DeviceTyep = UVC\n" : "DeviceType = UVC\n";
        text += "StreamEngineName = Example Stream Engine of a long name\n";
        text += "Latency = H264_1280x720>60_1920x1080>80;MJPG/YUY2_1920x1080>33\n\n";
    }
    while (text.size() < 13'000'000) text += "; a comment, as a large table has many\n";
    return text;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LspDiagnostics(benchmark::State& state) {
    const std::string text = LargeTable();
    const kelo::query::Json open = {{"jsonrpc", "2.0"},
                                    {"method", "textDocument/didOpen"},
                                    {"params",
                                     {{"textDocument",
                                       {{"uri", "file:///large.ini"},
                                        {"languageId", "ini"},
                                        {"version", 1},
                                        {"text", text}}}}}};
    const std::string body = open.dump();
    const std::string initialize =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})";
    double check = 0;
    double lsp = 0;
    std::size_t written = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kelo::query::CheckDeviceTable(text).size());
        check += Seconds(start);
        kelo::query::lsp::LanguageServer server(
            [&](const kelo::query::Json& message) { written += message.dump().size(); }, "bench");
        server.Receive(initialize);
        start = std::chrono::steady_clock::now();
        server.Receive(body);
        lsp += Seconds(start);
    }
    benchmark::DoNotOptimize(written);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["table_mb"] = static_cast<double>(text.size()) / 1e6;
    state.counters["check_seconds"] = check / iterations;
    state.counters["lsp_seconds"] = lsp / iterations;
    state.counters["lsp_over_check"] = lsp / check;
    state.counters["goal_ratio"] = kGoalRatio;
    state.SetLabel(lsp / check <= kGoalRatio ? "at goal" : "below goal");
}

}  // namespace

BENCHMARK(LspDiagnostics)->Unit(benchmark::kMillisecond)->Iterations(3);
