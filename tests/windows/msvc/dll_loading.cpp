// SPDX-License-Identifier: MIT
// A host as an MSVC-built application is that loads the library at run time, from a
// folder of its own with the store beside it, and frees it again. It has no runtime
// library: msvcrt.dll and ole32.dll, which the library imports, come with the library.
//
//   dll_loading.exe flags          which LoadLibraryEx flags find the store beside the DLL
//   dll_loading.exe <setup>        10,000 cycles of load, one call of every family, free
//
// A setup is with_stand_in (the library and the stand-in store with the sample table),
// stand_in_alone (the stand-in store by itself, one lookup a cycle), minimal_store
// (the library and msvc_store.cpp) or store_throws (the same, with the store throwing
// its StoreError at the lookup, which reaches the host through the library). A cycle must leave
// nothing behind: after the last one the next free TLS index is the one before the first, and the
// process's committed private memory has grown by less than 1 MB. Every cycle checks its answers
// and that both DLLs are gone after FreeLibrary, so a cycle that loaded or asked nothing fails.
//
// Exits with the number of the first check that failed, or 0, and prints the figures.
#include "KeloCaptureCardID.h"
#include "host_runtime.h"
#include "msvc_exception_types.h"

extern "C" {
__declspec(dllimport) void* __stdcall LoadLibraryExW(const wchar_t* path, void* file,
                                                     unsigned long flags);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) void* __stdcall GetModuleHandleW(const wchar_t* name);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameW(void* module, wchar_t* path,
                                                                 unsigned long size);
__declspec(dllimport) unsigned long __stdcall GetLastError();
__declspec(dllimport) const char* __stdcall GetCommandLineA();
__declspec(dllimport) int __stdcall SetCurrentDirectoryW(const wchar_t* path);
__declspec(dllimport) unsigned long __stdcall TlsAlloc();
__declspec(dllimport) int __stdcall TlsFree(unsigned long index);
__declspec(dllimport) unsigned long long __stdcall VirtualQuery(const void* address, void* info,
                                                                unsigned long long size);
__declspec(dllimport) unsigned long __stdcall GetTickCount();
}

// CTabulor as the vendor's header would declare it to a host; only its virtual table is
// used, reached by name with GetProcAddress.
class CTabulor {
  public:
    virtual void Reserved();
    virtual bool GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size);
    virtual bool GetValueByName(char* name, const char* key, char* buffer, int size);
};

namespace {

using host_runtime::Print;

constexpr unsigned long kLoadWithAlteredSearchPath = 0x00000008;
constexpr unsigned long kSearchDllLoadDir = 0x00000100;
constexpr unsigned long kSearchApplicationDir = 0x00000200;
constexpr unsigned long kSearchSystem32 = 0x00000800;
constexpr unsigned long kSearchDefaultDirs = 0x00001000;
constexpr unsigned long kErrorInvalidParameter = 87;
constexpr unsigned long kErrorModNotFound = 126;

constexpr int kCycles = 10000;
constexpr long long kMemoryGrowthLimit = 1024 * 1024;

constexpr const char* kLibraryBesideStandIn = "with_stand_in\\KeloCaptureCardID.dll";
char kSampleDevice[] = "PCI\\VEN_F1A0&DEV_0C01";
char kMinimalStoreDevice[] = "PCI\\VEN_F00D&DEV_0001";
char kResolution[] = "1280x720";

// --- Numbers and text without a runtime library -----------------------------

void PrintNumber(long long number) {
    char digits[24];
    int at = sizeof digits - 1;
    digits[at] = '\0';
    const bool negative = number < 0;
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(number)
                                            : static_cast<unsigned long long>(number);
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[--at] = '-';
    Print(digits + at);
}

bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// `directory` (the host's own, with a trailing backslash) followed by `name`.
struct Path {
    wchar_t text[520] = {};

    Path(const wchar_t* directory, const char* name) {
        int at = 0;
        for (; directory[at] != L'\0'; ++at) text[at] = directory[at];
        for (int i = 0; name[i] != '\0'; ++i) text[at++] = static_cast<wchar_t>(name[i]);
    }
};

// The folder that holds this executable, with its trailing backslash.
struct HostDirectory {
    wchar_t text[520] = {};

