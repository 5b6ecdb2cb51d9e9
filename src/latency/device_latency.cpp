// SPDX-License-Identifier: MIT
// GetDeviceLatency: one "Latency" lookup, read as a latency table.
#include "KeloCaptureCardID.h"
#include "latency/latency_table.h"
#include "store/query_frame.h"

int GetDeviceLatency(char* device, LATENCY_FORMAT format, char* resolution) {
    return kelo::QueryValue(
        device, kelo::Lookup::ByPnpid, "Latency", 0,
        [&](std::string_view value) { return kelo::LatencyFor(value, format, resolution); });
}
