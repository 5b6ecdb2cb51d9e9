/*
 * Calls the library's exports for one device and records each result as an Answer: the value, its
 * family, whether the export was asked, and whether the table left the answer to its default.
 * Askers() pairs an export's name with its function, and the function's type picks the Caller
 * overload that knows how to call it. AskEveryExport and AskByName choose which exports to run
 * through Ask, while AskLatency calls GetDeviceLatency itself. IsDefault judges by the table's
 * keys and not by the value returned, so the Subject has to come from the same table the store
 * reads.
 */
#include "device_answers.h"

#include <algorithm>
#include <array>
#include <set>

namespace kelo_query {
namespace {

// The export's type says how it answers.
using TextExport = bool (*)(char*, char*, int);
using FlagExport = bool (*)(char*);
using NumberExport = bool (*)(char*, KELO_ULONG*);
using BitsExport = KELO_ULONG (*)(char*);
using MediaTimeExport = int (*)(char*);
using ApiTypeExport = bool (*)(char*, int*);
using DetectionExport = int (*)(const char*, IBaseFilter*, IBaseFilter*, KELO_DEVICE_CAP*);
using Query = std::variant<TextExport, FlagExport, NumberExport, BitsExport, MediaTimeExport,
                           ApiTypeExport, DetectionExport>;

struct Asker {
    std::string_view exportName;
    // True when the export takes the device's name instead of its PnP identifier. Ask uses it
    // twice, to pick the argument and to pick the section that IsDefault looks at.
    bool byName;
    Query query;
};

// Every export but GetDeviceLatency, whose question has more parts.
const std::vector<Asker>& Askers() {
    // Each function converts to the Query alternative with its signature, so an export of a new
    // shape needs a new alternative and a Caller overload before this compiles. AskByName and
    // AskedExports follow the order here; AskEveryExport follows KnownKeys() instead.
    static const std::vector<Asker> askers = {
        {"GetStreamEngineName", false, GetStreamEngineName},
        {"GetStreamEngineFilterName", false, GetStreamEngineFilterName},
        {"GetAudioStreamEngineName", true, GetAudioStreamEngineName},
        {"GetAudioStreamEngineNameByPnpid", false, GetAudioStreamEngineNameByPnpid},
        {"GetAudioStreamEngineFilterName", true, GetAudioStreamEngineFilterName},
        {"GetAudioStreamEngineFilterNameByPnpid", false, GetAudioStreamEngineFilterNameByPnpid},
        {"GetUVCCaptureFilterName", false, GetUVCCaptureFilterName},
        {"GetDeviceNickName", false, GetDeviceNickName},
        {"GetSupport5994FpsVersion", false, GetSupport5994FpsVersion},
        {"GetColorPattern", false, GetColorPattern},
        {"GetStillPinInfo", false, GetStillPinInfo},
        {"GetDefaultVideoFormat", false, GetDefaultVideoFormat},
        {"GetDeviceSupportVideoFormat", false, GetDeviceSupportVideoFormat},
        {"GetDevicePtsCorrection", false, GetDevicePtsCorrection},
        {"IsAlwaysFullRangeColor", false, IsAlwaysFullRangeColor},
        {"IsDisableDefaultBuffer", false, IsDisableDefaultBuffer},
        {"IsHasSDISource", false, IsHasSDISource},
        {"IsIgnoreOriginalPts", false, IsIgnoreOriginalPts},
        {"IsNeedFlipRgbSource", false, IsNeedFlipRgbSource},
        {"IsNotUseVideoStreamEngine", false, IsNotUseVideoStreamEngine},
        {"IsSupportOrigiranlForMjpg", false, IsSupportOrigiranlForMjpg},
        {"NeedRerunGraphIfNoVideoData", false, NeedRerunGraphIfNoVideoData},
        {"DetectionCardSupport", false, DetectionCardSupport},
        {"GetDeviceApiType", false, GetDeviceApiType},
        {"IsKeloSwEncode", false, IsKeloSwEncode},
        {"IsKeloUVCDevice", false, IsKeloUVCDevice},
        {"IsKeloWebcamDevice", false, IsKeloWebcamDevice},
        {"IsDeviceHasScaler", false, IsDeviceHasScaler},
        {"IsMultiAudioDevice", false, IsMultiAudioDevice},
        {"IsNoCrossbarDevice", false, IsNoCrossbarDevice},
        {"IsUseAudioSECtrlVolume", false, IsUseAudioSECtrlVolume},
        {"UseHardCodeSupportResolution", false, UseHardCodeSupportResolution},
        {"KELO_AutoDetection", false, KELO_AutoDetection},
    };
    return askers;
}

// Null for a name not in Askers(), which includes GetDeviceLatency. The pointer stays valid
// because the vector is static and constant.
const Asker* FindAsker(std::string_view exportName) {
    const auto& askers = Askers();
    const auto found = std::find_if(askers.begin(), askers.end(), [&](const Asker& asker) {
        return asker.exportName == exportName;
    });
    return found == askers.end() ? nullptr : &*found;
}

// Calls one export as a host does: a writable copy of the identifier, a cleared
// buffer longer than the longest value, out-parameters the export may leave alone.
class Caller {
  public:
    // Ask makes a new Caller for each export, so whatever one export writes into the identifier
    // cannot reach the next one or the Subject.
    explicit Caller(const std::string& device) : device_(device) {}

