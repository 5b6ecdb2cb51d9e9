// SPDX-License-Identifier: MIT
#include <windows.h>

#include "platform/environment.h"
#include "platform/wide_text.h"

namespace kelo::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
    const std::wstring wideName = WideFromUtf8(name);
    std::wstring value(256, L'\0');
    // The value may grow between two calls (another thread sets it): ask again.
    for (int tries = 0; tries < 8; ++tries) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                                     static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // Too small: the length asked for counts the NUL.
        if (length >= value.size()) {
            value.resize(length);
            continue;
        }
        value.resize(length);
        return Utf8FromWide(value);
    }
    return std::nullopt;
}

}  // namespace kelo::platform
