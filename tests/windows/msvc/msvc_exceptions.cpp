// SPDX-License-Identifier: MIT
// A host built with C++ exceptions for the Microsoft ABI, as a /EHsc application is,
// facing every way an exception leaves the library: thrown by the store, rethrown,
// too large or too awkward to copy, by an allocation that fails inside the library, on
// several threads at once, from inside a handler, and taken by __except. Beside it is
// either the Microsoft-ABI store (msvc_store.cpp) or the GCC-built fake store; each
// row names the store it needs. Built as an /EHa application is
// (KELO_HOST_ASYNC_EXCEPTIONS), its catch (...) also takes the store's access
// violations, and more rows run.
//
// Every row passes only if the exception arrived, and checks that the library freed
// every block that it allocated: the host counts the library's malloc, calloc, realloc
// and free by patching its import-address table, and can make one allocation fail. Rows that
// catch the store's StoreError also check that each object made of it was destroyed.
// The host exits with the number of the first failing row (counting from 1), and
// prints what failed.
#include "KeloCaptureCardID.h"
#include "host_runtime.h"
#include "msvc_exception_types.h"

using size_t = decltype(sizeof(0));

extern "C" {
__declspec(dllimport) void* __stdcall CreateThread(void* attributes, size_t stackSize,
                                                   unsigned long(__stdcall* start)(void*),
                                                   void* parameter, unsigned long flags,
                                                   unsigned long* id);
__declspec(dllimport) unsigned long __stdcall WaitForSingleObject(void* handle,
                                                                  unsigned long milliseconds);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
__declspec(dllimport) void* __stdcall CreateEventA(void* attributes, int manualReset,
                                                   int initialState, const char* name);
__declspec(dllimport) int __stdcall SetEvent(void* event);
__declspec(dllimport) int __stdcall VirtualProtect(void* address, size_t size,
                                                   unsigned long protection,
                                                   unsigned long* previous);
}

