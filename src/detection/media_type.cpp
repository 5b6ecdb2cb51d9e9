// SPDX-License-Identifier: MIT
#include "detection/media_type.h"

namespace kelo {

// Frees what the structure points to before the structure itself, which holds both pointers.
void DeleteMediaType(AM_MEDIA_TYPE* type) noexcept {
    if (type == nullptr) return;
    if (type->cbFormat != 0) CoTaskMemFree(type->pbFormat);
    if (type->pUnk != nullptr) type->pUnk->Release();
    CoTaskMemFree(type);
}

}  // namespace kelo