    AnswerValue operator()(TextExport query) {
        std::array<char, 257> buffer{};  // 256 for the export; the last byte stays a NUL
        // False becomes NoValue, which keeps "no answer" apart from a true result with an empty
        // text.
        if (!query(device_.data(), buffer.data(), 256)) return NoValue{};
        return std::string(buffer.data());
    }
    AnswerValue operator()(FlagExport query) {
        // Names the bool alternative outright instead of leaving the choice to the variant's
        // converting constructor.
        return AnswerValue(std::in_place_type<bool>, query(device_.data()));
    }
    AnswerValue operator()(NumberExport query) {
        KELO_ULONG number = 0;
        // The zero set above is not reported when the export returns false; a reported 0 means the
        // export returned true.
        if (!query(device_.data(), &number)) return NoValue{};
        return std::int64_t{number};
    }
    AnswerValue operator()(BitsExport query) {
        // This kind of export has no way to signal failure, so 0 is recorded as a value like any
        // other.
        return Hexadecimal{static_cast<std::uint32_t>(query(device_.data()))};
    }
    AnswerValue operator()(MediaTimeExport query) { return std::int64_t{query(device_.data())}; }
    AnswerValue operator()(ApiTypeExport query) {
        int apiType = 0;
        if (!query(device_.data(), &apiType)) return NoValue{};
        return std::int64_t{apiType};
    }
    // Without filters: whether the device is supported; the bit set is not written.
    AnswerValue operator()(DetectionExport query) {
        KELO_DEVICE_CAP caps{};
        return std::int64_t{query(device_.data(), nullptr, nullptr, &caps)};
    }

