/*
 * Asks each text export in a fixed table about one device and collects the answers in table order.
 * Each row says whether its export is given the name or the PnP identifier, and AskText turns the
 * C-style call into an optional string.
 */
#include "text_answers.h"

#include <array>

#include "KeloCaptureCardID.h"

namespace kelo_query {
namespace {

using TextExport = bool (*)(char*, char*, int);

std::optional<std::string> AskText(TextExport query, const std::string& device) {
    // The export takes a non-const char*, so it gets a copy of its own.
    std::string identifier = device;
    std::array<char, 257> buffer{};  // the largest value, and a NUL the export never writes
    if (!query(identifier.data(), buffer.data(), 256)) return std::nullopt;
    // Copies up to the first NUL. An export that answers true with no text gives an empty string,
    // which stays distinct from nullopt.
    return std::string(buffer.data());
}

}  // namespace

std::vector<Answer> TextAnswers(const std::string& pnpid, const std::string& name) {
    struct Row {
        const char* exportName;
        TextExport query;
        bool byName;
    };
    static constexpr Row kRows[] = {
        {"GetStreamEngineName", GetStreamEngineName, false},
        {"GetStreamEngineFilterName", GetStreamEngineFilterName, false},
        {"GetAudioStreamEngineName", GetAudioStreamEngineName, true},
        {"GetAudioStreamEngineNameByPnpid", GetAudioStreamEngineNameByPnpid, false},
        {"GetAudioStreamEngineFilterName", GetAudioStreamEngineFilterName, true},
        {"GetAudioStreamEngineFilterNameByPnpid", GetAudioStreamEngineFilterNameByPnpid, false},
        {"GetUVCCaptureFilterName", GetUVCCaptureFilterName, false},
        {"GetDeviceNickName", GetDeviceNickName, false},
        {"GetSupport5994FpsVersion", GetSupport5994FpsVersion, false},
    };
    std::vector<Answer> answers;
    for (const Row& row : kRows) {
        answers.push_back(Answer{row.exportName, AskText(row.query, row.byName ? name : pnpid)});
    }
    return answers;
}

}  // namespace kelo_query
