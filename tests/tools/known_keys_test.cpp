// The known-key table and the tool's askers against the public header: a new or
// renamed export that either of them misses would drop out of the tool's answers.
#include <gtest/gtest.h>

#include "case_name.h"

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "device_answers.h"
#include "known_keys.h"

namespace {

// Takes one export per line that starts with KELO_API: the greedy .* runs to the last space or
// asterisk that a word and an opening parenthesis follow, so name and parenthesis must stand on
// that same line. The path is relative, so the tests must run from the folder that holds include/.
// A header that does not open gives an empty set and no error.
std::set<std::string> HeaderExports() {
    std::ifstream header("include/KeloCaptureCardID.h");
    const std::regex declaration(R"(^KELO_API .*[ *](\w+)\()");
    std::set<std::string> exports;
    for (std::string line; std::getline(header, line);) {
        std::smatch match;
        if (std::regex_search(line, match, declaration)) exports.insert(match[1]);
    }
    return exports;
}

TEST(KnownKeys, NameEveryExportOfTheHeader) {
    const std::set<std::string> header = HeaderExports();
    // Pins the count, so that adding or removing an export means changing this number too. It also
    // stops the test when the header was not found: two empty sets would compare equal below.
    ASSERT_EQ(header.size(), 34u);
    std::set<std::string> read;
    // An export that several keys feed, as DeviceType and NoCrossbar both feed IsNoCrossbarDevice,
    // falls together into one entry of the set.
    for (const kelo_query::KnownKey& key : kelo_query::KnownKeys())
        read.insert(key.exports.begin(), key.exports.end());
    EXPECT_EQ(read, header);
}

TEST(KnownKeys, AreAskedOfTheLibraryExportByExport) {
    std::set<std::string> asked;
    for (const std::string_view name : kelo_query::AskedExports()) asked.emplace(name);
    // Equality fails in both directions, on an export not asked and on an asked name the header
    // lacks; a name listed twice goes unnoticed in a set.
    EXPECT_EQ(asked, HeaderExports());
}

TEST(KnownKeys, OnlyTheTwoAudioNameQueriesAskByName) {
    std::set<std::string> byName;
    for (const std::string_view name : kelo_query::AskedExports()) {
        if (kelo_query::AsksByName(name)) byName.emplace(name);
    }
    EXPECT_EQ(byName, (std::set<std::string>{"GetAudioStreamEngineFilterName",
                                             "GetAudioStreamEngineName"}));
}

// Keys whose names do not follow their exports', which a tidy-up could "fix".
struct OddKey {
    const char* name;
    const char* exportName;
    // In the order KeysReadBy gives them, since the test compares vectors: DeviceType before
    // NoCrossbar.
    std::vector<std::string> keys;
};

const OddKey kOddKeys[] = {
    {"RerunGraphSharesTheBufferKey", "NeedRerunGraphIfNoVideoData", {"DisableDefaultBuffer"}},
    {"MisspelledExportReadsTheRightKey", "IsSupportOrigiranlForMjpg", {"SupportOriginalForMjpg"}},
    {"DefaultFormatReadsSupportVideoFormat", "GetDefaultVideoFormat", {"SupportVideoFormat"}},
    {"SdiSource", "IsHasSDISource", {"SdiSource"}},
    {"VideoStreamEngineIsDisabled", "IsNotUseVideoStreamEngine", {"DisableVideoStreamEngine"}},
    {"NickNameIsDeviceName", "GetDeviceNickName", {"DeviceName"}},
    {"UvcFilterIsCaptureFilterName", "GetUVCCaptureFilterName", {"CaptureFilterName"}},
    {"CrossbarReadsTypeThenNoCrossbar", "IsNoCrossbarDevice", {"DeviceType", "NoCrossbar"}},
};

class OddKeys : public ::testing::TestWithParam<OddKey> {};

TEST_P(OddKeys, AreTheKeysTheExportReads) {
    std::vector<std::string> keys;
    for (const kelo_query::KnownKey* key : kelo_query::KeysReadBy(GetParam().exportName))
        keys.emplace_back(key->key);
    // The whole list must match, so one key too many fails as a missing one does.
    EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(KnownKeys, OddKeys, ::testing::ValuesIn(kOddKeys), CaseName());

}  // namespace
