// SPDX-License-Identifier: MIT
// KELO_AutoDetection: whether the store knows the device, and the capability bits
// that the host's capture filter and crossbar filter earn.
#include <cstdint>

#include "KeloCaptureCardID.h"
#include "detection/card_stream.h"
#include "detection/com_ptr.h"
#include "detection/directshow.h"
#include "detection/pin_search.h"

namespace {

using kelo::ComPtr;
using Bits = std::uint32_t;

constexpr Bits kDigitalInput = KELO_CAP_DIGITAL_INPUT;
constexpr Bits kComponentInput = KELO_CAP_COMPONENT_INPUT;
constexpr Bits kLineAudio = KELO_CAP_LINE_AUDIO;
constexpr Bits kComponentAudio = KELO_CAP_COMPONENT_AUDIO;
constexpr Bits kGeneralExtra = KELO_CAP_GENERAL_EXTRA;
constexpr Bits kStreamPin = KELO_CAP_STREAM_PIN;
constexpr Bits kVideoPin = KELO_CAP_VIDEO_PIN;
constexpr Bits kDigitalNoStream = KELO_CAP_DIGITAL_NO_STREAM;
constexpr Bits kGeneralA = KELO_CAP_GENERAL_A;
constexpr Bits kGeneralB = KELO_CAP_GENERAL_B;

// Preset before each get_CrossbarPinInfo: no connector type, so an input whose call
// writes none adds no bit.
constexpr LONG kNoConnector = 0;

// Whether the capture filter has a free output pin whose first media type has
// `majorType`, and `subType` unless that is null. The search holds a reference of
// its own on the filter while it runs; a pin it hands back is released at once.
bool HasFreeOutputPin(IBaseFilter* captureFilter, const GUID& majorType, const GUID* subType) {
    ComPtr<IPin> found;
    HRESULT searched = E_FAIL;
    {
        ComPtr<IBaseFilter> filter = ComPtr<IBaseFilter>::Retain(captureFilter);
        searched =
            kelo::FindMatchingPin(filter, PINDIR_OUTPUT, &majorType, subType, TRUE, found.Put());
    }
    return searched == S_OK && found;
}

// A line-audio input earns the component-audio bit once, after a component input.
Bits ConnectorBit(LONG connector, Bits earned) {
    switch (connector) {
        case PhysConn_Video_RGB:
        case PhysConn_Video_YRYBY:
            return kComponentInput;
        case PhysConn_Video_SerialDigital:
        case PhysConn_Video_AUX:
            return kDigitalInput;
        case PhysConn_Audio_Line:
            return (earned & kComponentInput) != 0 && (earned & kComponentAudio) == 0
                       ? kComponentAudio
                       : kLineAudio;
        default:
            return 0;
    }
}

// The bits of the crossbar's input connectors, in index order. A filter that gives
// no IAMCrossbar earns none.
Bits CrossbarBits(IBaseFilter& crossbarFilter) {
    ComPtr<IAMCrossbar> crossbar;
    if (crossbarFilter.QueryInterface(IID_IAMCrossbar, crossbar.PutVoid()) != S_OK || !crossbar) {
        return 0;
    }
    // Preset: a call that writes no counts leaves no input to ask about.
    LONG outputs = 0;
    LONG inputs = 0;
    crossbar->get_PinCounts(&outputs, &inputs);
    Bits earned = 0;
    for (LONG index = 0; index < inputs; ++index) {
        LONG related = 0;
        LONG connector = kNoConnector;
        crossbar->get_CrossbarPinInfo(TRUE, index, &related, &connector);
        earned |= ConnectorBit(connector, earned);
    }
    return earned;
}

// The closing bits of a supported device.
Bits SupportedDeviceBits(Bits earned) {
    Bits closing = (earned & kStreamPin) == 0 && (earned & kDigitalInput) != 0
                       ? kDigitalNoStream
                       : kGeneralA | kGeneralB;
    const bool componentWithoutAudio =
        (earned & kComponentInput) != 0 && (earned & (kComponentAudio | kLineAudio)) == 0;
    if ((closing & kGeneralB) != 0 || componentWithoutAudio) closing |= kGeneralExtra;
    return closing;
}

}  // namespace

int KELO_AutoDetection(const char* device, IBaseFilter* captureFilter, IBaseFilter* crossbarFilter,
                       KELO_DEVICE_CAP* caps) {
    // The classification queries take the identifier as char* and never write it.
    char* const identifier = const_cast<char*>(device);
    const int supported = DetectionCardSupport(identifier) ? 1 : 0;
    if (captureFilter == nullptr) return supported;

    Bits earned = 0;
    if (HasFreeOutputPin(captureFilter, MEDIATYPE_Stream, &kelo::MEDIASUBTYPE_CardStream)) {
        earned |= kStreamPin;
    }
    if (HasFreeOutputPin(captureFilter, MEDIATYPE_Video, nullptr)) earned |= kVideoPin;
    if (crossbarFilter != nullptr) {
        earned |= CrossbarBits(*crossbarFilter);
    } else if (supported != 0) {
        earned |= IsNoCrossbarDevice(identifier) ? kDigitalInput : kGeneralExtra;
    }
    if (supported != 0) earned |= SupportedDeviceBits(earned);

    // A host that passes no place for the bits gets the answer alone.
    if (caps != nullptr) *caps = static_cast<KELO_DEVICE_CAP>(earned);
    return supported;
}
