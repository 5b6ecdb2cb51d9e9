// SPDX-License-Identifier: MIT
// The edge of every export of the Windows DLL. A host built with Microsoft's compiler
// catches only Microsoft C++ exceptions, so whatever leaves an export leaves as one.
// The store's Microsoft C++ exceptions, and structured exceptions, pass the edge as
// they were raised (the lookup releases what the call holds as they unwind it:
// windows/msvc_eh/releasing_call.h). A GCC exception ends at the edge and, once the export's
// own frames have released everything, leaves as
// - std::bad_alloc, for std::bad_alloc;
// - a std::exception with the same what(), for any other std::exception;
// - std::exception, for anything else.
// The DLL's export table names ExportEdge<&F>::Call for each export F; the library's
// own calls of one export from another go to F directly.
#ifndef KELO_MSVC_EH_EXPORT_EDGE_H
#define KELO_MSVC_EH_EXPORT_EDGE_H

namespace kelo::msvc_eh {

// Runs invoke(context); an exception that leaves it leaves RunAtEdge as described above.
void RunAtEdge(void (*invoke)(void* context), void* context);

template <auto Export>
struct ExportEdge;

template <typename Result, typename... Args, Result (*Export)(Args...)>
struct ExportEdge<Export> {
    static Result Call(Args... args) {
        Result result{};
        auto invoke = [&] { result = Export(args...); };
        RunAtEdge([](void* context) { (*static_cast<decltype(invoke)*>(context))(); }, &invoke);
        return result;
    }
};

}  // namespace kelo::msvc_eh

#endif  // KELO_MSVC_EH_EXPORT_EDGE_H