namespace {

constexpr unsigned long kCxxExceptionCode = 0xE06D7363;
constexpr unsigned long kAccessViolation = 0xC0000005;
constexpr unsigned long kNoException = 0;
constexpr unsigned long kForever = 0xFFFFFFFF;

char kDevice[] = "PCI\\VEN_F00D&DEV_0001";
char kResolution[] = "1280x720";

bool Same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// --- The library's allocations, counted through its import-address table ---------

using MallocFunction = void* (*)(size_t);
using CallocFunction = void* (*)(size_t, size_t);
using ReallocFunction = void* (*)(void*, size_t);
using FreeFunction = void (*)(void*);

MallocFunction realMalloc = nullptr;
CallocFunction realCalloc = nullptr;
ReallocFunction realRealloc = nullptr;
FreeFunction realFree = nullptr;
long attempts = 0;  // malloc calls, the failed one included
long mallocs = 0;   // blocks handed out
long frees = 0;     // non-null blocks freed
long failAt = 0;    // the attempt that fails; 0: none

// Whether this attempt may allocate; counts it as a block when it may.
bool MayAllocate() {
    if (__atomic_add_fetch(&attempts, 1, __ATOMIC_SEQ_CST) ==
        __atomic_load_n(&failAt, __ATOMIC_SEQ_CST)) {
        return false;
    }
    __atomic_add_fetch(&mallocs, 1, __ATOMIC_SEQ_CST);
    return true;
}

void CountFree(void* block) {
    if (block != nullptr) __atomic_add_fetch(&frees, 1, __ATOMIC_SEQ_CST);
}

void* CountingMalloc(size_t size) { return MayAllocate() ? realMalloc(size) : nullptr; }

void* CountingCalloc(size_t count, size_t size) {
    return MayAllocate() ? realCalloc(count, size) : nullptr;
}

// Counted as an allocation when it makes a block, and as a free when it frees one;
// moving a block changes no count.
void* CountingRealloc(void* block, size_t size) {
    if (block == nullptr) return MayAllocate() ? realRealloc(nullptr, size) : nullptr;
    if (size == 0) CountFree(block);
    return realRealloc(block, size);
}

void CountingFree(void* block) {
    CountFree(block);
    realFree(block);
}

template <typename T>
T* At(const char* base, unsigned rva) {
    return reinterpret_cast<T*>(const_cast<char*>(base) + rva);
}

struct ImportDescriptor {
    unsigned names;  // the import lookup table
    unsigned timeStamp;
    unsigned forwarderChain;
    unsigned dll;
    unsigned addresses;  // the import-address table
};

void Patch(void** entry, void* replacement) {
    unsigned long previous = 0;
    VirtualProtect(entry, sizeof(void*), 0x04 /* PAGE_READWRITE */, &previous);
    *entry = replacement;
    VirtualProtect(entry, sizeof(void*), previous, &previous);
}

// Points the module's imports of malloc, calloc, realloc and free, from whichever DLL,
// at the counters.
bool CountAllocationsOf(const char* moduleName) {
    const auto* base = static_cast<const char*>(GetModuleHandleA(moduleName));
    if (base == nullptr) return false;
    const char* nt = base + *At<const int>(base, 0x3C);
    // The optional header follows the signature and the file header; its data
    // directories start at offset 112, and the import table is the second.
    const unsigned importRva = *At<const unsigned>(nt, 4 + 20 + 112 + 8);
    for (auto* dll = At<const ImportDescriptor>(base, importRva); dll->dll != 0; ++dll) {
        const auto* names = At<const unsigned long long>(base, dll->names);
        auto** addresses = At<void*>(base, dll->addresses);
        for (int i = 0; names[i] != 0; ++i) {
            if ((names[i] >> 63) != 0) continue;  // imported by ordinal
            const char* name = At<const char>(base, static_cast<unsigned>(names[i])) + 2;
            if (Same(name, "malloc")) {
                realMalloc = reinterpret_cast<MallocFunction>(addresses[i]);
                Patch(&addresses[i], reinterpret_cast<void*>(&CountingMalloc));
            } else if (Same(name, "calloc")) {
                realCalloc = reinterpret_cast<CallocFunction>(addresses[i]);
                Patch(&addresses[i], reinterpret_cast<void*>(&CountingCalloc));
            } else if (Same(name, "realloc")) {
                realRealloc = reinterpret_cast<ReallocFunction>(addresses[i]);
                Patch(&addresses[i], reinterpret_cast<void*>(&CountingRealloc));
            } else if (Same(name, "free")) {
                realFree = reinterpret_cast<FreeFunction>(addresses[i]);
                Patch(&addresses[i], reinterpret_cast<void*>(&CountingFree));
            }
        }
    }
    return realMalloc != nullptr && realCalloc != nullptr && realRealloc != nullptr &&
           realFree != nullptr;
}

void StartCounting(long failing) {
    __atomic_store_n(&attempts, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&mallocs, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&frees, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&failAt, failing, __ATOMIC_SEQ_CST);
}

// --- The stores' switches -------------------------------------------------------

SetStoreFaultFunction setStoreFault = nullptr;        // the Microsoft-ABI store
StoreErrorCountsFunction storeErrorCounts = nullptr;  // the Microsoft-ABI store
void (*gccStoreThrows)(bool) = nullptr;               // the fake store

void StoreThrows() {
    if (setStoreFault != nullptr) setStoreFault(kStoreThrows, 0);
    if (gccStoreThrows != nullptr) gccStoreThrows(true);
}

void StoreAnswers() {
    if (setStoreFault != nullptr) setStoreFault(kStoreAnswers, 0);
    if (gccStoreThrows != nullptr) gccStoreThrows(false);
}

// --- Calls, and the exceptions that they end with ---------------------------------

bool Throwing() {
    char buffer[64] = {};
    return GetStreamEngineName(kDevice, buffer, 63);
}

bool LatencyCall() { return GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, kResolution) != 0; }

