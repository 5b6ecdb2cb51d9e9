#include "device_tables.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

// Half the devices are USB, half PCI, some with a revision, as a host's device list
// would mix them: sections of several lengths.
std::string SectionName(int device) {
    char name[48];
    if (device % 2 == 0) {
        std::snprintf(name, sizeof name, "USB\\VID_F1A0&PID_%04X", device / 2);
    } else {
        std::snprintf(name, sizeof name, "PCI\\VEN_F1A0&DEV_%04X", device / 2);
    }
    return device % 4 == 3 ? std::string(name) + "&REV_01" : std::string(name);
}

}  // namespace

std::string LongLatencyValue() {
    constexpr std::size_t kLength = 255;
    const std::string small = "_640x480>10";
    const std::string last = "_1920x1080>80";
    std::string value = "H264";
    while (value.size() + small.size() + last.size() <= kLength) value += small;
    value += last;
    value.resize(kLength, ';');  // empty entries fill the rest
    return value;
}

std::string MakeDeviceTable(int devices) {
    std::string text = "; generated for the benchmarks; every device is invented\n";
    for (int device = 0; device < devices; ++device) {
        const std::string n = std::to_string(device);
        text += "\n[" + SectionName(device) + "]\n";
        text += "FriendlyName = Example Bench Card " + n + "\n";
        text += "DeviceName = Bench Card " + n + "\n";
        text += "DeviceType = General Capture\n";
        text += "StreamEngineName = Example Bench Stream Engine\n";
        text += "StreamEngineFilterName = Example Bench Stream Engine Filter\n";
        text += "AudioStreamEngineName = Example Bench Audio Engine\n";
        text += "AudioStreamEngineFilterName = Example Bench Audio Engine Filter\n";
        text += "CaptureFilterName = Example Bench Capture " + n + "\n";
        text += "Support5994Version = 2.4." + n + "\n";
        text += "ColorFormulaPattern = 2\n";
        text += "StillPinInfo = 1\n";
        text += "SupportVideoFormat = 0x1F\n";
        text += "DeviceSupportVideoFormat = 0x3FF\n";
        text += "DevicePtsCorrection = 5\n";
        text += "AlwaysFullRangeColor = 1\n";
        text += "DisableDefaultBuffer = 0\n";
        text += "SdiSource = 1\n";
        text += "IgnoreOriginalPts = 0\n";
        text += "FlipRgbSource = 0\n";
        text += "DisableVideoStreamEngine = 0\n";
        text += "SupportOriginalForMjpg = 1\n";
        text += "GraphAPI = SWEncodeGraph\n";
        text += "IsWebCam = FALSE\n";
        text += "HasScaler = TRUE\n";
        text += "HardCodeSupportResolution = false\n";
        text += "MultiAudio = TRUE\n";
        text += "VolumeControl = AudioStreamEngine\n";
        text += "DeviceApiType = QT430DEVICEAPI\n";
        text += "NoCrossbar = FALSE\n";
        text += device == kLongLatencyDevice
                    ? "Latency = " + LongLatencyValue() + "\n"
                    : "Latency = H264_1280x720>60_1920x1080>80;MJPG_1920x1080>33;"
                      "YUY2_640x480>20_1920x1080>40\n";
    }
    return text;
}

std::string DeviceIdentifier(int device) { return SectionName(device) + "&MI_00\\6&1A2B3C&0&0000"; }

std::string WriteTemporaryFile(const std::string& text, const std::string& tag) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kelo-bench-" + tag + "-" + std::to_string(::getpid()) + ".ini");
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

}  // namespace bench
