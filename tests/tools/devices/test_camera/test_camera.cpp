// SPDX-License-Identifier: MIT
// An in-process COM server with one capture filter, for the Windows device tests:
// registered in the video-input category, it is what DirectShow's system device
// enumerator hands kelo-query. The filter and its pins are the detection's fakes, so
// the test can read back every call made on them and every reference count; the
// filter adds what a filter graph and a moniker ask of it.
#include <string>
#include <string_view>

#include "fake_directshow.h"

namespace {

using fake_com::Fakes;

// {6B1F0C52-8E2B-4F0E-9C1D-5A0B3E7D2C41}
constexpr CLSID kCameraClsid = {
    0x6B1F0C52, 0x8E2B, 0x4F0E, {0x9C, 0x1D, 0x5A, 0x0B, 0x3E, 0x7D, 0x2C, 0x41}};

class CameraFilter : public fake_com::FakeFilter, public IPersistPropertyBag {
  public:
    using FakeFilter::FakeFilter;

    // IUnknown of the property-bag face: the filter's own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return FakeFilter::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return FakeFilter::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return FakeFilter::Release(); }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
        Record("GetClassID");
        *clsid = kCameraClsid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR) override {
        Record(graph != nullptr ? "JoinFilterGraph" : "LeaveFilterGraph");
        graph_ = graph;  // not a reference: the graph holds the filter
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override {
        Record("QueryFilterInfo");
        info->achName[0] = L'\0';
        info->pGraph = graph_;
        if (graph_ != nullptr) graph_->AddRef();
        return S_OK;
    }

    // The moniker's bag, handed over when the moniker makes the filter.
    HRESULT STDMETHODCALLTYPE InitNew() override { return Unexpected("InitNew"); }
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog*) override {
        Record(bag != nullptr ? "Load" : "Load(no bag)");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag*, BOOL, BOOL) override {
        return Unexpected("Save");
    }

  protected:
    IUnknown* Give(REFIID iid) override {
        if (iid == IID_IPersistPropertyBag) return static_cast<IPersistPropertyBag*>(this);
        if (iid == IID_IPersist || iid == IID_IMediaFilter) return static_cast<IBaseFilter*>(this);
        return FakeFilter::Give(iid);
    }

  private:
    IFilterGraph* graph_ = nullptr;
};

// The camera: a video output and the card's own stream output.
struct Camera {
    Camera() : filter(fakes.Make<CameraFilter>("camera")) {
        const GUID stream = MEDIATYPE_Stream;
        const GUID cardStream = fake_com::GuidFromText("{C5C928BE-6F6D-42B6-B6E0-43B562D973C1}");
        filter.Add(fakes.Pin("video", PINDIR_OUTPUT, {{MEDIATYPE_Video, MEDIASUBTYPE_YUY2}}));
        filter.Add(fakes.Pin("stream", PINDIR_OUTPUT, {{stream, cardStream}}));
    }

    Fakes fakes;
    CameraFilter& filter;
};

Camera& TheCamera() {
    static Camera camera;
    return camera;
}

// Makes the camera: every instance is the one filter, with a reference added.
class Factory : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factory lives as long as the module.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return TheCamera().filter.QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" {

HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    static Factory factory;
    *object = nullptr;
    if (clsid != kCameraClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

// The test holds the module loaded, to read the camera's record.
HRESULT STDMETHODCALLTYPE DllCanUnloadNow() { return S_FALSE; }

// How often `call` ("camera.EnumPins", "video.QueryDirection") was made.
int TestCameraCalls(const char* call) {
    int count = 0;
    for (const std::string& made : TheCamera().fakes.Calls()) count += made == call ? 1 : 0;
    return count;
}

// How many of the camera's objects hold a reference count other than their own one,
// and how many media types handed out were never freed.
int TestCameraLeaks() {
    const Fakes& fakes = TheCamera().fakes;
    return static_cast<int>(fakes.ChangedReferences().size() + fakes.MediaTypesNotFreed());
}
}
