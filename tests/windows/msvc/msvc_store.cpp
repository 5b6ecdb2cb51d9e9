// SPDX-License-Identifier: MIT
// A store built as the vendor's is: CTabulor compiled for the Microsoft ABI and
// exported with its class, so that its virtual table is ??_7CTabulor@@6B@. It knows
// one device, and answers only lookups made as the library must make them: into a
// zero-filled buffer of 256 bytes. No runtime library but the compiler's exception
// support (vcruntime140.dll): it runs no code at load.
//
// On request its lookups fail: they throw StoreError, as a Microsoft-built store
// throws, fault on address 0, rethrow, or throw a large or uncopyable StoreError
// (SetStoreFault).
#include "msvc_exception_types.h"

extern "C" {
__declspec(dllimport) void __stdcall RaiseException(unsigned long code, unsigned long flags,
                                                    unsigned long count,
                                                    const unsigned long long* parameters);
// The runtime's current exception: the record of the exception whose handler runs.
__declspec(dllimport) void** __cdecl __current_exception();
}

namespace {

// Set before the calls that they affect; the counts change under concurrent lookups.
int fault = kStoreAnswers;
long answeredBeforeFault = 0;
long errorsMade = 0;
long errorsDestroyed = 0;
int volatile* volatile address0 = nullptr;

constexpr unsigned long kCxxExceptionCode = 0xE06D7363;
constexpr unsigned long long kCxxExceptionMagic = 0x19930520;
constexpr unsigned long kNoncontinuable = 1;

// EXCEPTION_RECORD, as the runtime keeps its current exception.
struct ExceptionRecord {
    unsigned long code;
    unsigned long flags;
    ExceptionRecord* chained;
    void* address;
    unsigned long parameterCount;
    unsigned long long parameters[15];
};

// The throw information and image base of a thrown StoreError, from a real throw. Its
// try block stays in this frame, out of the rethrow's way.
[[gnu::noinline]] ExceptionRecord StoreErrorRecord() {
    try {
        throw StoreError(0);
    } catch (...) {
        return *static_cast<const ExceptionRecord*>(*__current_exception());
    }
}

// Raises a rethrow as Microsoft's runtime raises `throw;`: a record whose object and
// throw information are null, while `current` is the current exception, which each
// frame's handler then takes it to be. (Wine's runtime fills the record in as `throw;`
// raises it, and its frame handlers do in any frame with a try block, so this frame
// has none.) The current exception is put back as the unwinding leaves the frame.
[[gnu::noinline]] void RaiseRethrow(ExceptionRecord* current) {
    void** const slot = __current_exception();
    void* const previous = *slot;
    *slot = current;
    __try {
        const unsigned long long rethrow[4] = {kCxxExceptionMagic, 0, 0, 0};
        RaiseException(kCxxExceptionCode, kNoncontinuable, 4, rethrow);
    } __finally {
        *slot = previous;
    }
}

// The thrown object of the rethrow: destroyed by the runtime whose handler takes it.
union Rethrown {
    Rethrown() : error(42) {}
    ~Rethrown() {}
    StoreError error;
};

void Rethrow() {
    ExceptionRecord current = StoreErrorRecord();
    Rethrown rethrown;
    current.parameters[1] = reinterpret_cast<unsigned long long>(&rethrown.error);
    RaiseRethrow(&current);
}

void FailIfAsked() {
    if (fault == kStoreAnswers ||
        __atomic_sub_fetch(&answeredBeforeFault, 1, __ATOMIC_SEQ_CST) >= 0) {
        return;
    }
    switch (fault) {
        case kStoreThrows:
            throw StoreError(42);
        case kStoreRethrows:
            Rethrow();
            break;
        case kStoreThrowsLarge:
            throw LargeStoreError();
        case kStoreThrowsUncopyable:
            throw UncopyableStoreError();
        default:
            *address0 = 1;
    }
}

struct Value {
    const char* key;
    const char* value;
};

constexpr const char* kPnpid = "PCI\\VEN_F00D&DEV_0001";
constexpr const char* kName = "Microsoft ABI Capture";

constexpr Value kValues[] = {
    {"StreamEngineName", "MSVC Stream Engine"},
    {"AudioStreamEngineName", "MSVC Audio Engine"},
    {"ColorFormulaPattern", "-1"},
    {"SupportVideoFormat", "0x1F"},
    {"DevicePtsCorrection", "5"},
    {"SdiSource", "1"},
    {"IgnoreOriginalPts", "0"},
    {"DeviceType", "General Capture"},
    {"NoCrossbar", "TRUE"},
    {"DeviceApiType", "QT430DEVICEAPI"},
    {"Latency", "H264_1920x1080>80;MJPG_1280x720>33"},
};

constexpr int kBufferSize = 256;

bool Same(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

bool Zeroed(const char* buffer, int size) {
    for (int i = 0; i < size; ++i) {
        if (buffer[i] != '\0') return false;
    }
    return true;
}

bool Answer(bool known, const char* key, char* buffer, int size) {
    if (!known || size != kBufferSize || !Zeroed(buffer, size)) return false;
    for (const Value& entry : kValues) {
        if (!Same(entry.key, key)) continue;
        int length = 0;
        for (; entry.value[length] != '\0' && length < size - 1; ++length) {
            buffer[length] = entry.value[length];
        }
        return true;
    }
    return false;
}

}  // namespace

class __declspec(dllexport) CTabulor {
  public:
    virtual void Reserved();
    virtual bool GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size);
    virtual bool GetValueByName(char* name, const char* key, char* buffer, int size);
};

void CTabulor::Reserved() {}

bool CTabulor::GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size) {
    FailIfAsked();
    return Answer(Same(pnpid, kPnpid), key, buffer, size);
}

bool CTabulor::GetValueByName(char* name, const char* key, char* buffer, int size) {
    FailIfAsked();
    return Answer(Same(name, kName), key, buffer, size);
}

StoreError::StoreError(int code) : std::exception("store failure"), code_(code) {
    __atomic_add_fetch(&errorsMade, 1, __ATOMIC_SEQ_CST);
}

StoreError::StoreError(const StoreError& other) : std::exception(other), code_(other.code_) {
    __atomic_add_fetch(&errorsMade, 1, __ATOMIC_SEQ_CST);
}

StoreError::~StoreError() { __atomic_add_fetch(&errorsDestroyed, 1, __ATOMIC_SEQ_CST); }

UncopyableStoreError::UncopyableStoreError(const UncopyableStoreError&) : StoreError(7) {
    throw StoreError(7);
}

extern "C" __declspec(dllexport) void SetStoreFault(int newFault, int answered) {
    answeredBeforeFault = answered;
    fault = newFault;
}

extern "C" __declspec(dllexport) void StoreErrorCounts(long* made, long* destroyed) {
    *made = __atomic_load_n(&errorsMade, __ATOMIC_SEQ_CST);
    *destroyed = __atomic_load_n(&errorsDestroyed, __ATOMIC_SEQ_CST);
}
