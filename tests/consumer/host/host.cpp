// A host as small as one can be: asks the installed library two questions about the
// device named on its command line and prints the answers.
#include <KeloCaptureCardID.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: host <PnP identifier>\n");
        return 2;
    }
    std::string device = argv[1];
    char engine[256] = {};
    const bool found = GetStreamEngineName(device.data(), engine, sizeof engine - 1);
    std::string resolution = "1280x720";
    const int latency = GetDeviceLatency(device.data(), LATENCY_FORMAT_MJPG, resolution.data());
    std::printf("GetStreamEngineName: %s\n", found ? engine : "(not found)");
    std::printf("GetDeviceLatency MJPG 1280x720: %d\n", latency);
    return 0;
}