    HostDirectory() {
        const unsigned long length = GetModuleFileNameW(nullptr, text, 519);
        unsigned long cut = 0;
        for (unsigned long i = 0; i < length; ++i) {
            if (text[i] == L'\\' || text[i] == L'/') cut = i + 1;
        }
        text[cut] = L'\0';
    }
};

// --- What one cycle leaves behind ---------------------------------------------------

unsigned long NextFreeTlsIndex() {
    const unsigned long index = TlsAlloc();
    TlsFree(index);
    return index;
}

// The committed private memory of the process: its heaps and every private allocation.
unsigned long long CommittedPrivateBytes() {
    struct Region {
        void* base;
        void* allocationBase;
        unsigned long allocationProtect;
        unsigned short partitionId;
        unsigned long long size;
        unsigned long state;
        unsigned long protect;
        unsigned long type;
    };
    constexpr unsigned long kCommit = 0x1000;
    constexpr unsigned long kPrivate = 0x20000;
    unsigned long long total = 0;
    Region region{};
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.base) + region.size) {
        if (region.state == kCommit && region.type == kPrivate) total += region.size;
    }
    return total;
}

bool NoDllOfOursLoaded() {
    return GetModuleHandleW(L"KeloCaptureCardID.dll") == nullptr &&
           GetModuleHandleW(L"Tabulor.dll") == nullptr;
}

// --- The calls of a cycle -----------------------------------------------------------

template <typename Function>
Function Export(void* module, const char* decorated) {
    return reinterpret_cast<Function>(GetProcAddress(module, decorated));
}

// What one cycle asks: one call of every family, through the exports found by name.
struct Answers {
    bool found = false;
    char engine[64] = {};
    bool sdiSource = false;
    KELO_ULONG videoFormat = 0;
    int latency = 0;
    int detected = 0;
    KELO_DEVICE_CAP caps = KELO_CAP_GENERAL_B;

    bool operator==(const Answers& other) const {
        return found == other.found && SameText(engine, other.engine) &&
               sdiSource == other.sdiSource && videoFormat == other.videoFormat &&
               latency == other.latency && detected == other.detected && caps == other.caps;
    }
};

// False when an export is missing.
bool AskTheLibrary(void* library, char* device, Answers& answers) {
    const auto text =
        Export<decltype(&GetStreamEngineName)>(library, "?GetStreamEngineName@@YA_NPEAD0H@Z");
    const auto flag = Export<decltype(&IsHasSDISource)>(library, "?IsHasSDISource@@YA_NPEAD@Z");
    const auto number =
        Export<decltype(&GetDefaultVideoFormat)>(library, "?GetDefaultVideoFormat@@YAKPEAD@Z");
    const auto latency = Export<decltype(&GetDeviceLatency)>(
        library, "?GetDeviceLatency@@YAHPEADW4LATENCY_FORMAT@@0@Z");
    const auto detection = Export<decltype(&KELO_AutoDetection)>(
        library, "?KELO_AutoDetection@@YAHPEBDPEAUIBaseFilter@@1PEAW4KELO_DEVICE_CAP@@@Z");
    if (!text || !flag || !number || !latency || !detection) return false;
    answers.found = text(device, answers.engine, sizeof answers.engine - 1);
    answers.sdiSource = flag(device);
    answers.videoFormat = number(device);
    answers.latency = latency(device, LATENCY_FORMAT_H264, kResolution);
    answers.detected = detection(device, nullptr, nullptr, &answers.caps);
    return true;
}

// False when the store's virtual table is missing.
bool AskTheStore(void* store, char* device, Answers& answers) {
    struct {
        const void* vftable;
    } instance{reinterpret_cast<const void*>(GetProcAddress(store, KELO_STORE_VFTABLE_SYMBOL))};
    if (instance.vftable == nullptr) return false;
    char value[256] = {};
    answers.found = reinterpret_cast<CTabulor*>(&instance)->GetValueByPnpid(
        device, "StreamEngineName", value, sizeof value);
    for (int i = 0; i < 63 && value[i] != '\0'; ++i) answers.engine[i] = value[i];
    return true;
}

