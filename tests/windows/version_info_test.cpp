// SPDX-License-Identifier: MIT
// Every shipped DLL and exe carries a VERSIONINFO resource with the project's version
// and a description, read as Windows reads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "case_name.h"

namespace {

// Reads the version resource of each listed binary through the Windows version API and compares it
// with the build's KELO_VERSION macros. The table of files feeds a parameterised test, so each
// file passes or fails as a case of its own. ReadVersionInfo loads the whole resource into one
// block, copies the fixed numeric part out of it and takes the strings through StringValue; the
// test then checks both forms.
struct VersionedFile {
    const char* name;
    const char* path;
    const char* description;
};

const VersionedFile kFiles[] = {
    {"Library", KELO_LIBRARY_PATH, "Capture-device identification library"},
    {"StandInStore", KELO_STORE_PATH, "Device-information store"},
    {"KeloQuery", KELO_TOOL_PATH, "Asks KeloCaptureCardID every question about a device"},
};

struct VersionInfo {
    VS_FIXEDFILEINFO fixed{};
    std::string fileVersion;
    std::string productVersion;
    std::string description;
    std::string productName;
};

std::string StringValue(std::vector<char>& block, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    // The table name is a language and a code page in hex: 0x0409 is US English and 0x04b0 is
    // 1200, Unicode. Strings filed under another pair count as missing.
    const std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
        return "(missing)";
    }
    return std::string(value);
}

bool ReadVersionInfo(const char* path, VersionInfo& info) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) return false;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
        fixed == nullptr || length < sizeof *fixed) {
        return false;
    }
    // The pointer leads into `block`, which is freed on return, so the structure is copied out.
    info.fixed = *fixed;
    info.fileVersion = StringValue(block, "FileVersion");
    info.productVersion = StringValue(block, "ProductVersion");
    info.description = StringValue(block, "FileDescription");
    info.productName = StringValue(block, "ProductName");
    return true;
}

class VersionInfoOf : public ::testing::TestWithParam<VersionedFile> {};

TEST_P(VersionInfoOf, CarriesTheProjectVersionAndADescription) {
    const VersionedFile& file = GetParam();
    VersionInfo info;
    ASSERT_TRUE(ReadVersionInfo(file.path, info)) << file.path;
    EXPECT_EQ(info.fileVersion, KELO_VERSION);
    EXPECT_EQ(info.productVersion, KELO_VERSION);
    EXPECT_EQ(info.productName, "KeloCaptureCardID");
    EXPECT_EQ(info.description, file.description);
    // MAKELONG takes the low word first: version 2.5.1 gives high 0x00020005 and low 0x00010000,
    // with 0 as the fourth number.
    const DWORD high = MAKELONG(KELO_VERSION_MINOR, KELO_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, KELO_VERSION_PATCH);
    EXPECT_EQ(info.fixed.dwFileVersionMS, high);
    EXPECT_EQ(info.fixed.dwFileVersionLS, low);
    EXPECT_EQ(info.fixed.dwProductVersionMS, high);
    EXPECT_EQ(info.fixed.dwProductVersionLS, low);
}

INSTANTIATE_TEST_SUITE_P(Shipped, VersionInfoOf, ::testing::ValuesIn(kFiles), CaseName());

}  // namespace
