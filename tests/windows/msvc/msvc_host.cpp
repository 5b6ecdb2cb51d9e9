// A host as an MSVC-built application is: compiled for the Microsoft ABI, linked
// against KeloCaptureCardID.lib by the decorated names of the public header, with no
// runtime library of its own. It asks at least one question of every family and
// exits with a bit set of the answers that were wrong: 0 when all were right.
//
// The store beside it knows one device (msvc_store.cpp). Families whose values it
// does not hold are asked about an unknown device, whose answers are the defaults.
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
    unsigned int bit = 1;
    const auto expect = [&](bool right) {
        if (!right) wrong |= bit;
        bit <<= 1;
    };

    // Text, by PnP identifier and by name.
    expect(TextIs(GetStreamEngineName, kDevice, "MSVC Stream Engine"));
    expect(TextIs(GetAudioStreamEngineName, kDeviceName, "MSVC Audio Engine"));
    expect(!TextIs(GetStreamEngineName, kUnknown, ""));

    // Latency: 1920x1080 covers 1280x720; 80 ms in 100-ns units.
    char resolution[] = "1280x720";
    expect(GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, resolution) == 800000);
    expect(GetDeviceLatency(kDevice, LATENCY_FORMAT_YUY2, resolution) == 0);

    // Numbers, flags and classification: the defaults for a device the store lacks.
    KELO_ULONG pattern = 7;
    expect(!GetColorPattern(kUnknown, &pattern) && pattern == 7);
    expect(GetDefaultVideoFormat(kUnknown) == 0);
    expect(GetDevicePtsCorrection(kUnknown) == 0);
    expect(IsIgnoreOriginalPts(kUnknown));
    expect(!IsHasSDISource(kUnknown));
    expect(!DetectionCardSupport(kUnknown));
    int apiType = 7;
    expect(!GetDeviceApiType(kUnknown, &apiType) && apiType == 7);

    // Detection: an unknown device is not supported, and nothing is written.
    KELO_DEVICE_CAP caps = KELO_CAP_GENERAL_B;
    expect(KELO_AutoDetection(kUnknown, nullptr, nullptr, &caps) == 0 &&
           caps == KELO_CAP_GENERAL_B);
    return wrong;
}
