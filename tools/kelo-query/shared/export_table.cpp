// SPDX-License-Identifier: MIT
#include "shared/export_table.h"

#include <algorithm>
#include <utility>

#include "latency/latency_table.h"
#include "queries/word_tests.h"

namespace kelo::query {

// The rows are built on the first call and last until the program ends, so references and pointers
// to them stay valid. C++ builds a local static once, even when several threads make the first
// call together.
const std::vector<ExportRow>& Exports() {
    using F = Family;
    using S = Shape;
    using L = Lookup;
    using enum WordTest;
    // A row's function picks its variant alternative by signature, and one that fits none does not
    // compile. Order counts at three levels: the rows set the order of the answers and of
    // KnownKeys, a key that another depends on stands before it, as DeviceType before NoCrossbar,
    // and of several words the first one found decides, as in GetDeviceApiType.
    static const std::vector<ExportRow> rows = {
        {"GetStreamEngineName",
         F::Text,
         L::ByPnpid,
         GetStreamEngineName,
         {{"StreamEngineName", S::Text}}},
        {"GetStreamEngineFilterName",
         F::Text,
         L::ByPnpid,
         GetStreamEngineFilterName,
         {{"StreamEngineFilterName", S::Text}}},
        {"GetAudioStreamEngineName",
         F::Text,
         L::ByName,
         GetAudioStreamEngineName,
         {{"AudioStreamEngineName", S::Text}}},
        {"GetAudioStreamEngineNameByPnpid",
         F::Text,
         L::ByPnpid,
         GetAudioStreamEngineNameByPnpid,
         {{"AudioStreamEngineName", S::Text}}},
        {"GetAudioStreamEngineFilterName",
         F::Text,
         L::ByName,
         GetAudioStreamEngineFilterName,
         {{"AudioStreamEngineFilterName", S::Text}}},
        {"GetAudioStreamEngineFilterNameByPnpid",
         F::Text,
         L::ByPnpid,
         GetAudioStreamEngineFilterNameByPnpid,
         {{"AudioStreamEngineFilterName", S::Text}}},
        {"GetUVCCaptureFilterName",
         F::Text,
         L::ByPnpid,
         GetUVCCaptureFilterName,
         {{"CaptureFilterName", S::Text}}},
        {"GetDeviceNickName", F::Text, L::ByPnpid, GetDeviceNickName, {{"DeviceName", S::Text}}},
        {"GetSupport5994FpsVersion",
         F::Text,
         L::ByPnpid,
         GetSupport5994FpsVersion,
         {{"Support5994Version", S::Text}}},

        {"GetColorPattern",
         F::Numbers,
         L::ByPnpid,
         GetColorPattern,
         {{"ColorFormulaPattern", S::Decimal}}},
        {"GetStillPinInfo",
         F::Numbers,
         L::ByPnpid,
         GetStillPinInfo,
         {{"StillPinInfo", S::Decimal}}},
        {"GetDefaultVideoFormat",
         F::Numbers,
         L::ByPnpid,
         GetDefaultVideoFormat,
         {{"SupportVideoFormat", S::Hexadecimal}}},
        {"GetDeviceSupportVideoFormat",
         F::Numbers,
         L::ByPnpid,
         GetDeviceSupportVideoFormat,
         {{"DeviceSupportVideoFormat", S::Hexadecimal}}},
        {"GetDevicePtsCorrection",
         F::Numbers,
         L::ByPnpid,
         GetDevicePtsCorrection,
         {{"DevicePtsCorrection", S::Milliseconds}}},

        {"IsAlwaysFullRangeColor",
         F::Flags,
         L::ByPnpid,
         IsAlwaysFullRangeColor,
         {{"AlwaysFullRangeColor", S::Flag}}},
        {"IsDisableDefaultBuffer",
         F::Flags,
         L::ByPnpid,
         IsDisableDefaultBuffer,
         {{"DisableDefaultBuffer", S::Flag}}},
        {"NeedRerunGraphIfNoVideoData",
         F::Flags,
         L::ByPnpid,
         NeedRerunGraphIfNoVideoData,
         {{"DisableDefaultBuffer", S::Flag}}},
        {"IsHasSDISource", F::Flags, L::ByPnpid, IsHasSDISource, {{"SdiSource", S::Flag}}},
        {"IsIgnoreOriginalPts",
         F::Flags,
         L::ByPnpid,
         IsIgnoreOriginalPts,
         {{"IgnoreOriginalPts", S::Flag}}},
        {"IsNeedFlipRgbSource",
         F::Flags,
         L::ByPnpid,
         IsNeedFlipRgbSource,
         {{"FlipRgbSource", S::Flag}}},
        {"IsNotUseVideoStreamEngine",
         F::Flags,
         L::ByPnpid,
         IsNotUseVideoStreamEngine,
         {{"DisableVideoStreamEngine", S::Flag}}},
        {"IsSupportOrigiranlForMjpg",
         F::Flags,
         L::ByPnpid,
         IsSupportOrigiranlForMjpg,
         {{"SupportOriginalForMjpg", S::Flag}}},

        // Present at all: a supported device. KELO_AutoDetection, given no filters,
        // answers whether the device is supported.
        {"DetectionCardSupport",
         F::Classification,
         L::ByPnpid,
         DetectionCardSupport,
         {{"DeviceType", S::Words}}},
        {"KELO_AutoDetection",
         F::Classification,
         L::ByPnpid,
         KELO_AutoDetection,
         {{"DeviceType", S::Words}}},
        {"IsKeloUVCDevice",
         F::Classification,
         L::ByPnpid,
         IsKeloUVCDevice,
         {{"DeviceType", S::Words, {{Equals, "UVC"}}}}},
        {"IsNoCrossbarDevice",
         F::Classification,
         L::ByPnpid,
         IsNoCrossbarDevice,
         {{"DeviceType", S::Words, {{Contains, "General"}}},
          {"NoCrossbar", S::Words, {{Contains, "TRUE"}}, ReadCondition{"DeviceType", "General"}}}},
        {"IsKeloSwEncode",
         F::Classification,
         L::ByPnpid,
         IsKeloSwEncode,
         {{"GraphAPI", S::Words, {{Equals, "SWEncodeGraph"}}}}},
        {"IsKeloWebcamDevice",
         F::Classification,
         L::ByPnpid,
         IsKeloWebcamDevice,
         {{"IsWebCam", S::Words, {{ContainsUpperCased, "TRUE"}}}}},
        {"IsDeviceHasScaler",
         F::Classification,
         L::ByPnpid,
         IsDeviceHasScaler,
         {{"HasScaler", S::Words, {{ContainsUpperCased, "TRUE"}}}}},
        {"UseHardCodeSupportResolution",
         F::Classification,
         L::ByPnpid,
         UseHardCodeSupportResolution,
         {{"HardCodeSupportResolution", S::Words, {{ContainsUpperCased, "TRUE"}}}}},
        {"IsMultiAudioDevice",
         F::Classification,
         L::ByPnpid,
         IsMultiAudioDevice,
         {{"MultiAudio", S::Words, {{Contains, "TRUE"}}}}},
        {"IsUseAudioSECtrlVolume",
         F::Classification,
         L::ByPnpid,
         IsUseAudioSECtrlVolume,
         {{"VolumeControl", S::Words, {{Contains, "AudioStreamEngine"}}}}},
        {"GetDeviceApiType",
         F::Classification,
         L::ByPnpid,
         GetDeviceApiType,
         {{"DeviceApiType",
           S::Words,
           {{Contains, "HWENCODEDEVICEAPI"},
            {Contains, "QT430DEVICEAPI"},
            {Contains, "RB280DEVICEAPI"}}}}},

        {"GetDeviceLatency",
         F::Latency,
         L::ByPnpid,
         GetDeviceLatency,
         {{"Latency", S::LatencyTable}}},
    };
    return rows;
}

// Names are compared exactly, case included. The pointer is to a row of the static table, so a
// caller may keep it.
const ExportRow* FindExport(std::string_view name) {
    const auto& rows = Exports();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const ExportRow& row) { return row.name == name; });
    return found == rows.end() ? nullptr : &*found;
}

