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
}

// The host's checks; 0 when every answer was right.
unsigned int HostMain();

namespace host_runtime {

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
