/*
 * Holds the table of keys that the checker and the answer printer consult, with the lookups over
 * it. One constant vector, built on the first call, is the single source: a search by key returns
 * a pointer into it, and a search by export collects pointers to the rows that name the export.
 * The vector lasts until the program exits and never changes, so those pointers stay valid for the
 * run. A second constant table pairs latency words with format values.
 */
#include "known_keys.h"

#include <algorithm>

namespace kelo_query {

// Row order carries meaning, because KeysReadBy returns rows in it. DeviceType stands before
// NoCrossbar, so "IsNoCrossbarDevice" yields DeviceType first, the key whose value must contain
// "General" before NoCrossbar is read at all.
const std::vector<KnownKey>& KnownKeys() {
    using F = Family;
    using S = Shape;
    using enum WordTest;
    // Initialised once, even if several threads make the first call together. Rows follow the
    // field order of KnownKey, so a field moved there must move in each row here.
    static const std::vector<KnownKey> keys = {
        {"FriendlyName", F::Store, S::Text, {}},

        {"StreamEngineName", F::Text, S::Text, {"GetStreamEngineName"}},
        {"StreamEngineFilterName", F::Text, S::Text, {"GetStreamEngineFilterName"}},
        {"AudioStreamEngineName",
         F::Text,
         S::Text,
         {"GetAudioStreamEngineName", "GetAudioStreamEngineNameByPnpid"},
         {},
         {}},
        {"AudioStreamEngineFilterName",
         F::Text,
         S::Text,
         {"GetAudioStreamEngineFilterName", "GetAudioStreamEngineFilterNameByPnpid"},
         {},
         {}},
        {"CaptureFilterName", F::Text, S::Text, {"GetUVCCaptureFilterName"}},
        {"DeviceName", F::Text, S::Text, {"GetDeviceNickName"}},
        {"Support5994Version", F::Text, S::Text, {"GetSupport5994FpsVersion"}},

        {"ColorFormulaPattern", F::Numbers, S::Decimal, {"GetColorPattern"}},
        {"StillPinInfo", F::Numbers, S::Decimal, {"GetStillPinInfo"}},
        {"SupportVideoFormat", F::Numbers, S::Hexadecimal, {"GetDefaultVideoFormat"}},
        {"DeviceSupportVideoFormat", F::Numbers, S::Hexadecimal, {"GetDeviceSupportVideoFormat"}},
        {"DevicePtsCorrection", F::Numbers, S::Milliseconds, {"GetDevicePtsCorrection"}},

        {"AlwaysFullRangeColor", F::Flags, S::Flag, {"IsAlwaysFullRangeColor"}},
        {"DisableDefaultBuffer",
         F::Flags,
         S::Flag,
         {"IsDisableDefaultBuffer", "NeedRerunGraphIfNoVideoData"},
         {},
         {}},
        {"SdiSource", F::Flags, S::Flag, {"IsHasSDISource"}},
        {"IgnoreOriginalPts", F::Flags, S::Flag, {"IsIgnoreOriginalPts"}},
        {"FlipRgbSource", F::Flags, S::Flag, {"IsNeedFlipRgbSource"}},
        {"DisableVideoStreamEngine", F::Flags, S::Flag, {"IsNotUseVideoStreamEngine"}},
        {"SupportOriginalForMjpg", F::Flags, S::Flag, {"IsSupportOrigiranlForMjpg"}},

        // Present at all: a supported device. KELO_AutoDetection, given no filters,
        // answers whether the device is supported.
        {"DeviceType",
         F::Classification,
         S::Words,
         {"DetectionCardSupport", "KELO_AutoDetection", "IsKeloUVCDevice", "IsNoCrossbarDevice"},
         {{Equals, "UVC"}, {Contains, "General"}},
         {}},
        {"NoCrossbar",
         F::Classification,
         S::Words,
         {"IsNoCrossbarDevice"},
         {{Contains, "TRUE"}},
         ReadCondition{"DeviceType", "General"}},
        {"GraphAPI",
         F::Classification,
         S::Words,
         {"IsKeloSwEncode"},
         {{Equals, "SWEncodeGraph"}},
         {}},
        {"IsWebCam",
         F::Classification,
         S::Words,
         {"IsKeloWebcamDevice"},
         {{ContainsUpperCased, "TRUE"}},
         {}},
        {"HasScaler",
         F::Classification,
         S::Words,
         {"IsDeviceHasScaler"},
         {{ContainsUpperCased, "TRUE"}},
         {}},
        {"HardCodeSupportResolution",
         F::Classification,
         S::Words,
         {"UseHardCodeSupportResolution"},
         {{ContainsUpperCased, "TRUE"}},
         {}},
        {"MultiAudio",
         F::Classification,
         S::Words,
         {"IsMultiAudioDevice"},
         {{Contains, "TRUE"}},
         {}},
        {"VolumeControl",
         F::Classification,
         S::Words,
         {"IsUseAudioSECtrlVolume"},
         {{Contains, "AudioStreamEngine"}},
         {}},
        {"DeviceApiType",
         F::Classification,
         S::Words,
         {"GetDeviceApiType"},
         {{Contains, "HWENCODEDEVICEAPI"},
          {Contains, "QT430DEVICEAPI"},
          {Contains, "RB280DEVICEAPI"}},
         {}},

        {"Latency", F::Latency, S::LatencyTable, {"GetDeviceLatency"}},
    };
    return keys;
}

// An exact, case-sensitive scan from the top: "Latency" finds its row, "latency" gives null. Were
// a key listed twice, the first row would win.
const KnownKey* FindKnownKey(std::string_view key) {
    // Bound by reference: a copy would die on return and leave the returned pointer dangling.
    const auto& keys = KnownKeys();
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [&](const KnownKey& known) { return known.key == key; });
    return found == keys.end() ? nullptr : &*found;
}

// Scans the whole table, since one export may be named by several rows: "IsNoCrossbarDevice" gives
// two pointers, "GetDeviceLatency" one. A name that no row lists gives an empty vector, and
// FriendlyName, having no exports, is never returned.
std::vector<const KnownKey*> KeysReadBy(std::string_view exportName) {
    std::vector<const KnownKey*> read;
    // The loop variable must stay a reference, as its address is what gets stored.
    for (const KnownKey& known : KnownKeys()) {
        if (std::find(known.exports.begin(), known.exports.end(), exportName) !=
            known.exports.end())
            read.push_back(&known);
    }
    return read;
}

// Without a default label, compilers can warn here when a new Family has no name yet.
std::string_view FamilyName(Family family) {
    switch (family) {
        case Family::Store:
            return "store";
        case Family::Text:
            return "text";
        case Family::Numbers:
            return "numbers";
        case Family::Flags:
            return "flags";
        case Family::Classification:
            return "classification";
        case Family::Latency:
            return "latency";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// The --latency help lists the words in this order: "H264, MJPG, YUY2, UYUV, or a LATENCY_FORMAT
// number".
const std::vector<LatencyFormat>& LatencyFormats() {
    static const std::vector<LatencyFormat> formats = {
        {"H264", LATENCY_FORMAT_H264},
        {"MJPG", LATENCY_FORMAT_MJPG},
        {"YUY2", LATENCY_FORMAT_YUY2},
        {"UYUV", LATENCY_FORMAT_UYUV},
    };
    return formats;
}

}  // namespace kelo_query