namespace {

// What each key says, in a table maintainer's words: docs/device-table.md's key table
// shows the same, which a test holds to this.
std::string_view KeyMeaning(std::string_view key) {
    // A key added to the rows needs its line here too, or its meaning stays empty. The words in
    // backticks repeat what the rows test, and DeviceApiType's three stand in the order its row
    // tries them, so a change to a row's words has to be made here as well.
    static const std::vector<std::pair<std::string_view, std::string_view>> meanings = {
        {"FriendlyName", "the device's name, for the by-name queries"},
        {"StreamEngineName", "the video stream engine"},
        {"StreamEngineFilterName", "the video stream engine's filter"},
        {"AudioStreamEngineName", "the audio stream engine"},
        {"AudioStreamEngineFilterName", "the audio stream engine's filter"},
        {"CaptureFilterName", "the UVC capture filter"},
        {"DeviceName", "a short name for the device"},
        {"Support5994Version", "the version that supports 59.94 fps"},
        {"ColorFormulaPattern", "the colour formula pattern, decimal"},
        {"StillPinInfo", "the still-pin information, decimal"},
        {"SupportVideoFormat", "the default video format, hexadecimal"},
        {"DeviceSupportVideoFormat", "the supported video formats, hexadecimal"},
        {"DevicePtsCorrection", "the PTS correction in milliseconds, decimal"},
        {"AlwaysFullRangeColor", "flag: always full-range colour"},
        {"DisableDefaultBuffer",
         "flag: no default buffer, and rerun the graph when no video data arrives"},
        {"SdiSource", "flag: the device has an SDI source"},
        {"IgnoreOriginalPts",
         "flag: ignore the original time stamps (true when the key is missing)"},
        {"FlipRgbSource", "flag: an RGB source needs flipping"},
        {"DisableVideoStreamEngine", "flag: do not use the video stream engine"},
        {"SupportOriginalForMjpg", "flag: the original format is supported for MJPG"},
        {"DeviceType",
         "present: a supported device; exactly `UVC`: a UVC device; containing `General`: a device "
         "that may have a crossbar"},
        {"NoCrossbar", "for a `General` device: containing `TRUE` means it has no crossbar"},
        {"GraphAPI", "exactly `SWEncodeGraph`: the software-encode graph"},
        {"DeviceApiType",
         "the first of `HWENCODEDEVICEAPI` (2), `QT430DEVICEAPI` (3), `RB280DEVICEAPI` (4) that it "
         "contains; otherwise, or when missing, 1"},
        {"IsWebCam", "containing `TRUE` in any case: a webcam"},
        {"HasScaler", "containing `TRUE` in any case: the device has a scaler"},
        {"HardCodeSupportResolution", "containing `TRUE` in any case: use hard-coded resolutions"},
        {"MultiAudio", "containing `TRUE`: a multi-audio device"},
        {"VolumeControl",
         "containing `AudioStreamEngine`: the audio stream engine controls the volume"},
        {"Latency", "latency per stream format and resolution"},
    };
    const auto found = std::find_if(meanings.begin(), meanings.end(),
                                    [&](const auto& meaning) { return meaning.first == key; });
    // An unlisted key gives an empty view; the others point to literals, which outlast every
    // KnownKey.
    return found == meanings.end() ? std::string_view() : found->second;
}

// Turns the rows, which go from export to keys, into a list that goes from key to exports. The
// first row that reads a key sets its family and shape; later ones add only their export's name,
// words not yet there and a read condition. DeviceType starts from DetectionCardSupport without
// words and ends with four exports and two words, UVC by Equals and General by Contains.
std::vector<KnownKey> KeysOfTheRows() {
    // The store reads "FriendlyName" itself, to find a device by its name.
    std::vector<KnownKey> keys = {{"FriendlyName", Family::Store, Shape::Text, {}}};
    for (const ExportRow& row : Exports()) {
        for (const KeyRead& read : row.keys) {
            // A plain search through the list keeps it in the order of first reading, which a
            // sorted or hashed container would lose.
            auto known = std::find_if(keys.begin(), keys.end(),
                                      [&](const KnownKey& key) { return key.key == read.key; });
            // Inserting can move the vector's storage, so the iterator is taken from what insert
            // returns; the one from the search must not be used after it.
            if (known == keys.end())
                known = keys.insert(keys.end(), KnownKey{read.key, row.family, read.shape, {}});
            known->exports.push_back(row.name);
            for (const Word& word : read.words) {
                // Two words are equal only when both test and text are, so TRUE by Contains and
                // TRUE by ContainsUpperCased would be kept as two.
                if (std::find(known->words.begin(), known->words.end(), word) == known->words.end())
                    known->words.push_back(word);
            }
            // A row without a condition leaves an earlier one standing; of two rows that have one,
            // the later would win.
            if (read.readOnlyWhen) known->readOnlyWhen = read.readOnlyWhen;
        }
    }
    // The loop goes by reference, as a copy would lose the meaning. It waits until the list is
    // whole, so each key is looked up once however many rows read it, and FriendlyName, which no
    // row reads, gets its meaning too.
    for (KnownKey& key : keys) key.meaning = KeyMeaning(key.key);
    return keys;
}

}  // namespace

