// SPDX-License-Identifier: MIT
// The search for a pin of a host's filter: asks the filter and its pins, changes nothing.
#ifndef KELO_DETECTION_PIN_SEARCH_H
#define KELO_DETECTION_PIN_SEARCH_H

#include "detection/com_ptr.h"
#include "detection/directshow.h"

namespace kelo {

// Puts into `pin`, through the pin's own QueryInterface for IID_IPin, the first pin of
// `filter` (in its enumerator's order) that reports `direction`, that is not connected
// when `unconnectedOnly` is nonzero, and whose first media type has the major type
// `majorType` and the subtype `subType`; a null type pointer accepts any, and with
// both null the media types are not asked for. Only a pin's first media type counts.
//
// Returns E_POINTER for an empty `filter`; EnumPins' failure code; E_FAIL when the
// pins run out; or, for a match, the result of that QueryInterface. `pin` is written
// by that QueryInterface alone, and on S_OK holds one reference that the caller owns.
// `filter` is borrowed: its reference count is not touched. Every other reference
// taken is released, and every media type received freed, before the search returns.
HRESULT FindMatchingPin(ComPtr<IBaseFilter>& filter, PIN_DIRECTION direction, const GUID* majorType,
                        const GUID* subType, BOOL unconnectedOnly, IPin** pin);

}  // namespace kelo

#endif  // KELO_DETECTION_PIN_SEARCH_H
