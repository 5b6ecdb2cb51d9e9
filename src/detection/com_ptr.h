// SPDX-License-Identifier: MIT
// One COM reference, held the way WRL's ComPtr and wil's com_ptr hold it: released
// when the holder is reset, receives a new pointer or goes out of scope.
#ifndef KELO_DETECTION_COM_PTR_H
#define KELO_DETECTION_COM_PTR_H

#include <utility>

namespace kelo {

template <typename Interface>
class ComPtr {
  public:
    ComPtr() noexcept = default;
    ~ComPtr() { Reset(); }

    // Move-only: a copy would need a reference of its own, and no caller needs one.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(other.Detach()) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = other.Detach();
        }
        return *this;
    }

    // A holder with a reference of its own (AddRef) on a pointer its owner keeps.
    static ComPtr Retain(Interface* pointer) {
        ComPtr holder;
        if (pointer != nullptr) pointer->AddRef();
        holder.pointer_ = pointer;
        return holder;
    }

    // Borrows: no reference changes hands.
    Interface* Get() const noexcept { return pointer_; }
    Interface* operator->() const noexcept { return pointer_; }
    Interface& operator*() const noexcept { return *pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    // Releases what is held and gives the address that receives a new reference, so a
    // holder reused in a loop never leaks. The holder owns whatever is written there.
    Interface** Put() noexcept {
        Reset();
        return &pointer_;
    }
    // Put() for a call that takes void**, such as QueryInterface.
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // Hands the held reference out, exactly one count, and leaves the holder empty.
    [[nodiscard]] Interface* Detach() noexcept { return std::exchange(pointer_, nullptr); }

    void Reset() noexcept {
        if (Interface* held = Detach()) held->Release();
    }

  private:
    Interface* pointer_ = nullptr;
};

}  // namespace kelo

#endif  // KELO_DETECTION_COM_PTR_H