// Merged once, on the first call, and unchanged from then on, so the pointers FindKnownKey gives
// out stay valid. KeysOfTheRows must not call back into KnownKeys: entering a static's
// initialisation again from within it is undefined.
const std::vector<KnownKey>& KnownKeys() {
    static const std::vector<KnownKey> keys = KeysOfTheRows();
    return keys;
}

// A key in other letters, such as devicetype, gives null. FriendlyName is found too, with an empty
// export list, so a result that is not null does not mean that an export reads the key.
const KnownKey* FindKnownKey(std::string_view key) {
    const auto& keys = KnownKeys();
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [&](const KnownKey& known) { return known.key == key; });
    return found == keys.end() ? nullptr : &*found;
}

// Each name is a literal, so the view does not dangle. The switch has no default, which lets a
// compiler that warns about unhandled enumerators point out a family added without a name.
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
    // Reached only by a value that is none of the enumerators.
    return "";
}

// Taken once from the library's own table, in its order, so the words and their formats are not
// written down a second time here.
const std::vector<LatencyFormat>& LatencyFormats() {
    // The lambda is called on the spot, so that the vector can be filled in a loop and still be
    // const afterwards.
    static const std::vector<LatencyFormat> formats = [] {
        std::vector<LatencyFormat> named;
        for (const kelo::LatencyFormatName& name : kelo::kLatencyFormatNames)
            named.push_back({name.word, name.format});
        return named;
    }();
    return formats;
}

// The test matters as much as the word: the value true holds TRUE by ContainsUpperCased but not by
// Contains, and UVC2 holds UVC by Contains but not by Equals. WordRule asks here too, so its yes
// and no come from the library's own tests.
bool HoldsWord(std::string_view value, const Word& word) {
    switch (word.test) {
        case WordTest::Equals:
            return kelo::Equals(value, word.word);
        case WordTest::Contains:
            return kelo::Contains(value, word.word);
        case WordTest::ContainsUpperCased:
            // It is the value's letters that are upper-cased, so the rows write these words in
            // capitals.
            return kelo::ContainsAfterUpperCasing(value, word.word);
    }
    return false;
}

}  // namespace kelo::query
