// SPDX-License-Identifier: MIT
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "platform/command_line.h"
#include "platform/wide_text.h"

namespace kelo::platform {
namespace {

// Splits the process's wide command line into UTF-8 arguments, or copies argv when that yields
// none. The split's array and strings are one block, so a single LocalFree releases both.
struct FreeLocal {
    void operator()(LPWSTR* block) const { LocalFree(block); }
};

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<LPWSTR, FreeLocal> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    if (wide != nullptr && count > 0) {
        for (int i = 0; i < count; ++i) values_.push_back(Utf8FromWide(wide.get()[i]));
    } else {
        values_.assign(argv, argv + argc);
    }
    // Pointers are taken once values_ is complete; later growth could leave them dangling.
    for (const std::string& value : values_) pointers_.push_back(value.c_str());
    pointers_.push_back(nullptr);
}

}  // namespace kelo::platform
