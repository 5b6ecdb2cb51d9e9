// SPDX-License-Identifier: MIT
// What the MSVC-ABI test hosts have instead of a runtime library: the kernel32
// functions they call (kernel32.def), and an entry point that runs HostMain() and
// exits with its status. A crash exits with status 99 rather than start a debugger.
#ifndef KELO_TESTS_MSVC_HOST_RUNTIME_H
#define KELO_TESTS_MSVC_HOST_RUNTIME_H

extern "C" {
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) void* __stdcall SetUnhandledExceptionFilter(long(__stdcall* filter)(void*));
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long count,
                                              unsigned long* written, void* overlapped);
}

// The host's checks; 0 when every answer was right.
unsigned int HostMain();

namespace host_runtime {

// Writes `text` to standard error.
inline void Print(const char* text) {
    unsigned long length = 0;
    while (text[length] != '\0') ++length;
    unsigned long written = 0;
    WriteFile(GetStdHandle(static_cast<unsigned long>(-12)), text, length, &written, nullptr);
}

inline long __stdcall ExitOnCrash(void*) {
    ExitProcess(99);
    return 0;
}

}  // namespace host_runtime

// The entry point that lld-link is given; each host includes this header once.
extern "C" void HostEntry() {
    SetUnhandledExceptionFilter(&host_runtime::ExitOnCrash);
    ExitProcess(HostMain());
}

#endif  // KELO_TESTS_MSVC_HOST_RUNTIME_H
