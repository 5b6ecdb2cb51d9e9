// SPDX-License-Identifier: MIT
// The 23 attribute exports (numbers, flags, classification) as rows that a table can
// walk: each asked the same way, its answer held in one comparable value.
#ifndef KELO_TESTS_QUERIES_ATTRIBUTE_EXPORTS_H
#define KELO_TESTS_QUERIES_ATTRIBUTE_EXPORTS_H

#include <cstdint>
#include <optional>
#include <ostream>

#include "KeloCaptureCardID.h"

namespace attribute_exports {

// What an export answered: its result (a bool as 0 or 1) and, for an export with an
// out-pointer, what it wrote through it.
struct Answer {
    std::int64_t result;
    std::optional<std::int64_t> written;  // nullopt: nothing was written

    friend bool operator==(const Answer&, const Answer&) = default;
    friend void PrintTo(const Answer& answer, std::ostream* out) {
        *out << answer.result;
        if (answer.written) *out << ", wrote " << *answer.written;
    }
};

inline Answer Result(std::int64_t result) { return {result, std::nullopt}; }
inline Answer Wrote(bool result, std::int64_t written) { return {result, written}; }

using Ask = Answer (*)(char* device);

template <auto Query>
Answer AskPlain(char* device) {
    return Result(static_cast<std::int64_t>(Query(device)));
}

// The out-pointer starts at a marker that no test value reads as.
template <typename Number, bool (*Query)(char*, Number*)>
Answer AskThrough(char* device) {
    constexpr Number kUntouched = 0x5A5A5A5A;
    Number number = kUntouched;
    const bool result = Query(device, &number);
    if (number == kUntouched) return Result(result);
    return Wrote(result, static_cast<std::int64_t>(number));
}

struct AttributeExport {
    const char* name;
    Ask ask;
    const char* key;    // of the first lookup; every one is made by PnP identifier
    Answer missing;     // when the store lacks the key
    const char* value;  // a stored value whose answer differs from `missing`
    Answer answer;      // for that value
};

inline const AttributeExport kAttributeExports[] = {
    // Numbers.
    {"GetColorPattern", AskThrough<KELO_ULONG, GetColorPattern>, "ColorFormulaPattern", Result(0),
     "-1", Wrote(true, 0xFFFFFFFF)},
    {"GetStillPinInfo", AskThrough<KELO_ULONG, GetStillPinInfo>, "StillPinInfo", Result(0), "7",
     Wrote(true, 7)},
    {"GetDefaultVideoFormat", AskPlain<GetDefaultVideoFormat>, "SupportVideoFormat", Result(0),
     "1F", Result(31)},
    {"GetDeviceSupportVideoFormat", AskPlain<GetDeviceSupportVideoFormat>,
     "DeviceSupportVideoFormat", Result(0), "0x2A", Result(42)},
    {"GetDevicePtsCorrection", AskPlain<GetDevicePtsCorrection>, "DevicePtsCorrection", Result(0),
     "5", Result(50000)},
    // Flags.
    {"IsAlwaysFullRangeColor", AskPlain<IsAlwaysFullRangeColor>, "AlwaysFullRangeColor",
     Result(false), "1", Result(true)},
    {"IsDisableDefaultBuffer", AskPlain<IsDisableDefaultBuffer>, "DisableDefaultBuffer",
     Result(false), "1", Result(true)},
    {"IsHasSDISource", AskPlain<IsHasSDISource>, "SdiSource", Result(false), "1", Result(true)},
    {"IsIgnoreOriginalPts", AskPlain<IsIgnoreOriginalPts>, "IgnoreOriginalPts", Result(true), "0",
     Result(false)},
    {"IsNeedFlipRgbSource", AskPlain<IsNeedFlipRgbSource>, "FlipRgbSource", Result(false), "1",
     Result(true)},
    {"IsNotUseVideoStreamEngine", AskPlain<IsNotUseVideoStreamEngine>, "DisableVideoStreamEngine",
     Result(false), "1", Result(true)},
    {"IsSupportOrigiranlForMjpg", AskPlain<IsSupportOrigiranlForMjpg>, "SupportOriginalForMjpg",
     Result(false), "1", Result(true)},
    {"NeedRerunGraphIfNoVideoData", AskPlain<NeedRerunGraphIfNoVideoData>, "DisableDefaultBuffer",
     Result(false), "1", Result(true)},
    // Classification.
    {"DetectionCardSupport", AskPlain<DetectionCardSupport>, "DeviceType", Result(false), "",
     Result(true)},
    {"GetDeviceApiType", AskThrough<int, GetDeviceApiType>, "DeviceApiType", Wrote(true, 1),
     "RB280DEVICEAPI", Wrote(true, 4)},
    {"IsKeloSwEncode", AskPlain<IsKeloSwEncode>, "GraphAPI", Result(false), "SWEncodeGraph",
     Result(true)},
    {"IsKeloUVCDevice", AskPlain<IsKeloUVCDevice>, "DeviceType", Result(false), "UVC",
     Result(true)},
    {"IsKeloWebcamDevice", AskPlain<IsKeloWebcamDevice>, "IsWebCam", Result(false), "true",
     Result(true)},
    {"IsDeviceHasScaler", AskPlain<IsDeviceHasScaler>, "HasScaler", Result(false), "True",
     Result(true)},
    {"IsMultiAudioDevice", AskPlain<IsMultiAudioDevice>, "MultiAudio", Result(false), "TRUE",
     Result(true)},
    {"IsNoCrossbarDevice", AskPlain<IsNoCrossbarDevice>, "DeviceType", Result(true), "General",
     Result(false)},
    {"IsUseAudioSECtrlVolume", AskPlain<IsUseAudioSECtrlVolume>, "VolumeControl", Result(false),
     "AudioStreamEngine", Result(true)},
    {"UseHardCodeSupportResolution", AskPlain<UseHardCodeSupportResolution>,
     "HardCodeSupportResolution", Result(false), "tRuE", Result(true)},
};

}  // namespace attribute_exports

#endif  // KELO_TESTS_QUERIES_ATTRIBUTE_EXPORTS_H
