// SPDX-License-Identifier: MIT
// Media types received from an enumerator: the receiver owns and frees them.
#ifndef KELO_DETECTION_MEDIA_TYPE_H
#define KELO_DETECTION_MEDIA_TYPE_H

#include <utility>

#include "detection/directshow.h"

namespace kelo {

// Frees a media type as the DirectShow base classes' DeleteMediaType does (the SDK
// headers declare none): the format block when cbFormat says there is one, then a
// reference on pUnk, then the structure. A null type is nothing to free.
void DeleteMediaType(AM_MEDIA_TYPE* type) noexcept;

// Owns one received media type, and frees it with DeleteMediaType.
class ReceivedMediaType {
  public:
    ReceivedMediaType() noexcept = default;
    ~ReceivedMediaType() { Reset(); }

    ReceivedMediaType(const ReceivedMediaType&) = delete;
    ReceivedMediaType& operator=(const ReceivedMediaType&) = delete;
    ReceivedMediaType(ReceivedMediaType&& other) noexcept : type_(other.Detach()) {}
    ReceivedMediaType& operator=(ReceivedMediaType&& other) noexcept {
        if (this != &other) {
            Reset();
            type_ = other.Detach();
        }
        return *this;
    }

    const AM_MEDIA_TYPE* Get() const noexcept { return type_; }
    const AM_MEDIA_TYPE* operator->() const noexcept { return type_; }
    explicit operator bool() const noexcept { return type_ != nullptr; }

    // Frees what is held and gives the address that receives the next type.
    AM_MEDIA_TYPE** Put() noexcept {
        Reset();
        return &type_;
    }

    [[nodiscard]] AM_MEDIA_TYPE* Detach() noexcept { return std::exchange(type_, nullptr); }

    void Reset() noexcept { DeleteMediaType(Detach()); }

  private:
    AM_MEDIA_TYPE* type_ = nullptr;
};

}  // namespace kelo

#endif  // KELO_DETECTION_MEDIA_TYPE_H
