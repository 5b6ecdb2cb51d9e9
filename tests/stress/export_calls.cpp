// SPDX-License-Identifier: MIT
#include "export_calls.h"

#include <array>
#include <cstring>

#include "KeloCaptureCardID.h"

namespace stress {
namespace {

// Gives library queries of several signatures one shape, a function from a device identifier to an
// Answer, so that a single loop can run and compare them. The query is a template argument, so
// each instantiation is a plain function whose address fits ExportCall::call with no captured
// state. The return value goes to Answer::result and any out-parameter's bytes to Answer::written.
// Out-parameters start from a marker, so a query that writes nothing answers differently from one
// that writes zeros. The tables pair these functions with names, and the accessors at the end hand
// the tables out as spans.
template <TextQuery query>
Answer Text(char* device) {
    Answer answer;
    answer.written.fill(kUntouched);
    // The length passed is 255 for an array of 256 bytes, so a terminator put at
    // destination[length] would still land inside it.
    answer.result = query(device, answer.written.data(), kDestinationSize - 1);
    return answer;
}

// `auto` lets queries with different return types share this wrapper, the cast widening each to 64
// bits. `written` stays all zero, so two answers differ only by their result.
template <auto query>
Answer Plain(char* device) {
    Answer answer;
    answer.result = static_cast<std::int64_t>(query(device));
    return answer;
}

// Copies the number's bytes to the front of `written` and leaves the rest zero, so comparing two
// answers compares the numbers too. Number must be trivially copyable and at most kDestinationSize
// bytes. A 4-byte 17 on a little-endian machine gives 11 00 00 00 in hex.
template <typename Number>
Answer WithNumber(std::int64_t result, Number number) {
    Answer answer;
    answer.result = result;
    std::memcpy(answer.written.data(), &number, sizeof number);
    return answer;
}

// Result and number are both kept, so a query that returns false but still changes its
// out-parameter does not pass for one that left it alone.
template <auto query, typename Number>
Answer Pointer(char* device) {
    Number number = static_cast<Number>(0xA5A5A5A5u);  // a query that writes nothing keeps it
    const bool result = query(device, &number);
    return WithNumber(result, number);
}

template <LATENCY_FORMAT format, const char* resolution>
Answer Latency(char* device) {
    std::array<char, 16> request{};
    // At most 15 characters are copied into the zeroed array, so the last byte remains NUL;
    // "1920x1080" takes 9.
    std::strncpy(request.data(), resolution, request.size() - 1);
    Answer answer;
    answer.result = GetDeviceLatency(device, format, request.data());
    return answer;
}

// Without filters the detection only asks the store whether it knows the device.
Answer DetectionWithoutFilters(char* device) {
    // The marker shows up in the answer if the detection leaves the bits unwritten.
    KELO_DEVICE_CAP caps = static_cast<KELO_DEVICE_CAP>(0x5A5A5A5A);
    const int supported = KELO_AutoDetection(device, nullptr, nullptr, &caps);
    return WithNumber(supported, caps);
}

// Named arrays, because a string literal cannot be a template argument and Latency takes its
// resolution as one.
constexpr char k640x480[] = "640x480";
constexpr char k720x576[] = "720x576";
constexpr char k1280x720[] = "1280x720";
constexpr char k1920x1080[] = "1920x1080";

constexpr LATENCY_FORMAT kNoFormat = static_cast<LATENCY_FORMAT>(3);

// The names become the test case names of StoreFaults, so they must be unique and made of letters,
// digits and underscores; hence the suffixes on the latency rows. That suite also expects a row to
// allocate at least once and to stop at its first lookup when the store throws.
const ExportCall kFrameExports[] = {
    {"GetStreamEngineName", Text<GetStreamEngineName>},
    {"GetStreamEngineFilterName", Text<GetStreamEngineFilterName>},
    {"GetAudioStreamEngineName", Text<GetAudioStreamEngineName>},
    {"GetAudioStreamEngineNameByPnpid", Text<GetAudioStreamEngineNameByPnpid>},
    {"GetAudioStreamEngineFilterName", Text<GetAudioStreamEngineFilterName>},
    {"GetAudioStreamEngineFilterNameByPnpid", Text<GetAudioStreamEngineFilterNameByPnpid>},
    {"GetUVCCaptureFilterName", Text<GetUVCCaptureFilterName>},
    {"GetDeviceNickName", Text<GetDeviceNickName>},
    {"GetSupport5994FpsVersion", Text<GetSupport5994FpsVersion>},
    {"GetColorPattern", Pointer<GetColorPattern, KELO_ULONG>},
    {"GetStillPinInfo", Pointer<GetStillPinInfo, KELO_ULONG>},
    {"GetDefaultVideoFormat", Plain<GetDefaultVideoFormat>},
    {"GetDeviceSupportVideoFormat", Plain<GetDeviceSupportVideoFormat>},
    {"GetDevicePtsCorrection", Plain<GetDevicePtsCorrection>},
    {"IsAlwaysFullRangeColor", Plain<IsAlwaysFullRangeColor>},
    {"IsDisableDefaultBuffer", Plain<IsDisableDefaultBuffer>},
    {"IsHasSDISource", Plain<IsHasSDISource>},
    {"IsIgnoreOriginalPts", Plain<IsIgnoreOriginalPts>},
    {"IsNeedFlipRgbSource", Plain<IsNeedFlipRgbSource>},
    {"IsNotUseVideoStreamEngine", Plain<IsNotUseVideoStreamEngine>},
    {"IsSupportOrigiranlForMjpg", Plain<IsSupportOrigiranlForMjpg>},
    {"NeedRerunGraphIfNoVideoData", Plain<NeedRerunGraphIfNoVideoData>},
    {"DetectionCardSupport", Plain<DetectionCardSupport>},
    {"GetDeviceApiType", Pointer<GetDeviceApiType, int>},
    {"IsKeloSwEncode", Plain<IsKeloSwEncode>},
    {"IsKeloUVCDevice", Plain<IsKeloUVCDevice>},
    {"IsKeloWebcamDevice", Plain<IsKeloWebcamDevice>},
    {"IsDeviceHasScaler", Plain<IsDeviceHasScaler>},
    {"IsMultiAudioDevice", Plain<IsMultiAudioDevice>},
    {"IsNoCrossbarDevice", Plain<IsNoCrossbarDevice>},
    {"IsUseAudioSECtrlVolume", Plain<IsUseAudioSECtrlVolume>},
    {"UseHardCodeSupportResolution", Plain<UseHardCodeSupportResolution>},
    {"GetDeviceLatency_H264_1280x720", Latency<LATENCY_FORMAT_H264, k1280x720>},
    {"GetDeviceLatency_MJPG_1920x1080", Latency<LATENCY_FORMAT_MJPG, k1920x1080>},
    {"GetDeviceLatency_YUY2_720x576", Latency<LATENCY_FORMAT_YUY2, k720x576>},
    {"GetDeviceLatency_UYUV_640x480", Latency<LATENCY_FORMAT_UYUV, k640x480>},
    {"GetDeviceLatency_NoFormat_640x480", Latency<kNoFormat, k640x480>},
    {"KELO_AutoDetection_WithoutFilters", DetectionWithoutFilters},
};

// The same queries as the Text rows above, but unwrapped, so that a test can choose the
// destination and length itself. A text query added to one table belongs in the other as well.
const TextExport kTextExports[] = {
    {"GetStreamEngineName", GetStreamEngineName},
    {"GetStreamEngineFilterName", GetStreamEngineFilterName},
    {"GetAudioStreamEngineName", GetAudioStreamEngineName},
    {"GetAudioStreamEngineNameByPnpid", GetAudioStreamEngineNameByPnpid},
    {"GetAudioStreamEngineFilterName", GetAudioStreamEngineFilterName},
    {"GetAudioStreamEngineFilterNameByPnpid", GetAudioStreamEngineFilterNameByPnpid},
    {"GetUVCCaptureFilterName", GetUVCCaptureFilterName},
    {"GetDeviceNickName", GetDeviceNickName},
    {"GetSupport5994FpsVersion", GetSupport5994FpsVersion},
};

// Order matters to the fake store's concurrency test, which picks a value by (device * 7 + key
// index) % 15, except for "Latency". "StillPinInfo" has index 8, so device 1 gets value 0, "1"; a
// key inserted earlier shifts the values of those after it.
constexpr const char* kStoreKeys[] = {
    "StreamEngineName",
    "StreamEngineFilterName",
    "AudioStreamEngineName",
    "AudioStreamEngineFilterName",
    "CaptureFilterName",
    "DeviceName",
    "Support5994Version",
    "ColorFormulaPattern",
    "StillPinInfo",
    "SupportVideoFormat",
    "DeviceSupportVideoFormat",
    "DevicePtsCorrection",
    "AlwaysFullRangeColor",
    "DisableDefaultBuffer",
    "SdiSource",
    "IgnoreOriginalPts",
    "FlipRgbSource",
    "DisableVideoStreamEngine",
    "SupportOriginalForMjpg",
    "DeviceType",
    "GraphAPI",
    "IsWebCam",
    "HasScaler",
    "HardCodeSupportResolution",
    "MultiAudio",
    "VolumeControl",
    "DeviceApiType",
    "NoCrossbar",
    "Latency",
};

}  // namespace

// The spans view static arrays, so they stay valid for the whole run.
std::span<const ExportCall> FrameExports() { return kFrameExports; }
std::span<const TextExport> TextExports() { return kTextExports; }
std::span<const char* const> StoreKeys() { return kStoreKeys; }

}  // namespace stress