// The code of the structured exception that `call` ends with, taken by __except(1);
// kNoException when it returns.
unsigned long TakenByExcept(bool (*call)()) {
    unsigned long code = kNoException;
    __try {
        call();
    } __except (code = _exception_code(), 1) {
    }
    return code;
}

// A row's findings: the first thing that was wrong.
struct Check {
    const char* wrong = nullptr;
    void That(bool right, const char* what) {
        if (!right && wrong == nullptr) wrong = what;
    }
};

// --- The rows -------------------------------------------------------------------

void NormalCall(Check& check) {
    char buffer[64] = {};
    check.That(GetStreamEngineName(kDevice, buffer, 63) && Same(buffer, "MSVC Stream Engine"),
               "the answer was wrong");
    check.That(mallocs >= 1, "the store instance was not allocated");
}

// Whether a throwing call ends with anything that catch (...) takes.
bool CaughtByCatchAll() {
    try {
        Throwing();
    } catch (...) {
        return true;
    }
    return false;
}

void StoreErrorByCatchAll(Check& check) {
    StoreThrows();
    check.That(CaughtByCatchAll(), "nothing was thrown");
}

void StoreErrorAsStdException(Check& check) {
    StoreThrows();
    const char* what = nullptr;
    try {
        Throwing();
    } catch (const std::exception& exception) {
        what = exception.what();
        check.That(Same(what, "store failure"), "what() changed");
    } catch (...) {
        check.That(false, "not a std::exception");
    }
    check.That(what != nullptr, "nothing was thrown");
}

// The code of the StoreError that `call` ends with; 0 when none.
int CaughtStoreErrorCode(bool (*call)() = &Throwing) {
    try {
        call();
    } catch (const StoreError& error) {
        return error.code();
    }
    return 0;
}

void StoreErrorAsItself(Check& check) {
    StoreThrows();
    check.That(CaughtStoreErrorCode() == 42, "no StoreError with the store's value was thrown");
}

// The store's `throw;` reaches the host as the exception it rethrows.
void StoreRethrowAsItself(Check& check) {
    setStoreFault(kStoreRethrows, 0);
    check.That(CaughtStoreErrorCode() == 42, "the rethrown StoreError did not arrive");
}

void LargeStoreErrorAsItself(Check& check) {
    setStoreFault(kStoreThrowsLarge, 0);
    bool caught = false;
    try {
        Throwing();
    } catch (const LargeStoreError& error) {
        caught = true;
        check.That(error.code() == 42 && error.Intact(), "the payload changed");
    }
    check.That(caught, "no LargeStoreError was thrown");
}

// A copy would throw StoreError(7); the original has 42.
void UncopyableStoreErrorAsItself(Check& check) {
    setStoreFault(kStoreThrowsUncopyable, 0);
    int code = 0;
    try {
        Throwing();
    } catch (const UncopyableStoreError& error) {
        code = error.code();
    } catch (const StoreError& error) {
        code = -error.code();
    }
    check.That(code != -7, "the copy constructor's StoreError arrived instead");
    check.That(code == 42, "no UncopyableStoreError was thrown");
}

// Writes over the stack beneath the caller, where the library's frames were.
[[gnu::noinline]] void ReuseTheStack() {
    volatile char scratch[8192];
    for (volatile char& byte : scratch) byte = 'x';
}

// The host's copy of the exception, kept past the handler, keeps its what().
void StdExceptionCopyOutlivesTheHandler(Check& check) {
    StoreThrows();
    std::exception kept;
    bool caught = false;
    try {
        Throwing();
    } catch (const std::exception& exception) {
        kept = exception;
        caught = true;
    }
    ReuseTheStack();
    check.That(caught, "nothing was thrown");
    check.That(Same(kept.what(), "store failure"), "the copy's what() did not outlive the handler");
}

constexpr int kManyCalls = 1000;

int ThrowingCalls(int count) {
    int caught = 0;
    for (int i = 0; i < count; ++i) {
        try {
            Throwing();
        } catch (const StoreError& error) {
            if (error.code() == 42) ++caught;
        }
    }
    return caught;
}

