// SPDX-License-Identifier: MIT
// Hand-written DirectShow fakes for the detection tests: a filter, its pins, both
// enumerators, the media types they hand out, and a crossbar. Each counts its
// references and records every call made on it, in one log shared by all the fakes
// of a test. Failures are injected through a fake's settings, method by method.
//
// Written against the names that the Windows SDK and KeloDirectShow.h share, so the
// same fakes build on both.
#ifndef KELO_TESTS_FAKE_DIRECTSHOW_H
#define KELO_TESTS_FAKE_DIRECTSHOW_H

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "detection/directshow.h"

namespace fake_com {

// What one method of a fake does.
enum class Behaviour {
    Normal,                  // what the method is documented to do
    FailsWritingNothing,     // returns E_FAIL; its out-parameters keep what they held
    SucceedsWritingNothing,  // returns S_OK; its out-parameters keep what they held
    FailsAfterWriting,       // writes what Normal writes, references included; returns E_FAIL
};

class Fakes;

// The reference count and name that every fake has. A fake starts with one reference,
// the test's own; Release never destroys it, so an extra Release shows in the count.
class Counted {
  public:
    virtual ~Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    Counted(Fakes& fakes, std::string name) : fakes_(fakes), name_(std::move(name)) {}

    ULONG References() const { return references_; }
    const std::string& Name() const { return name_; }

  protected:
    ULONG Add();
    ULONG Drop();
    void Record(std::string_view call) const;
    // Records a call that the code under test has no business making.
    HRESULT Unexpected(std::string_view method) const;

    Fakes& fakes_;

  private:
    std::string name_;
    ULONG references_ = 1;
};

// IUnknown for a fake of `Interface`. QueryInterface gives what Give() names for an
// identifier, with a reference added on it.
template <typename Interface>
class Fake : public Interface, public Counted {
  public:
    Behaviour queryInterface = Behaviour::Normal;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override {
        Record("AddRef");
        return Add();
    }
    ULONG STDMETHODCALLTYPE Release() override {
        Record("Release");
        return Drop();
    }

    using Counted::Counted;

  protected:
    // The interface given for `iid`, or null.
    virtual IUnknown* Give(REFIID iid) { return iid == IID_IUnknown ? this : nullptr; }
};

// The GUID written as "{01234567-89AB-CDEF-0123-456789ABCDEF}".
GUID GuidFromText(std::string_view text);

// What a pin offers as one of its media types.
struct Offer {
    GUID majortype;
    GUID subtype;
};

// Hands out a fresh AM_MEDIA_TYPE per offer, allocated as DirectShow allocates one: a
// format block, and a pUnk whose only reference belongs to the type.
class FakeEnumMediaTypes : public Fake<IEnumMediaTypes> {
  public:
    FakeEnumMediaTypes(Fakes& fakes, std::string name, std::vector<Offer> offers)
        : Fake(fakes, std::move(name)), offers_(std::move(offers)) {}

    Behaviour next = Behaviour::Normal;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return Unexpected("Skip"); }
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes**) override { return Unexpected("Clone"); }

  private:
    std::vector<Offer> offers_;
    std::size_t position_ = 0;
};

class FakePin : public Fake<IPin> {
  public:
    FakePin(Fakes& fakes, std::string name, PIN_DIRECTION direction, std::vector<Offer> offers);

    PIN_DIRECTION direction;
    IPin* peer = nullptr;  // what ConnectedTo reports, with a reference added
    Behaviour queryDirection = Behaviour::Normal;
    Behaviour connectedTo = Behaviour::Normal;
    Behaviour enumMediaTypes = Behaviour::Normal;
    FakeEnumMediaTypes& mediaTypes;  // what EnumMediaTypes hands out

    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* reported) override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** connected) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;

    HRESULT STDMETHODCALLTYPE Connect(IPin*, const AM_MEDIA_TYPE*) override {
        return Unexpected("Connect");
    }
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override {
        return Unexpected("ReceiveConnection");
    }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return Unexpected("Disconnect"); }
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE*) override {
        return Unexpected("ConnectionMediaType");
    }
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO*) override {
        return Unexpected("QueryPinInfo");
    }
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR*) override { return Unexpected("QueryId"); }
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE*) override {
        return Unexpected("QueryAccept");
    }
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin**, ULONG*) override {
        return Unexpected("QueryInternalConnections");
    }
    HRESULT STDMETHODCALLTYPE EndOfStream() override { return Unexpected("EndOfStream"); }
    HRESULT STDMETHODCALLTYPE BeginFlush() override { return Unexpected("BeginFlush"); }
    HRESULT STDMETHODCALLTYPE EndFlush() override { return Unexpected("EndFlush"); }
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override {
        return Unexpected("NewSegment");
    }

  protected:
    IUnknown* Give(REFIID iid) override;
};

class FakeEnumPins : public Fake<IEnumPins> {
  public:
    using Fake::Fake;

    std::vector<IPin*> pins;
    Behaviour next = Behaviour::Normal;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** delivered, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return Unexpected("Skip"); }
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumPins**) override { return Unexpected("Clone"); }

  private:
    std::size_t position_ = 0;
};

class FakeCrossbar : public Fake<IAMCrossbar> {
  public:
    using Fake::Fake;

