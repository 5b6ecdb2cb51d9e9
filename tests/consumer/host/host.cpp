// SPDX-License-Identifier: MIT
// A host as small as one can be: asks the library two questions about a device of the
// sample table and prints the answers.
#include <KeloCaptureCardID.h>

#include <cstdio>

int main() {
    // The exports take char*: a writable buffer, never a string literal (const char*).
    char device[] = "USB\\VID_F1A0&PID_0101";
    char resolution[] = "1280x720";
    // A text answer comes without a NUL: clear the buffer, pass a length below its size.
    char engine[256] = {};
    const bool found = GetStreamEngineName(device, engine, sizeof engine - 1);
    const int latency = GetDeviceLatency(device, LATENCY_FORMAT_MJPG, resolution);
    std::printf("GetStreamEngineName: %s\n", found ? engine : "(not found)");
    std::printf("GetDeviceLatency MJPG 1280x720: %d\n", latency);
    return 0;
}