void ManyStoreErrors(Check& check) {
    StoreThrows();
    check.That(ThrowingCalls(kManyCalls) == kManyCalls, "not every call threw");
}

// Four threads that live as long as the host, each making its share of throwing calls
// whenever it is started: the library's runtime allocates what it keeps for a thread
// when the thread first meets it, and frees it only when the thread ends.
constexpr int kThreads = 4;
int caughtByThreads = 0;

struct Worker {
    void* start = nullptr;  // auto-reset events
    void* done = nullptr;
};
Worker workers[kThreads];

unsigned long __stdcall WorkerMain(void* parameter) {
    Worker& worker = *static_cast<Worker*>(parameter);
    for (;;) {
        WaitForSingleObject(worker.start, kForever);
        __atomic_add_fetch(&caughtByThreads, ThrowingCalls(kManyCalls / kThreads),
                           __ATOMIC_SEQ_CST);
        SetEvent(worker.done);
    }
}

bool StartWorkers() {
    for (Worker& worker : workers) {
        worker.start = CreateEventA(nullptr, 0, 0, nullptr);
        worker.done = CreateEventA(nullptr, 0, 0, nullptr);
        if (worker.start == nullptr || worker.done == nullptr) return false;
        void* thread = CreateThread(nullptr, 0, &WorkerMain, &worker, 0, nullptr);
        if (thread == nullptr) return false;
        CloseHandle(thread);
    }
    return true;
}

void StoreErrorsOnThreads(Check& check) {
    StoreThrows();
    caughtByThreads = 0;
    for (Worker& worker : workers) SetEvent(worker.start);
    for (Worker& worker : workers) WaitForSingleObject(worker.done, kForever);
    check.That(caughtByThreads == kManyCalls, "not every call on the threads threw");
}

void StoreErrorInsideAHandler(Check& check) {
    StoreThrows();
    bool outerKept = false;
    bool innerCaught = false;
    try {
        Throwing();
    } catch (const StoreError& outer) {
        try {
            IsHasSDISource(kDevice);
        } catch (const StoreError& inner) {
            innerCaught = &inner != &outer && inner.code() == 42;
        }
        outerKept = outer.code() == 42 && Same(outer.what(), "store failure");
    }
    check.That(innerCaught, "the inner call did not throw its own StoreError");
    check.That(outerKept, "the outer exception did not survive the inner one");
}

void StoreErrorTakenByExcept(Check& check) {
    StoreThrows();
    check.That(TakenByExcept(&Throwing) == kCxxExceptionCode, "no C++ exception came");
}

void StoreFaultPassesThrough(Check& check) {
    setStoreFault(kStoreFaultsOnAddress0, 0);
    check.That(TakenByExcept(&Throwing) == kAccessViolation, "the access violation changed");
}

void FailedAllocationAsBadAlloc(Check& check) {
    bool caught = false;
    try {
        Throwing();
    } catch (const std::bad_alloc& exception) {
        caught = exception.what()[0] != '\0';
    }
    check.That(caught, "no std::bad_alloc with a what() was thrown");
}

void FailedAllocationAsStdException(Check& check) {
    bool caught = false;
    try {
        Throwing();
    } catch (const std::exception& exception) {
        caught = Same(exception.what(), "bad allocation");
    }
    check.That(caught, "no std::exception was thrown");
}

void FailedAllocationByCatchAll(Check& check) {
    check.That(CaughtByCatchAll(), "nothing was thrown");
}