  private:
    std::string device_;
};

// Whether the table left `exportName`'s answer to its default: the key that decided
// it is missing. A key read only under a condition decides only when that holds.
std::optional<bool> IsDefault(std::string_view exportName, const Subject& subject,
                              const device_table::Device* device) {
    // Unknown, which is not the same as false: without the table nobody can tell whether a key was
    // set.
    if (!subject.tableKnown) return std::nullopt;
    if (device == nullptr) return true;
    // Walks the keys in the order KeysReadBy gives them, and the first one that settles the matter
    // ends the walk. An export with no keys falls through to false.
    for (const KnownKey* key : KeysReadBy(exportName)) {
        if (key->readOnlyWhen) {
            const auto condition = device->values.find(key->readOnlyWhen->key);
            // An unmet condition means the keys before this one, all present, already decided the
            // answer, so it is not a default. The word is searched as a case-sensitive substring:
            // for the word "AB", the value "CABD" meets the condition and "ab" does not.
            if (condition == device->values.end() ||
                condition->second.find(key->readOnlyWhen->word) == std::string::npos) {
                return false;
            }
        }
        // Only a missing key counts as a default; a key present with an empty value counts as set.
        if (!device->values.contains(key->key)) return true;
    }
    return false;
}

Answer Ask(const Subject& subject, const Asker& asker, Family family) {
    Answer answer{std::string(asker.exportName), family, NoValue{}, std::nullopt, true, {}};
    const std::optional<std::string>& device = asker.byName ? subject.name : subject.pnpid;
    // Without the argument it needs, the export is not called: the answer has no value, and its
    // default stays unknown.
    if (!device) {
        answer.asked = false;
        return answer;
    }
    Caller caller(*device);
    // The function type held in the variant selects the Caller overload at this point.
    answer.value = std::visit(caller, asker.query);
    answer.isDefault =
        IsDefault(asker.exportName, subject, asker.byName ? subject.named : subject.device);
    return answer;
}

}  // namespace

// Grouped by format, with four resolutions each: three formats would give twelve questions, the
// first four for the first format.
std::vector<LatencyQuestion> StandardLatencyQuestions() {
    std::vector<LatencyQuestion> questions;
    for (const LatencyFormat& format : LatencyFormats()) {
        for (const char* resolution : {"640x480", "1280x720", "1920x1080", "3840x2160"})
            questions.push_back({std::string(format.word), format.format, resolution});
    }
    return questions;
}

std::vector<Answer> AskEveryExport(const Subject& subject,
                                   const std::vector<LatencyQuestion>& latency) {
    std::vector<Answer> answers;
    std::set<std::string_view> asked;
    for (const KnownKey& key : KnownKeys()) {
        for (const std::string_view exportName : key.exports) {
            // An export that reads several keys is listed under each of them. It is asked once, at
            // its first key, and takes that key's family.
            if (!asked.insert(exportName).second) continue;
            // Gives one answer per question, so several answers may carry this export's name; each
            // holds its question to tell them apart.
            if (exportName == "GetDeviceLatency") {
                for (const LatencyQuestion& question : latency)
                    answers.push_back(AskLatency(subject, question));
            } else if (const Asker* asker = FindAsker(exportName)) {
                answers.push_back(Ask(subject, *asker, key.family));
            }
        }
    }
    return answers;
}

std::vector<Answer> AskByName(const Subject& subject) {
    std::vector<Answer> answers;
    for (const Asker& asker : Askers()) {
        // The family is fixed here because no KnownKey is at hand to supply one, as there is in
        // AskEveryExport.
        if (asker.byName) answers.push_back(Ask(subject, asker, Family::Text));
    }
    return answers;
}

// Unlike Ask, this calls the export even without an identifier, passing an empty text, and marks
// the answer as asked.
Answer AskLatency(const Subject& subject, const LatencyQuestion& question) {
    std::string device = subject.pnpid.value_or(std::string());
    // The export takes writable text, so it gets local copies and the question recorded in the
    // answer stays as it was put.
    std::string resolution = question.resolution;
    const int latency = GetDeviceLatency(device.data(), question.value, resolution.data());
    return Answer{"GetDeviceLatency",
                  Family::Latency,
                  std::int64_t{latency},
                  IsDefault("GetDeviceLatency", subject, subject.device),
                  true,
                  question};
}

// False also covers names that Askers() does not hold, so it does not prove that an export takes
// an identifier.
bool AsksByName(std::string_view exportName) {
    const Asker* asker = FindAsker(exportName);
    return asker != nullptr && asker->byName;
}

std::vector<std::string_view> AskedExports() {
    std::vector<std::string_view> names;
    for (const Asker& asker : Askers()) names.push_back(asker.exportName);
    // Added by hand because Askers() leaves it out.
    names.push_back("GetDeviceLatency");
    return names;
}

}  // namespace kelo_query
