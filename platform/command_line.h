// SPDX-License-Identifier: MIT
// A program's arguments as UTF-8 on every system, in the argc/argv form that a
// command-line parser takes.
#ifndef KELO_PLATFORM_COMMAND_LINE_H
#define KELO_PLATFORM_COMMAND_LINE_H

#include <string>
#include <vector>

namespace kelo::platform {

class Utf8Arguments {
  public:
    // POSIX: `argv` as it is. Windows: the command line the process was started with,
    // read wide (GetCommandLineW, CommandLineToArgvW), so that an argument outside the
    // ANSI code page arrives whole; `argv` only when that cannot be read.
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int Count() const { return static_cast<int>(values_.size()); }
    // Count() pointers to NUL-terminated strings, then a null pointer, as argv is;
    // valid while this object lives.
    const char* const* Values() const { return pointers_.data(); }

  private:
    std::vector<std::string> values_;
    std::vector<const char*> pointers_;
};

}  // namespace kelo::platform

#endif  // KELO_PLATFORM_COMMAND_LINE_H
