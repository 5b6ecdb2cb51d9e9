// SPDX-License-Identifier: MIT
#include "platform/environment.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/wide_text.h"

namespace {

// The variable, set as the system sets it: wide.
void Set(const char* name, const std::string& value) {
    SetEnvironmentVariableW(kelo::platform::WideFromUtf8(name).c_str(),
                            kelo::platform::WideFromUtf8(value).c_str());
}

void Unset(const char* name) {
    SetEnvironmentVariableW(kelo::platform::WideFromUtf8(name).c_str(), nullptr);
}

constexpr const char* kName = "KELO_ENVIRONMENT_TEST";

// Catches a value outside the ANSI code page turned into "?" (a narrow getenv), or one
// cut at the first buffer's size.
TEST(EnvironmentVariable, ReadsAValueWholeWhateverItsCharactersAndLength) {
    std::string value = "C:\\Users\\\xe7\x94\xb0\xe4\xb8\xad\\";
    while (value.size() < 2000) value += "\xe6\x97\xa5\xe6\x9c\xac\\";
    value += "Tabulor.ini";
    Set(kName, value);
    EXPECT_EQ(kelo::platform::EnvironmentVariable(kName), value);
    Unset(kName);
}

// Catches a variable that is not set read as an empty one.
TEST(EnvironmentVariable, IsNulloptWhenNotSet) {
    Unset(kName);
    EXPECT_EQ(kelo::platform::EnvironmentVariable(kName), std::nullopt);
}

}  // namespace
