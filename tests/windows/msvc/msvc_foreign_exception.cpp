// An MSVC-ABI host (as msvc_host.cpp) facing an exception of the store that the
// library lets through: GCC code raises it as the SEH exception 0x20474343, which the
// host's __except filter sees. The filter ends the process with status 0 for that
// code, and 5 for any other; status 2 to 4 say that the exception never came.
//
// The filter does not take the exception: under wine 8, an unwind that an MSVC frame
// starts through GCC frames with cleanups fails inside RtlUnwindEx.
#include "KeloCaptureCardID.h"
#include "host_runtime.h"

namespace {

constexpr unsigned long kGccException = 0x20474343;

char kDevice[] = "PCI\\VEN_F00D&DEV_0001";

// The fake store's switch that makes every lookup throw, by its GCC name.
using ThrowOnLookup = void (*)(bool);

int SeenBy(unsigned long code) {
    ExitProcess(code == kGccException ? 0 : 5);
    return 0;
}

}  // namespace

unsigned int HostMain() {
    void* store = GetModuleHandleA("Tabulor.dll");
    if (store == nullptr) return 2;
    const auto throwOnLookup =
        reinterpret_cast<ThrowOnLookup>(GetProcAddress(store, "_ZN10fake_store13ThrowOnLookupEb"));
    if (throwOnLookup == nullptr) return 3;
    throwOnLookup(true);

    char buffer[16] = {};
    __try {
        GetStreamEngineName(kDevice, buffer, 15);
    } __except (SeenBy(_exception_code())) {
    }
    return 4;
}
