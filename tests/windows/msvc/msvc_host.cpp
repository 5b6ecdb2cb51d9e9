// SPDX-License-Identifier: MIT
// A host as an MSVC-built application is: compiled for the Microsoft ABI, linked
// against KeloCaptureCardID.lib by the decorated names of the public header, with no
// runtime library of its own. It asks at least one question of every family and
// exits with the number of the first answer that was wrong (counting from 1), or 0
// when all were right. (An exit status reaches the test through wine in 8 bits.)
//
// The store beside it knows one device (msvc_store.cpp); an unknown device gets the
// answers for missing keys.
#include "KeloCaptureCardID.h"
#include "host_runtime.h"

namespace {

char kDevice[] = "PCI\\VEN_F00D&DEV_0001";
char kDeviceName[] = "Microsoft ABI Capture";
char kUnknown[] = "PCI\\VEN_0000&DEV_0000";

bool SameText(const char* text, int length, const char* expected) {
    int i = 0;
    for (; i < length && expected[i] != '\0'; ++i) {
        if (text[i] != expected[i]) return false;
    }
    return i == length && expected[i] == '\0';
}

int Length(const char* text) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// A text query's answer into a buffer that starts zeroed: found, and exactly `expected`.
bool TextIs(bool (*query)(char*, char*, int), char* device, const char* expected) {
    char buffer[64] = {};
    return query(device, buffer, 63) && SameText(buffer, Length(buffer), expected);
}

}  // namespace

unsigned int HostMain() {
    unsigned int wrong = 0;
    unsigned int asked = 0;
    const auto expect = [&](bool right) {
        ++asked;
        if (!right && wrong == 0) wrong = asked;
    };

    // Text, by PnP identifier and by name.
    expect(TextIs(GetStreamEngineName, kDevice, "MSVC Stream Engine"));
    expect(TextIs(GetAudioStreamEngineName, kDeviceName, "MSVC Audio Engine"));
    expect(!TextIs(GetStreamEngineName, kUnknown, ""));

    // Numbers: a decimal through a KELO_ULONG*, a hexadecimal, milliseconds in 100 ns.
    KELO_ULONG pattern = 7;
    expect(GetColorPattern(kDevice, &pattern) && pattern == 0xFFFFFFFFu);
    expect(GetDefaultVideoFormat(kDevice) == 0x1F);
    expect(GetDevicePtsCorrection(kDevice) == 50000);
    pattern = 7;
    expect(!GetColorPattern(kUnknown, &pattern) && pattern == 7);

    // Flags, and the one whose missing key answers true.
    expect(IsHasSDISource(kDevice));
    expect(!IsIgnoreOriginalPts(kDevice));
    expect(IsIgnoreOriginalPts(kUnknown));

    // Classification, IsNoCrossbarDevice with its two lookups on one instance.
    expect(DetectionCardSupport(kDevice));
    expect(!DetectionCardSupport(kUnknown));
    expect(IsNoCrossbarDevice(kDevice));
    int apiType = 0;
    expect(GetDeviceApiType(kDevice, &apiType) && apiType == 3);
    expect(GetDeviceApiType(kUnknown, &apiType) && apiType == 1);

    // Latency: 1920x1080 covers 1280x720; 80 ms in 100-ns units.
    char resolution[] = "1280x720";
    expect(GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, resolution) == 800000);
    expect(GetDeviceLatency(kDevice, LATENCY_FORMAT_YUY2, resolution) == 0);

    // Detection without filters: whether the store knows the device; nothing is written.
    KELO_DEVICE_CAP caps = KELO_CAP_GENERAL_B;
    expect(KELO_AutoDetection(kDevice, nullptr, nullptr, &caps) == 1 && caps == KELO_CAP_GENERAL_B);
    expect(KELO_AutoDetection(kUnknown, nullptr, nullptr, &caps) == 0 &&
           caps == KELO_CAP_GENERAL_B);
    return wrong;
}
