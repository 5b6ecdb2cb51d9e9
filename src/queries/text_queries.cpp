// SPDX-License-Identifier: MIT
// The text queries: each copies one key's value into the caller's buffer.
#include "KeloCaptureCardID.h"
#include "queries/text_copy.h"
#include "store/query_frame.h"

namespace {

using kelo::Lookup;

// False means either that the key was not found or that CopyText refused the value; the caller
// cannot tell which. The value is a view into the session's buffer, so it has to be copied inside
// the lambda, before QueryValue returns and the session ends.
bool QueryText(char* device, Lookup lookup, const char* key, char* destination, int length) {
    return kelo::QueryValue(device, lookup, key, false, [&](std::string_view value) {
        return kelo::CopyText(value, destination, length);
    });
}

}  // namespace

// A value of exactly `length` bytes is accepted and leaves no room for a NUL, so a caller that
// wants a C string must zero a larger buffer beforehand.
bool GetStreamEngineName(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "StreamEngineName", destination, length);
}
bool GetStreamEngineFilterName(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "StreamEngineFilterName", destination, length);
}
// Looks the device up by name; the ByPnpid variant reads the same key through the other lookup.
bool GetAudioStreamEngineName(char* deviceName, char* destination, int length) {
    return QueryText(deviceName, Lookup::ByName, "AudioStreamEngineName", destination, length);
}
bool GetAudioStreamEngineNameByPnpid(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "AudioStreamEngineName", destination, length);
}
bool GetAudioStreamEngineFilterName(char* deviceName, char* destination, int length) {
    return QueryText(deviceName, Lookup::ByName, "AudioStreamEngineFilterName", destination,
                     length);
}
bool GetAudioStreamEngineFilterNameByPnpid(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "AudioStreamEngineFilterName", destination, length);
}
// The device's type is not checked here: whichever device has the key gets an answer.
bool GetUVCCaptureFilterName(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "CaptureFilterName", destination, length);
}
bool GetDeviceNickName(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "DeviceName", destination, length);
}
bool GetSupport5994FpsVersion(char* device, char* destination, int length) {
    return QueryText(device, Lookup::ByPnpid, "Support5994Version", destination, length);
}
