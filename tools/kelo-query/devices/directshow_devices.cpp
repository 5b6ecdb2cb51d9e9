// SPDX-License-Identifier: MIT
// The Windows capture devices: what DirectShow's system device enumerator lists in
// the video-input and audio-input categories. Each video device's filter is made and
// put in a filter graph, its crossbar looked for upstream, and KELO_AutoDetection run
// on both, as a host runs it.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "KeloCaptureCardID.h"
#include "detection/com_ptr.h"
#include "detection/directshow.h"
#include "devices/capture_devices.h"
#include "platform/wide_text.h"
#include "shared/device_path.h"

namespace kelo::query {
namespace {

using kelo::ComPtr;

// COM on this thread for as long as the enumeration runs.
class ComApartment {
  public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    HRESULT Result() const { return result_; }

  private:
    HRESULT result_;
};

// A VARIANT, cleared on every way out.
class Variant {
  public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* Get() { return &value_; }

  private:
    VARIANT value_;
};

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// A text property of the moniker's bag; nullopt when the bag has none.
std::optional<std::string> ReadText(IPropertyBag& bag, const wchar_t* name) {
    Variant value;
    if (FAILED(bag.Read(name, value.Get(), nullptr))) return std::nullopt;
    if (value.Get()->vt != VT_BSTR || value.Get()->bstrVal == nullptr) return std::nullopt;
    const BSTR text = value.Get()->bstrVal;
    // As UTF-8, the form the tool prints and the store is asked with.
    return kelo::platform::Utf8FromWide(std::wstring_view(text, SysStringLen(text)));
}

// The crossbar upstream of `filter`, found by a capture graph builder on `graph`, as a
// filter for KELO_AutoDetection; empty when there is none.
ComPtr<IBaseFilter> CrossbarUpstream(IGraphBuilder& graph, IBaseFilter& filter) {
    ComPtr<ICaptureGraphBuilder2> builder;
    ComPtr<IAMCrossbar> crossbar;
    ComPtr<IBaseFilter> crossbarFilter;
    if (FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICaptureGraphBuilder2, builder.PutVoid())) ||
        !builder || FAILED(builder->SetFiltergraph(&graph)))
        return crossbarFilter;
    if (SUCCEEDED(builder->FindInterface(&LOOK_UPSTREAM_ONLY, nullptr, &filter, IID_IAMCrossbar,
                                         crossbar.PutVoid())) &&
        crossbar) {
        crossbar->QueryInterface(IID_IBaseFilter, crossbarFilter.PutVoid());
    }
    return crossbarFilter;
}

Detection Detect(IMoniker& moniker, const std::optional<std::string>& id) {
    Detection detection;
    ComPtr<IBaseFilter> filter;
    const HRESULT bound = moniker.BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.PutVoid());
    if (FAILED(bound) || !filter) {
        detection.bindError = FAILED(bound) ? bound : E_POINTER;
        return detection;
    }
    // The graph holds the filter while the crossbar is looked for; a filter that will
    // not join one is detected without a crossbar.
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> crossbar;
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IGraphBuilder, graph.PutVoid())) &&
        graph && SUCCEEDED(graph->AddFilter(filter.Get(), L"Capture"))) {
        crossbar = CrossbarUpstream(*graph, *filter);
    }
    KELO_DEVICE_CAP caps{};
    detection.result =
        KELO_AutoDetection(id ? id->c_str() : nullptr, filter.Get(), crossbar.Get(), &caps);
    detection.caps = static_cast<std::uint32_t>(caps);
    detection.crossbar = static_cast<bool>(crossbar);
    if (graph) graph->RemoveFilter(filter.Get());
    return detection;
}

void AddCategory(ICreateDevEnum& enumerator, REFCLSID category, DeviceKind kind,
                 ConnectedDevices& found) {
    ComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and no enumerator.
    const HRESULT listed = enumerator.CreateClassEnumerator(category, monikers.Put(), 0);
    if (listed != S_OK || !monikers) {
        if (FAILED(listed)) {
            found.notes.push_back("the " + std::string(KindName(kind)) +
                                  " devices could not be listed: " + Hex(listed));
        }
        return;
    }
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.Put(), nullptr) == S_OK && moniker) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid())) ||
            !bag) {
            found.notes.push_back("skipped a " + std::string(KindName(kind)) +
                                  " device whose properties cannot be read");
            continue;
        }
        CaptureDevice device;
        device.kind = kind;
        device.name = ReadText(*bag, L"FriendlyName").value_or(std::string());
        if (const std::optional<std::string> path = ReadText(*bag, L"DevicePath")) {
            device.id = InstanceIdFromDevicePath(*path);
            if (!device.id) {
                found.notes.push_back("\"" + device.name + "\": its device path \"" + *path +
                                      "\" is not an interface path; listed by its name");
            }
        }
        if (kind == DeviceKind::Video) device.detection = Detect(*moniker, device.id);
        found.devices.push_back(std::move(device));
    }
}

}  // namespace

ConnectedDevices ConnectedCaptureDevices() {
    ConnectedDevices found;
    const ComApartment apartment;
    if (FAILED(apartment.Result())) {
        found.notes.push_back("COM could not be initialised: " + Hex(apartment.Result()));
        return found;
    }
    ComPtr<ICreateDevEnum> enumerator;
    const HRESULT made = CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_ICreateDevEnum, enumerator.PutVoid());
    if (FAILED(made) || !enumerator) {
        found.notes.push_back("the system device enumerator could not be made: " + Hex(made));
        return found;
    }
    AddCategory(*enumerator, CLSID_VideoInputDeviceCategory, DeviceKind::Video, found);
    AddCategory(*enumerator, CLSID_AudioInputDeviceCategory, DeviceKind::Audio, found);
    return found;
}

}  // namespace kelo::query