bool ThrowsBadAlloc(bool (*call)()) {
    try {
        call();
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

// One export of each family, asked about the store's device.
bool FlagCall() { return IsHasSDISource(kDevice); }
bool NumberCall() {
    KELO_ULONG pattern = 0;
    return GetColorPattern(kDevice, &pattern);
}
bool ClassificationCall() { return IsNoCrossbarDevice(kDevice); }
bool ApiTypeCall() {
    int apiType = 0;
    return GetDeviceApiType(kDevice, &apiType);
}
bool DetectionCall() {
    KELO_DEVICE_CAP caps = KELO_CAP_GENERAL_B;
    return KELO_AutoDetection(kDevice, nullptr, nullptr, &caps) == 1;
}

constexpr int kLookupFaults[] = {kStoreThrows, kStoreRethrows};

bool (*const kFamilyCalls[])() = {&Throwing,    &FlagCall,           &NumberCall,   &LatencyCall,
                                  &ApiTypeCall, &ClassificationCall, &DetectionCall};

// Every family's export, with its first, second and third lookup throwing or
// rethrowing in turn: the library holds nothing but the store instance across a
// lookup, so nothing is left behind.
void EveryFamilyWithAFailingLookup(Check& check) {
    for (bool (*call)() : kFamilyCalls) {
        for (const int fault : kLookupFaults) {
            for (int answered = 0; answered < 3; ++answered) {
                StartCounting(0);
                setStoreFault(fault, answered);
                const int code = CaughtStoreErrorCode(call);
                check.That(code == 42 || (answered > 0 && code == 0),
                           "a lookup's StoreError did not arrive");
                check.That(mallocs == frees, "a block allocated before the lookup was not freed");
            }
        }
    }
}

// Each allocation that the call makes, failed in turn.
void EachLatencyAllocationFails(Check& check) {
    StartCounting(0);
    LatencyCall();
    const long allocations = mallocs;
    check.That(allocations >= 1, "the store instance was not allocated");
    for (long failing = 1; failing <= allocations; ++failing) {
        StartCounting(failing);
        check.That(ThrowsBadAlloc(&LatencyCall), "no std::bad_alloc was thrown");
        check.That(mallocs == frees, "a block allocated before the failure was not freed");
    }
}

// The store instance is the call's only allocation: no copy of the store's exception
// is made, so none can fail.
void StoreErrorWithoutMemoryForACopy(Check& check) {
    StoreThrows();
    check.That(CaughtStoreErrorCode() == 42, "the StoreError did not arrive");
    check.That(attempts == 1, "the library allocated more than the store instance");
}

// A capture filter with no pins, which counts its references.
struct Filter {
    const void* const* vftable;
    long references;
};

long __stdcall FilterAddRef(Filter* self) {
    return __atomic_add_fetch(&self->references, 1, __ATOMIC_SEQ_CST);
}
long __stdcall FilterRelease(Filter* self) {
    return __atomic_sub_fetch(&self->references, 1, __ATOMIC_SEQ_CST);
}
long __stdcall FilterFails() { return static_cast<long>(0x80004005); }  // E_FAIL, writes nothing

// IUnknown (3), IPersist (1), IMediaFilter (6), IBaseFilter (5): EnumPins is slot 10.
const void* const kFilterVftable[15] = {
    reinterpret_cast<const void*>(&FilterFails),   reinterpret_cast<const void*>(&FilterAddRef),
    reinterpret_cast<const void*>(&FilterRelease), reinterpret_cast<const void*>(&FilterFails),
    reinterpret_cast<const void*>(&FilterFails),   reinterpret_cast<const void*>(&FilterFails),
    reinterpret_cast<const void*>(&FilterFails),   reinterpret_cast<const void*>(&FilterFails),
    reinterpret_cast<const void*>(&FilterFails),   reinterpret_cast<const void*>(&FilterFails),
    reinterpret_cast<const void*>(&FilterFails),   reinterpret_cast<const void*>(&FilterFails),
    reinterpret_cast<const void*>(&FilterFails),   reinterpret_cast<const void*>(&FilterFails),
    reinterpret_cast<const void*>(&FilterFails),
};

[[maybe_unused]] constexpr int kNotAStoreError = -1;  // only an /EHa host sees it

// DetectionCardSupport's lookup answers; IsNoCrossbarDevice's, after the pin search
// has held and released the filter, fails as `fault` says. The code of the StoreError
// that the call ends with, kNotAStoreError for what only an /EHa catch (...) takes, or 0.
int AutoDetectionWithAFailingStore(Check& check, int fault) {
    setStoreFault(fault, 1);
    Filter filter{kFilterVftable, 1};
    KELO_DEVICE_CAP caps = KELO_CAP_GENERAL_B;
    int code = 0;
    try {
        KELO_AutoDetection(kDevice, reinterpret_cast<IBaseFilter*>(&filter), nullptr, &caps);
    } catch (const StoreError& error) {
        code = error.code();
#if KELO_HOST_ASYNC_EXCEPTIONS
    } catch (...) {
        code = kNotAStoreError;
#endif
    }
    check.That(filter.references == 1, "a reference to the filter was kept");
    check.That(caps == KELO_CAP_GENERAL_B, "the bits were written");
    return code;
}

void AutoDetectionWithAThrowingStore(Check& check) {
    check.That(AutoDetectionWithAFailingStore(check, kStoreThrows) == 42,
               "no StoreError was thrown");
}

void AutoDetectionWithARethrowingStore(Check& check) {
    check.That(AutoDetectionWithAFailingStore(check, kStoreRethrows) == 42,
               "no StoreError was thrown");
}

#if KELO_HOST_ASYNC_EXCEPTIONS
void StoreFaultByCatchAll(Check& check) {
    setStoreFault(kStoreFaultsOnAddress0, 0);
    check.That(CaughtByCatchAll(), "the access violation was not caught");
}

void AutoDetectionWithAFaultingStore(Check& check) {
    check.That(AutoDetectionWithAFailingStore(check, kStoreFaultsOnAddress0) == kNotAStoreError,
               "the access violation was not caught");
}
#endif

enum class Store { Microsoft, Gcc };

struct Row {
    const char* name;
    Store store;
    void (*run)(Check&);
    long failAt = 0;             // the allocation that fails; 0: none
    bool objectsBalance = true;  // every StoreError made is destroyed (__except destroys none)
};

const Row kRows[] = {
    {"a normal call", Store::Microsoft, &NormalCall},
    {"the store throws: catch (...)", Store::Microsoft, &StoreErrorByCatchAll},
    {"the store throws: catch (const std::exception&)", Store::Microsoft,
     &StoreErrorAsStdException},
    {"the store throws: catch (const StoreError&)", Store::Microsoft, &StoreErrorAsItself},
    {"1,000 throwing calls", Store::Microsoft, &ManyStoreErrors},
    {"4 threads throwing", Store::Microsoft, &StoreErrorsOnThreads},
    {"a throwing call inside a handler", Store::Microsoft, &StoreErrorInsideAHandler},
    {"the store throws: __except(1)", Store::Microsoft, &StoreErrorTakenByExcept, 0, false},
    {"an allocation fails: catch (const std::bad_alloc&)", Store::Microsoft,
     &FailedAllocationAsBadAlloc, 1},
    {"an allocation fails: catch (const std::exception&)", Store::Microsoft,
     &FailedAllocationAsStdException, 1},
    {"an allocation fails: catch (...)", Store::Microsoft, &FailedAllocationByCatchAll, 1},
    {"each allocation of GetDeviceLatency fails", Store::Microsoft, &EachLatencyAllocationFails},
    {"the store throws, and no memory is left for a copy", Store::Microsoft,
     &StoreErrorWithoutMemoryForACopy, 2},
    {"KELO_AutoDetection with a throwing store", Store::Microsoft,
     &AutoDetectionWithAThrowingStore},
    {"the store faults on address 0: __except(1)", Store::Microsoft, &StoreFaultPassesThrough},
    {"a GCC store throws: catch (const std::exception&)", Store::Gcc, &StoreErrorAsStdException},
    {"a GCC store throws: __except(1)", Store::Gcc, &StoreErrorTakenByExcept},
    {"the store rethrows: catch (const StoreError&)", Store::Microsoft, &StoreRethrowAsItself},
    {"the store throws 100 KiB: catch (const LargeStoreError&)", Store::Microsoft,
     &LargeStoreErrorAsItself},
    {"the store's exception cannot be copied: catch (const UncopyableStoreError&)",
     Store::Microsoft, &UncopyableStoreErrorAsItself},
    {"KELO_AutoDetection with a rethrowing store", Store::Microsoft,
     &AutoDetectionWithARethrowingStore},
    {"every family, each of its lookups throwing and rethrowing", Store::Microsoft,
     &EveryFamilyWithAFailingLookup},
    {"a GCC store throws: a copy of the std::exception outlives the handler", Store::Gcc,
     &StdExceptionCopyOutlivesTheHandler},
#if KELO_HOST_ASYNC_EXCEPTIONS
    {"the store faults on address 0: catch (...)", Store::Microsoft, &StoreFaultByCatchAll},
    {"KELO_AutoDetection with a faulting store: catch (...)", Store::Microsoft,
     &AutoDetectionWithAFaultingStore},
#endif
};

long ErrorsAlive() {
    if (storeErrorCounts == nullptr) return 0;
    long made = 0;
    long destroyed = 0;
    storeErrorCounts(&made, &destroyed);
    return made - destroyed;
}

// Four decimal digits of `number` at `digits`.
void WriteNumber(char* digits, long number) {
    for (int i = 3; i >= 0; --i, number /= 10) digits[i] = static_cast<char>('0' + number % 10);
}

void Report(const Row& row, const char* wrong) {
    host_runtime::Print("msvc_exceptions: ");
    host_runtime::Print(row.name);
    host_runtime::Print(": ");
    host_runtime::Print(wrong);
    host_runtime::Print("\n");
}

}  // namespace

unsigned int HostMain() {
    void* store = GetModuleHandleA("Tabulor.dll");
    if (store == nullptr) return 100;
    setStoreFault = reinterpret_cast<SetStoreFaultFunction>(GetProcAddress(store, "SetStoreFault"));
    storeErrorCounts =
        reinterpret_cast<StoreErrorCountsFunction>(GetProcAddress(store, "StoreErrorCounts"));
    gccStoreThrows =
        reinterpret_cast<void (*)(bool)>(GetProcAddress(store, "_ZN10fake_store13ThrowOnLookupEb"));
    const Store beside = setStoreFault != nullptr ? Store::Microsoft : Store::Gcc;
    if (beside == Store::Gcc && gccStoreThrows == nullptr) return 101;
    if (!CountAllocationsOf("KeloCaptureCardID.dll")) return 102;

    // The library's runtime allocates what it keeps for a thread at its first exception
    // there; this thread's and the workers' are made here, before anything is counted.
    StoreThrows();
    TakenByExcept(&Throwing);
    if (beside == Store::Microsoft) {
        if (!StartWorkers()) return 104;
        Check warmUp;
        StoreErrorsOnThreads(warmUp);
    }
    StoreAnswers();

    unsigned int failed = 0;
    unsigned int number = 0;
    int ran = 0;
    for (const Row& row : kRows) {
        ++number;
        if (row.store != beside) continue;
        ++ran;
        const long alive = ErrorsAlive();
        Check check;
        StartCounting(row.failAt);
        try {
            row.run(check);
        } catch (...) {
            check.That(false, "an exception that the row does not take escaped it");
        }
        __atomic_store_n(&failAt, 0, __ATOMIC_SEQ_CST);
        StoreAnswers();
        if (mallocs != frees) {
            static char counts[] = "a block allocated was not freed: 0000 mallocs, 0000 frees";
            WriteNumber(counts + 33, mallocs);
            WriteNumber(counts + 47, frees);
            check.That(false, counts);
        }
        if (row.objectsBalance) {
            check.That(ErrorsAlive() == alive, "a StoreError was not destroyed exactly once");
        }
        if (check.wrong != nullptr) {
            Report(row, check.wrong);
            if (failed == 0) failed = number;
        }
    }
    return ran == 0 ? 103 : failed;
}
