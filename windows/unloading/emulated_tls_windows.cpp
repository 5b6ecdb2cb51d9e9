// SPDX-License-Identifier: MIT
// GCC's emulated thread-local storage, kept in native fiber-local storage that is given
// back when the DLL is unloaded.
//
// GCC for mingw-w64 has no native TLS: every thread_local variable of a DLL, and the
// C++ exception machinery's per-thread record in libstdc++, is reached through
// __emutls_get_address. libgcc's version keeps its blocks under a winpthreads key, and
// winpthreads takes a TLS index for that on first use which it never frees: each load
// of the DLL in which a call threw would cost the host process one of its TLS indexes.
// This module's definitions take the place of libgcc's at link time.
//
// Each variable gets an FLS index of its own on first use. A thread's copy is allocated
// on its first access; the index's callback frees it when the thread ends, and when
// the index is freed at unload, for every thread that still holds one.
#include <windows.h>

#include <malloc.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The control block that GCC emits for each thread-local variable (libgcc's layout).
struct EmulatedVariable {
    std::size_t size;
    std::size_t align;
    std::atomic<std::uintptr_t> slot;  // FLS index + 1, or 0 before the first access
    const void* initial;               // the initial bytes, or null for zeros
};

void WINAPI FreeCopy(void* copy) { _aligned_free(copy); }

// Every FLS index this module took, freed when it is unloaded. A DLL has a handful of
// thread-local variables; the capacity is far beyond that.
class Slots {
  public:
    constexpr Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    ~Slots() {
        for (std::atomic<DWORD>& slot : slots_) {
            if (const DWORD taken = slot.exchange(0); taken != 0) FlsFree(taken - 1);
        }
    }

    // The variable's FLS index, taken on its first access.
    DWORD For(EmulatedVariable& variable) {
        if (const std::uintptr_t slot = variable.slot.load(std::memory_order_acquire); slot != 0)
            return static_cast<DWORD>(slot - 1);
        const DWORD fresh = FlsAlloc(&FreeCopy);
        const std::size_t place = used_.fetch_add(1);
        if (fresh == FLS_OUT_OF_INDEXES || place >= slots_.size()) std::abort();
        std::uintptr_t expected = 0;
        if (!variable.slot.compare_exchange_strong(expected, std::uintptr_t{fresh} + 1,
                                                   std::memory_order_acq_rel)) {
            FlsFree(fresh);
            return static_cast<DWORD>(expected - 1);
        }
        slots_[place].store(fresh + 1);
        return fresh;
    }

  private:
    std::array<std::atomic<DWORD>, 64> slots_{};
    std::atomic<std::size_t> used_{0};
};

constinit Slots slots;

}  // namespace

extern "C" void* __emutls_get_address(EmulatedVariable* variable) {
    const DWORD slot = slots.For(*variable);
    if (void* copy = FlsGetValue(slot)) return copy;
    const std::size_t align = variable->align < sizeof(void*) ? sizeof(void*) : variable->align;
    void* copy = _aligned_malloc(variable->size, align);
    if (copy == nullptr) std::abort();
    if (variable->initial != nullptr)
        std::memcpy(copy, variable->initial, variable->size);
    else
        std::memset(copy, 0, variable->size);
    FlsSetValue(slot, copy);
    return copy;
}

// For a variable that is common to several objects: the largest size and alignment win.
extern "C" void __emutls_register_common(EmulatedVariable* variable, std::size_t size,
                                         std::size_t align, const void* initial) {
    if (variable->align < align) variable->align = align;
    if (variable->size < size) {
        variable->size = size;
        variable->initial = nullptr;
    }
    if (initial != nullptr && size == variable->size) variable->initial = initial;
}
