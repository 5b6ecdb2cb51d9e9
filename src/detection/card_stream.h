// SPDX-License-Identifier: MIT
// The media subtype of the card's own stream output.
#ifndef KELO_DETECTION_CARD_STREAM_H
#define KELO_DETECTION_CARD_STREAM_H

#include "detection/directshow.h"

namespace kelo {

// {C5C928BE-6F6D-42B6-B6E0-43B562D973C1}
inline constexpr GUID MEDIASUBTYPE_CardStream = {
    0xC5C928BE, 0x6F6D, 0x42B6, {0xB6, 0xE0, 0x43, 0xB5, 0x62, 0xD9, 0x73, 0xC1}};

}  // namespace kelo

#endif  // KELO_DETECTION_CARD_STREAM_H
