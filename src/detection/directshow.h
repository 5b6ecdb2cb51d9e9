// SPDX-License-Identifier: MIT
// The platform layer of the detection: where the DirectShow declarations and the
// published identifiers come from. Everything else in the detection, and its tests,
// is written against the names that both sources share.
// - Windows: the SDK's <windows.h> and <dshow.h>; the identifiers are linked from
//   strmiids, CoTaskMemAlloc and CoTaskMemFree from ole32.
// - Elsewhere: the library's own KeloDirectShow.h, identifiers included.
#ifndef KELO_DETECTION_DIRECTSHOW_H
#define KELO_DETECTION_DIRECTSHOW_H

#if defined(_WIN32)
#ifndef NO_DSHOW_STRSAFE
#define NO_DSHOW_STRSAFE  // strsafe.h would poison sprintf and friends
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// <dshow.h> needs <windows.h> before it.
#include <dshow.h>
#else
#include "KeloDirectShow.h"
#endif

#endif  // KELO_DETECTION_DIRECTSHOW_H
