// SPDX-License-Identifier: MIT
#include "device_tables.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace kelo::bench {
namespace {

// Half the devices are USB, half PCI, some with a revision, as a host's device list
// would mix them: sections of several lengths.
std::string SectionName(int device) {
    // Devices 2n and 2n+1 share the number n, and the USB or PCI prefix keeps their names
    // distinct: 4320 gives USB\VID_F1A0&PID_0870, 4321 gives PCI\VEN_F1A0&DEV_0870.
    char name[48];
    if (device % 2 == 0) {
        std::snprintf(name, sizeof name, "USB\\VID_F1A0&PID_%04X", device / 2);
    } else {
        std::snprintf(name, sizeof name, "PCI\\VEN_F1A0&DEV_%04X", device / 2);
    }
    // A remainder of 3 is always odd, so only every second PCI device gets the suffix: device 3
    // does, device 1 does not.
    return device % 4 == 3 ? std::string(name) + "&REV_01" : std::string(name);
}

}  // namespace

std::string LongLatencyValue() {
    constexpr std::size_t kLength = 255;
    const std::string small = "_640x480>10";
    const std::string last = "_1920x1080>80";
    // The loop condition reserves room for `last`, so the final resize only pads and never cuts it
    // off. From 4 bytes, 21 copies of 11 bytes make 235; `last` brings that to 248, and seven
    // semicolons fill up to 255.
    std::string value = "H264";
    while (value.size() + small.size() + last.size() <= kLength) value += small;
    value += last;
    value.resize(kLength, ';');  // empty entries fill the rest
    return value;
}

// Every device's entries; a value ending in '#' gets the device's number in its place.
constexpr std::pair<const char*, const char*> kEntries[] = {
    {"FriendlyName", "Example Bench Card #"},
    {"DeviceName", "Bench Card #"},
    {"DeviceType", "General Capture"},
    {"StreamEngineName", "Example Bench Stream Engine"},
    {"StreamEngineFilterName", "Example Bench Stream Engine Filter"},
    {"AudioStreamEngineName", "Example Bench Audio Engine"},
    {"AudioStreamEngineFilterName", "Example Bench Audio Engine Filter"},
    {"CaptureFilterName", "Example Bench Capture #"},
    {"Support5994Version", "2.4.#"},
    {"ColorFormulaPattern", "2"},
    {"StillPinInfo", "1"},
    {"SupportVideoFormat", "0x1F"},
    {"DeviceSupportVideoFormat", "0x3FF"},
    {"DevicePtsCorrection", "5"},
    {"AlwaysFullRangeColor", "1"},
    {"DisableDefaultBuffer", "0"},
    {"SdiSource", "1"},
    {"IgnoreOriginalPts", "0"},
    {"FlipRgbSource", "0"},
    {"DisableVideoStreamEngine", "0"},
    {"SupportOriginalForMjpg", "1"},
    {"GraphAPI", "SWEncodeGraph"},
    {"IsWebCam", "FALSE"},
    {"HasScaler", "TRUE"},
    {"HardCodeSupportResolution", "false"},
    {"MultiAudio", "TRUE"},
    {"VolumeControl", "AudioStreamEngine"},
    {"DeviceApiType", "QT430DEVICEAPI"},
    {"NoCrossbar", "FALSE"},
    {"Latency", "H264_1280x720>60_1920x1080>80;MJPG_1920x1080>33;YUY2_640x480>20_1920x1080>40"},
};
// The header's count is written by hand, so adding or dropping an entry fails to compile until
// both agree.
static_assert(std::size(kEntries) == kKeysPerDevice);

std::vector<std::string> DeviceKeys() {
    std::vector<std::string> keys;
    for (const auto& entry : kEntries) keys.emplace_back(entry.first);
    return keys;
}

// Zero devices give just the leading comment line. The long "Latency" value appears only if the
// table reaches kLongLatencyDevice, so it needs at least two devices.
std::string MakeDeviceTable(int devices) {
    std::string text = "; generated for the benchmarks; every device is invented\n";
    for (int device = 0; device < devices; ++device) {
        text += "\n[" + SectionName(device) + "]\n";
        for (const auto& [key, value] : kEntries) {
            std::string entry = value;
            // back() needs a non-empty string, so no value in kEntries may be empty. For device
            // 12, "2.4.#" becomes "2.4.12".
            if (entry.back() == '#') entry.replace(entry.size() - 1, 1, std::to_string(device));
            // The string_view makes this compare characters; two plain const char* would compare
            // addresses.
            if (std::string_view(key) == "Latency" && device == kLongLatencyDevice) {
                entry = LongLatencyValue();
            }
            text += std::string(key) + " = " + entry + "\n";
        }
    }
    return text;
}

// The section name stays an exact prefix of the identifier, whatever the device.
std::string DeviceIdentifier(int device) { return SectionName(device) + "&MI_00\\6&1A2B3C&0&0000"; }

std::string WriteTemporaryFile(const std::string& text, const std::string& tag) {
    // The process ID keeps concurrent runs apart, but a repeated tag within one process overwrites
    // the earlier file. Removing the file is left to the caller.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kelo-bench-" + tag + "-" + std::to_string(::getpid()) + ".ini");
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

}  // namespace kelo::bench
