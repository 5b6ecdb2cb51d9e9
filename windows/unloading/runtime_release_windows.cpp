// SPDX-License-Identifier: MIT
// Gives back, when a DLL of ours is unloaded, what the statically linked GCC runtime
// holds for the life of the module and would otherwise never free: a host that loads
// and frees the DLL again and again must not lose memory at each FreeLibrary.
//
// libstdc++ sets aside an emergency pool of some 70 KB at start-up, for exceptions
// thrown when the heap is exhausted. __gnu_cxx::__freeres() frees it; it is the hook
// that memory checkers call at exit, and libstdc++ declares it in no header.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

// Destroyed in the runtime's own shut-down, when the module is unloaded or the process
// ends.
struct RuntimeRelease {
    constexpr RuntimeRelease() = default;
    RuntimeRelease(const RuntimeRelease&) = delete;
    RuntimeRelease& operator=(const RuntimeRelease&) = delete;
    ~RuntimeRelease() { __gnu_cxx::__freeres(); }
};

constinit const RuntimeRelease release;

}  // namespace
