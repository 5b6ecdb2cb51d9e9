// SPDX-License-Identifier: MIT
// The first export call in a fresh process with the 10,000-device table, against the
// floor measured in the same run: a fresh process that reads the file once into a new
// buffer with read() and finds its line ends with memchr. Each round starts one
// process of each (kelo_first_call). Goals: the first call at most 3 times the
// floor; its process's peak resident size at most the table's size and 10 MB.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_timing.h"
#include "device_tables.h"

extern char** environ;

namespace {

constexpr double kRatioTarget = 3;
constexpr double kResidentAboveTableMB = 10;

struct Run {
    double milliseconds = 0;
    double residentMB = 0;
};

std::string FirstCallProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelo_first_call")
        .string();
}

// Runs kelo_first_call `mode` `table` and reads what it prints.
bool RunFirstCall(const std::string& mode, const std::string& table, Run& run) {
    int output[2];
    if (::pipe(output) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string program = FirstCallProgram();
    std::vector<char*> arguments = {const_cast<char*>(program.c_str()),
                                    const_cast<char*>(mode.c_str()),
                                    const_cast<char*>(table.c_str()), nullptr};
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string printed;
    char chunk[256];
    for (ssize_t got; (got = ::read(output[0], chunk, sizeof chunk)) > 0;)
        printed.append(chunk, got);
    ::close(output[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return false;
    }
    long long nanoseconds = 0;
    long kibibytes = 0;
    if (std::sscanf(printed.c_str(), "%lld %ld", &nanoseconds, &kibibytes) != 2) return false;
    run.milliseconds = static_cast<double>(nanoseconds) / 1e6;
    run.residentMB = static_cast<double>(kibibytes) * 1024 / 1e6;
    return true;
}

void FirstCall(benchmark::State& state) {
    const std::string text = kelo::bench::MakeDeviceTable(10'000);
    const std::string table = kelo::bench::WriteTemporaryFile(text, "first-call");
    std::vector<double> floorMs, firstMs, firstResident, floorResident;
    for (auto _ : state) {
        Run floor, first;
        if (!RunFirstCall("floor", table, floor) || !RunFirstCall("export", table, first)) {
            state.SkipWithError("kelo_first_call failed");
            break;
        }
        floorMs.push_back(floor.milliseconds);
        firstMs.push_back(first.milliseconds);
        floorResident.push_back(floor.residentMB);
        firstResident.push_back(first.residentMB);
    }
    std::filesystem::remove(table);
    const double tableMB = static_cast<double>(text.size()) / 1e6;
    const double ratio = kelo::bench::Median(firstMs) / kelo::bench::Median(floorMs);
    const double resident = kelo::bench::Median(firstResident);
    state.counters["table_MB"] = tableMB;
    state.counters["floor_ms"] = kelo::bench::Median(floorMs);
    state.counters["first_call_ms"] = kelo::bench::Median(firstMs);
    state.counters["first_per_floor"] = ratio;
    state.counters["MB_per_s"] = tableMB / (kelo::bench::Median(firstMs) / 1e3);
    state.counters["peak_rss_MB"] = resident;
    state.counters["floor_peak_rss_MB"] = kelo::bench::Median(floorResident);
    const bool fast = ratio <= kRatioTarget;
    const bool small = resident <= tableMB + kResidentAboveTableMB;
    state.counters["goal_first_per_floor"] = kRatioTarget;
    state.counters["goal_peak_rss_MB"] = tableMB + kResidentAboveTableMB;
    state.SetLabel(std::string(fast ? "time at goal" : "time above goal") +
                   (small ? ", memory at goal" : ", memory above goal"));
}

}  // namespace

BENCHMARK(FirstCall)->Iterations(15)->Unit(benchmark::kMillisecond);