    LONG outputs = 1;
    // One connector type per input pin, in index order; nullopt: the call for that
    // input fails and writes nothing.
    std::vector<std::optional<LONG>> inputs;
    std::optional<LONG> reportedInputs;  // the input count reported, if not inputs.size()
    Behaviour pinCounts = Behaviour::Normal;

    HRESULT STDMETHODCALLTYPE get_PinCounts(LONG* outputCount, LONG* inputCount) override;
    HRESULT STDMETHODCALLTYPE get_CrossbarPinInfo(BOOL isInput, LONG index, LONG* related,
                                                  LONG* type) override;
    HRESULT STDMETHODCALLTYPE CanRoute(LONG, LONG) override { return Unexpected("CanRoute"); }
    HRESULT STDMETHODCALLTYPE Route(LONG, LONG) override { return Unexpected("Route"); }
    HRESULT STDMETHODCALLTYPE get_IsRoutedTo(LONG, LONG*) override {
        return Unexpected("get_IsRoutedTo");
    }
};

class FakeFilter : public Fake<IBaseFilter> {
  public:
    FakeFilter(Fakes& fakes, std::string name);

    FakeEnumPins& pinEnumerator;  // what EnumPins hands out
    Behaviour enumPins = Behaviour::Normal;
    HRESULT enumPinsResult = S_OK;    // what a Normal EnumPins returns, having written
    IAMCrossbar* crossbar = nullptr;  // given for IID_IAMCrossbar

    void Add(IPin& pin) { pinEnumerator.pins.push_back(&pin); }

    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** enumerator) override;

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return Unexpected("GetClassID"); }
    HRESULT STDMETHODCALLTYPE Stop() override { return Unexpected("Stop"); }
    HRESULT STDMETHODCALLTYPE Pause() override { return Unexpected("Pause"); }
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME) override { return Unexpected("Run"); }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE*) override {
        return Unexpected("GetState");
    }
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override {
        return Unexpected("SetSyncSource");
    }
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock**) override {
        return Unexpected("GetSyncSource");
    }
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR, IPin**) override { return Unexpected("FindPin"); }
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO*) override {
        return Unexpected("QueryFilterInfo");
    }
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph*, LPCWSTR) override {
        return Unexpected("JoinFilterGraph");
    }
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR*) override {
        return Unexpected("QueryVendorInfo");
    }

  protected:
    IUnknown* Give(REFIID iid) override;
};

// Makes and owns the fakes of one test, and keeps their shared call log.
class Fakes {
  public:
    Fakes() = default;
    Fakes(const Fakes&) = delete;
    Fakes& operator=(const Fakes&) = delete;

    FakeFilter& Filter(std::string name) { return Make<FakeFilter>(std::move(name)); }
    FakePin& Pin(std::string name, PIN_DIRECTION direction, std::vector<Offer> offers = {}) {
        return Make<FakePin>(std::move(name), direction, std::move(offers));
    }
    FakeCrossbar& Crossbar(std::string name) { return Make<FakeCrossbar>(std::move(name)); }
    template <typename FakeType, typename... Arguments>
    FakeType& Make(std::string name, Arguments&&... arguments);

    // Every call made on any fake, in order, as "name.Method".
    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls made on the fake named `name`, as "Method".
    std::vector<std::string> CallsOn(std::string_view name) const;
    // The calls that no fake expects.
    const std::vector<std::string>& UnexpectedCalls() const { return unexpected_; }

    // Each fake whose reference count is not the one it started with, and its count.
    std::map<std::string, ULONG> ChangedReferences() const;

    std::size_t MediaTypesHandedOut() const { return typeOwners_.size(); }
    // Media types handed out whose pUnk still holds a reference: never freed.
    std::size_t MediaTypesNotFreed() const;

  private:
    friend class Counted;
    friend class FakeEnumMediaTypes;

    // A pUnk for one media type, its reference owned by the type.
    IUnknown* NewTypeOwner(const std::string& typeName);

    std::vector<std::unique_ptr<Counted>> fakes_;
    std::vector<std::unique_ptr<Counted>> typeOwners_;
    std::vector<std::string> calls_;
    std::vector<std::string> unexpected_;
};

template <typename FakeType, typename... Arguments>
FakeType& Fakes::Make(std::string name, Arguments&&... arguments) {
    auto fake =
        std::make_unique<FakeType>(*this, std::move(name), std::forward<Arguments>(arguments)...);
    FakeType& made = *fake;
    fakes_.push_back(std::move(fake));
    return made;
}

template <typename Interface>
HRESULT Fake<Interface>::QueryInterface(REFIID iid, void** object) {
    Record("QueryInterface");
    if (queryInterface == Behaviour::FailsWritingNothing) return E_FAIL;
    if (queryInterface == Behaviour::SucceedsWritingNothing) return S_OK;
    IUnknown* given = Give(iid);
    if (given != nullptr) given->AddRef();
    *object = given;
    if (queryInterface == Behaviour::FailsAfterWriting) return E_FAIL;
    return given != nullptr ? S_OK : E_NOINTERFACE;
}

}  // namespace fake_com

#endif  // KELO_TESTS_FAKE_DIRECTSHOW_H
