// SPDX-License-Identifier: MIT
#include "detection/pin_search.h"

#include "detection/media_type.h"

namespace kelo {
namespace {

// Every call below is judged by what it wrote into a variable preset before it, not
// by its result.

bool ReportsDirection(IPin& pin, PIN_DIRECTION direction) {
    // Preset to the other direction: a pin that writes none never matches.
    PIN_DIRECTION reported = direction == PINDIR_OUTPUT ? PINDIR_INPUT : PINDIR_OUTPUT;
    pin.QueryDirection(&reported);
    return reported == direction;
}

// Asked of every pin of the right direction, whether or not connections matter.
bool IsConnected(IPin& pin) {
    ComPtr<IPin> peer;
    pin.ConnectedTo(peer.Put());
    return static_cast<bool>(peer);
}

// A pin's first media type, and the enumerator it came from. The type is freed
// before the enumerator is released.
struct FirstMediaType {
    ComPtr<IEnumMediaTypes> enumerator;
    ReceivedMediaType type;
};

FirstMediaType ReceiveFirstMediaType(IPin& pin) {
    FirstMediaType first;
    pin.EnumMediaTypes(first.enumerator.Put());
    if (!first.enumerator) return first;
    first.enumerator->Reset();
    ULONG fetched = 0;
    if (first.enumerator->Next(1, first.type.Put(), &fetched) != S_OK) first.type.Reset();
    return first;
}

// The major type is compared first.
bool HasTypes(const AM_MEDIA_TYPE* type, const GUID* majorType, const GUID* subType) {
    if (type == nullptr) return false;
    if (majorType != nullptr && type->majortype != *majorType) return false;
    return subType == nullptr || type->subtype == *subType;
}

HRESULT HandOut(IPin& found, IPin** pin) {
    return found.QueryInterface(IID_IPin, reinterpret_cast<void**>(pin));
}

}  // namespace

HRESULT FindMatchingPin(ComPtr<IBaseFilter>& filter, PIN_DIRECTION direction, const GUID* majorType,
                        const GUID* subType, BOOL unconnectedOnly, IPin** pin) {
    if (!filter) return E_POINTER;
    ComPtr<IEnumPins> pins;
    const HRESULT enumerated = filter->EnumPins(pins.Put());
    if (FAILED(enumerated)) return enumerated;
    // A filter that reports success without an enumerator has no pins to offer.
    if (!pins) return E_FAIL;
    pins->Reset();
    for (;;) {
        ComPtr<IPin> current;
        ULONG fetched = 0;
        // A delivery of no pin ends the search like the end of the pins.
        if (pins->Next(1, current.Put(), &fetched) != S_OK || !current) return E_FAIL;
        if (!ReportsDirection(*current, direction)) continue;
        const bool connected = IsConnected(*current);
        if (unconnectedOnly != FALSE && connected) continue;
        if (majorType == nullptr && subType == nullptr) return HandOut(*current, pin);
        // Held until after the hand-out: then the type is freed, and the enumerators
        // and the pin are released, in this order.
        const FirstMediaType first = ReceiveFirstMediaType(*current);
        if (HasTypes(first.type.Get(), majorType, subType)) return HandOut(*current, pin);
    }
}

}  // namespace kelo
