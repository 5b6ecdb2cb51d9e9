// SPDX-License-Identifier: MIT
// What the MSVC-ABI test host and store have instead of a C++ library: std::exception
// and std::bad_alloc laid out as Microsoft's library lays them out, type_info's
// virtual table, which the compiler's type descriptors name, the operator delete
// that virtual destructors name, and the store's own exception. Each binary includes
// this header once.
#ifndef KELO_TESTS_MSVC_EXCEPTION_TYPES_H
#define KELO_TESTS_MSVC_EXCEPTION_TYPES_H

// No type_info object is ever used: only its table's address is recorded.
extern "C" const void* const kTypeInfoVftable[2] __asm__("??_7type_info@@6B@") = {};

// No object here is made with new.
void operator delete(void*) noexcept {}
void operator delete(void*, decltype(sizeof(0))) noexcept {}

// std::exception's copies as Microsoft's library makes them, with the runtime's two
// functions: a text that the object owns is copied, any other is shared.
struct __std_exception_data {
    const char* what;
    bool ownsWhat;
};
extern "C" {
__declspec(dllimport) void __cdecl __std_exception_copy(const __std_exception_data* from,
                                                        __std_exception_data* to);
__declspec(dllimport) void __cdecl __std_exception_destroy(__std_exception_data* data);
}

namespace std {

class exception {
  public:
    exception() noexcept = default;
    // Shares `text`, as Microsoft's exception(const char*, int) does.
    explicit exception(const char* text) noexcept : data_{text, false} {}
    exception(const exception& other) noexcept { __std_exception_copy(&other.data_, &data_); }
    exception& operator=(const exception& other) noexcept {
        if (this != &other) {
            __std_exception_destroy(&data_);
            __std_exception_copy(&other.data_, &data_);
        }
        return *this;
    }
    virtual ~exception() noexcept { __std_exception_destroy(&data_); }
    virtual const char* what() const {
        return data_.what != nullptr ? data_.what : "Unknown exception";
    }

  private:
    __std_exception_data data_ = {nullptr, false};
};

class bad_alloc : public exception {
  public:
    bad_alloc() noexcept : exception("bad allocation") {}
};

}  // namespace std

// What the store throws: its what() is "store failure", and it counts its own
// constructions and destructions (msvc_store.cpp), so that a host can see that each
// object the library made of it was destroyed once.
class StoreError : public std::exception {
  public:
    explicit StoreError(int code);
    StoreError(const StoreError& other);
    ~StoreError() override;
    int code() const { return code_; }

  private:
    int code_;
};

// A StoreError of over 100 KiB, whose every payload byte is its index's low byte.
class LargeStoreError : public StoreError {
  public:
    static constexpr int kPayloadSize = 100 * 1024;
    LargeStoreError() : StoreError(42) {
        for (int i = 0; i < kPayloadSize; ++i) payload_[i] = static_cast<unsigned char>(i);
    }
    bool Intact() const {
        for (int i = 0; i < kPayloadSize; ++i) {
            if (payload_[i] != static_cast<unsigned char>(i)) return false;
        }
        return true;
    }

  private:
    unsigned char payload_[kPayloadSize];
};

// A StoreError whose copy constructor throws StoreError(7): only the original, never a
// copy, can reach a handler with the store's code.
class UncopyableStoreError : public StoreError {
  public:
    UncopyableStoreError() : StoreError(42) {}
    UncopyableStoreError(const UncopyableStoreError& other);
};

// The store's switches and counts, exported by the store under these C names.
extern "C" {
// From the lookup after the next `answered` ones on, every lookup fails as `fault` says:
// it throws StoreError(42), faults, rethrows a StoreError(42) from its handler as
// Microsoft's runtime raises a rethrow, or throws a LargeStoreError or an
// UncopyableStoreError.
enum StoreFault {
    kStoreAnswers = 0,
    kStoreThrows = 1,
    kStoreFaultsOnAddress0 = 2,
    kStoreRethrows = 3,
    kStoreThrowsLarge = 4,
    kStoreThrowsUncopyable = 5,
};
using SetStoreFaultFunction = void (*)(int fault, int answered);
// StoreError objects made (constructed or copied) and destroyed so far.
using StoreErrorCountsFunction = void (*)(long* made, long* destroyed);
}

#endif  // KELO_TESTS_MSVC_EXCEPTION_TYPES_H