// False when an export is missing. Every lookup of the freshly loaded store throws.
bool AskTheLibraryWithAThrowingStore(void* library, char* device, Answers& answers) {
    const auto text =
        Export<decltype(&GetStreamEngineName)>(library, "?GetStreamEngineName@@YA_NPEAD0H@Z");
    const auto setFault =
        Export<SetStoreFaultFunction>(GetModuleHandleW(L"Tabulor.dll"), "SetStoreFault");
    if (!text || !setFault) return false;
    setFault(kStoreThrows, 0);
    try {
        text(device, answers.engine, sizeof answers.engine - 1);
    } catch (const StoreError& error) {
        answers.found = error.code() == 42;
    }
    return true;
}

struct Setup {
    const char* name;
    const char* dll;  // relative to the host's folder
    char* device;
    const char* engine;  // the device's stream engine, as its store has it
    bool (*ask)(void* module, char* device, Answers& answers);
};

constexpr Setup kSetups[] = {
    {"with_stand_in", kLibraryBesideStandIn, kSampleDevice, "Example Stream Engine",
     &AskTheLibrary},
    {"stand_in_alone", "with_stand_in\\Tabulor.dll", kSampleDevice, "Example Stream Engine",
     &AskTheStore},
    {"minimal_store", "minimal_store\\KeloCaptureCardID.dll", kMinimalStoreDevice,
     "MSVC Stream Engine", &AskTheLibrary},
    {"store_throws", "minimal_store\\KeloCaptureCardID.dll", kMinimalStoreDevice, "",
     &AskTheLibraryWithAThrowingStore},
};

class Checks {
  public:
    // Counts the check; prints `what` and keeps its number if it is the first to fail.
    bool Expect(bool right, const char* what) {
        ++asked_;
        if (!right && failed_ == 0) {
            failed_ = asked_;
            Print("FAILED: ");
            Print(what);
            Print("\n");
        }
        return right;
    }
    unsigned int Failed() const { return failed_; }

  private:
    unsigned int asked_ = 0;
    unsigned int failed_ = 0;
};

// Load, ask, free; false when anything of it went wrong.
bool Cycle(const Setup& setup, const Path& dll, Answers& answers, Checks& checks) {
    void* module = LoadLibraryExW(dll.text, nullptr, kSearchDllLoadDir | kSearchDefaultDirs);
    if (!checks.Expect(module != nullptr, "the DLL loads with its store")) return false;
    const bool asked = setup.ask(module, setup.device, answers);
    FreeLibrary(module);
    return checks.Expect(asked, "every export it asks is there") &&
           checks.Expect(NoDllOfOursLoaded(), "FreeLibrary unloads the DLL and its store");
}

unsigned int RunCycles(const Setup& setup) {
    // The system DLLs that the library imports stay loaded, as in a host that uses
    // DirectShow; otherwise every cycle maps and unmaps them too, at twice the time.
    LoadLibraryExW(L"msvcrt.dll", nullptr, 0);
    LoadLibraryExW(L"ole32.dll", nullptr, 0);
    Checks checks;
    const HostDirectory directory;
    const Path dll(directory.text, setup.dll);

    // The first cycle loads what stays loaded once loaded (the system DLLs' own state).
    Answers first;
    if (!Cycle(setup, dll, first, checks)) return checks.Failed();
    checks.Expect(first.found && SameText(first.engine, setup.engine),
                  "the store beside the DLL answers");

    const unsigned long tlsBefore = NextFreeTlsIndex();
    const unsigned long long memoryBefore = CommittedPrivateBytes();
    const auto growth = [&] {
        return static_cast<long long>(CommittedPrivateBytes()) -
               static_cast<long long>(memoryBefore);
    };
    // Checked as the cycles go too: a process out of TLS indexes may end without a word.
    const auto holding = [&](int cycle) {
        return (cycle % 100 != 0 || checks.Expect(NextFreeTlsIndex() == tlsBefore,
                                                  "the next free TLS index stays where it was")) &&
               (cycle % 1000 != 0 ||
                checks.Expect(growth() < kMemoryGrowthLimit,
                              "committed private memory grows by less than 1 MB"));
    };
    const unsigned long started = GetTickCount();
    int cycles = 0;
    while (cycles < kCycles) {
        Answers answers;
        if (!Cycle(setup, dll, answers, checks)) break;
        ++cycles;
        if (!checks.Expect(answers == first, "every cycle gets the first cycle's answers")) break;
        if (!holding(cycles)) break;
    }
    const unsigned long elapsed = GetTickCount() - started;
    const unsigned long tlsAfter = NextFreeTlsIndex();
    const long long grown = growth();

    Print(setup.name);
    Print(": ");
    PrintNumber(cycles);
    Print(" cycles in ");
    PrintNumber(elapsed);
    Print(" ms; next free TLS index ");
    PrintNumber(tlsBefore);
    Print(" -> ");
    PrintNumber(tlsAfter);
    Print("; committed private memory ");
    PrintNumber(grown);
    Print(" bytes\n");
    checks.Expect(cycles == kCycles && holding(0), "every cycle ran, and left nothing behind");
    return checks.Failed();
}

