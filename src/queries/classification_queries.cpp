// SPDX-License-Identifier: MIT
// The classification queries: each tests one key's value for a word, or the key's
// presence. IsNoCrossbarDevice looks up a second key when the first one calls for it.
#include <string_view>

#include "KeloCaptureCardID.h"
#include "queries/word_tests.h"
#include "store/query_frame.h"

namespace {

using kelo::Lookup;
using WordTest = bool (*)(std::string_view value, std::string_view word);

// GetDeviceApiType's number when "DeviceApiType" is missing or names none of the words.
constexpr int kPlainApiType = 1;

bool HasKey(char* device, const char* key) {
    return kelo::QueryValue(device, Lookup::ByPnpid, key, false,
                            [](std::string_view) { return true; });
}

bool TestValue(char* device, const char* key, WordTest test, std::string_view word) {
    return kelo::QueryValue(device, Lookup::ByPnpid, key, false,
                            [&](std::string_view value) { return test(value, word); });
}

// The first word of the list that the value contains decides; the order matters.
int ApiTypeOf(std::string_view value) {
    struct ApiWord {
        std::string_view word;
        int apiType;
    };
    static constexpr ApiWord kApiWords[] = {
        {"HWENCODEDEVICEAPI", 2},
        {"QT430DEVICEAPI", 3},
        {"RB280DEVICEAPI", 4},
    };
    for (const ApiWord& apiWord : kApiWords) {
        if (kelo::Contains(value, apiWord.word)) return apiWord.apiType;
    }
    return kPlainApiType;
}

}  // namespace

bool DetectionCardSupport(char* device) {
    return device != nullptr && HasKey(device, "DeviceType");
}

bool GetDeviceApiType(char* device, int* apiType) {
    if (apiType == nullptr) return false;
    *apiType = kelo::QueryValue(device, Lookup::ByPnpid, "DeviceApiType", kPlainApiType, ApiTypeOf);
    return true;
}

bool IsKeloSwEncode(char* device) {
    return TestValue(device, "GraphAPI", kelo::Equals, "SWEncodeGraph");
}
bool IsKeloUVCDevice(char* device) { return TestValue(device, "DeviceType", kelo::Equals, "UVC"); }
bool IsKeloWebcamDevice(char* device) {
    return TestValue(device, "IsWebCam", kelo::ContainsAfterUpperCasing, "TRUE");
}
bool IsDeviceHasScaler(char* device) {
    return TestValue(device, "HasScaler", kelo::ContainsAfterUpperCasing, "TRUE");
}
bool UseHardCodeSupportResolution(char* device) {
    return TestValue(device, "HardCodeSupportResolution", kelo::ContainsAfterUpperCasing, "TRUE");
}
bool IsMultiAudioDevice(char* device) {
    return TestValue(device, "MultiAudio", kelo::Contains, "TRUE");
}
bool IsUseAudioSECtrlVolume(char* device) {
    return TestValue(device, "VolumeControl", kelo::Contains, "AudioStreamEngine");
}

// A device whose "DeviceType" does not name "General" has no crossbar; a "General"
// one has none only when its "NoCrossbar" entry says "TRUE". Both lookups share the
// call's instance, and the buffer is zeroed again before the second.
bool IsNoCrossbarDevice(char* device) {
    kelo::StoreSession session;
    const auto deviceType = session.Find(Lookup::ByPnpid, device, "DeviceType");
    if (!deviceType || !kelo::Contains(*deviceType, "General")) return true;
    const auto noCrossbar = session.Find(Lookup::ByPnpid, device, "NoCrossbar");
    return noCrossbar && kelo::Contains(*noCrossbar, "TRUE");
}