// Which flags load the library from another folder together with the store beside it.
unsigned int CheckSearchFlags() {
    struct Row {
        const char* name;
        bool relative;  // the DLL named relative to the current folder, the host's
        unsigned long flags;
        unsigned long error;  // 0 when the DLL loads
    };
    static constexpr Row kRows[] = {
        {"no flags: the store is looked for beside the host", false, 0, kErrorModNotFound},
        {"LOAD_WITH_ALTERED_SEARCH_PATH", false, kLoadWithAlteredSearchPath, 0},
        {"LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS", false,
         kSearchDllLoadDir | kSearchDefaultDirs, 0},
        {"LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32", false,
         kSearchDllLoadDir | kSearchSystem32, 0},
        {"LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR alone: the system DLLs it imports are known DLLs", false,
         kSearchDllLoadDir, 0},
        {"LOAD_LIBRARY_SEARCH_DEFAULT_DIRS alone: not the DLL's folder", false, kSearchDefaultDirs,
         kErrorModNotFound},
        {"LOAD_LIBRARY_SEARCH_APPLICATION_DIR: the host's folder only", false,
         kSearchApplicationDir, kErrorModNotFound},
        {"a relative path with LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR is refused", true,
         kSearchDllLoadDir | kSearchDefaultDirs, kErrorInvalidParameter},
    };
    Checks checks;
    const HostDirectory directory;
    const Path full(directory.text, kLibraryBesideStandIn);
    const Path relative(L"", kLibraryBesideStandIn);
    SetCurrentDirectoryW(directory.text);
    for (const Row& row : kRows) {
        void* module = LoadLibraryExW(row.relative ? relative.text : full.text, nullptr, row.flags);
        const unsigned long error = module == nullptr ? GetLastError() : 0;
        Print(module != nullptr ? "loads:  " : "fails:  ");
        Print(row.name);
        Print("\n");
        checks.Expect(error == row.error, row.name);
        if (module != nullptr) {
            Answers answers;
            checks.Expect(AskTheLibrary(module, kSampleDevice, answers) && answers.found &&
                              SameText(answers.engine, "Example Stream Engine"),
                          "the stand-in store beside the DLL answers");
            FreeLibrary(module);
        }
        checks.Expect(NoDllOfOursLoaded(), "nothing stays loaded");
    }
    return checks.Failed();
}

// The last word of the command line.
const char* Argument() {
    const char* line = GetCommandLineA();
    const char* last = line;
    for (const char* at = line; *at != '\0'; ++at) {
        if (*at == ' ' && at[1] != ' ' && at[1] != '\0') last = at + 1;
    }
    return last;
}

}  // namespace

unsigned int HostMain() {
    const char* argument = Argument();
    if (SameText(argument, "flags")) return CheckSearchFlags();
    for (const Setup& setup : kSetups) {
        if (SameText(argument, setup.name)) return RunCycles(setup);
    }
    Print(
        "usage: dll_loading.exe flags | with_stand_in | stand_in_alone | minimal_store | "
        "store_throws\n");
    return 100;
}
