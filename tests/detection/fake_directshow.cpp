// SPDX-License-Identifier: MIT
#include "fake_directshow.h"

#include <cstring>

namespace fake_com {
namespace {

// A pUnk of a media type: nothing but its count.
class TypeOwner : public Fake<IUnknown> {
  public:
    using Fake::Fake;
};

// What Next delivers when one item is asked for and `item` is the next one (null when
// there is none), following `behaviour`.
template <typename Item>
HRESULT Deliver(Behaviour behaviour, Item* item, Item** delivered, ULONG* fetched) {
    if (behaviour == Behaviour::FailsWritingNothing) return E_FAIL;
    if (behaviour == Behaviour::SucceedsWritingNothing) return S_OK;
    // At the end of the list `*delivered` is left alone, `*fetched` becomes 0 and a Normal call
    // returns S_FALSE. With FailsAfterWriting an item is still delivered and counted, so the
    // caller is handed it despite E_FAIL.
    if (item != nullptr) *delivered = item;
    if (fetched != nullptr) *fetched = item != nullptr ? 1 : 0;
    if (behaviour == Behaviour::FailsAfterWriting) return E_FAIL;
    return item != nullptr ? S_OK : S_FALSE;
}

// Copies the value only. A method that answers with an interface pointer has to add the reference
// first, and only for the behaviours that write.
template <typename Out>
HRESULT Answer(Behaviour behaviour, Out* out, Out value) {
    if (behaviour == Behaviour::FailsWritingNothing) return E_FAIL;
    if (behaviour == Behaviour::SucceedsWritingNothing) return S_OK;
    *out = value;
    return behaviour == Behaviour::FailsAfterWriting ? E_FAIL : S_OK;
}

}  // namespace

GUID GuidFromText(std::string_view text) {
    // Offsets count from the opening brace at 0: digits at 1 to 8, a dash at 9, then digits at 10
    // to 13 and 15 to 18. The shape of the text is not checked; stoul throws where it finds no
    // number.
    const auto field = [&](std::size_t at, std::size_t digits) {
        return std::stoul(std::string(text.substr(at, digits)), nullptr, 16);
    };
    GUID guid{};
    guid.Data1 = static_cast<decltype(guid.Data1)>(field(1, 8));
    guid.Data2 = static_cast<decltype(guid.Data2)>(field(10, 4));
    guid.Data3 = static_cast<decltype(guid.Data3)>(field(15, 4));
    const std::size_t byteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        guid.Data4[i] = static_cast<unsigned char>(field(byteAt[i], 2));
    }
    return guid;
}

ULONG Counted::Add() { return ++references_; }

// ULONG is unsigned: a release at 0 wraps to 4294967295, which still differs from 1 and so shows
// up in ChangedReferences.
ULONG Counted::Drop() { return --references_; }

void Counted::Record(std::string_view call) const {
    fakes_.calls_.push_back(name_ + "." + std::string(call));
}

HRESULT Counted::Unexpected(std::string_view method) const {
    Record(method);
    fakes_.unexpected_.push_back(name_ + "." + std::string(method));
    return E_NOTIMPL;
}

HRESULT FakeEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
    Record("Next");
    if (count != 1) return Unexpected("Next(count other than 1)");
    AM_MEDIA_TYPE* type = nullptr;
    // Allocates and advances only when the item will reach the caller. Otherwise the block would
    // leak and MediaTypesNotFreed would count a type that nobody received.
    const bool writes = next == Behaviour::Normal || next == Behaviour::FailsAfterWriting;
    if (writes && position_ < offers_.size()) {
        const Offer& offer = offers_[position_++];
        type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
        std::memset(type, 0, sizeof *type);
        type->majortype = offer.majortype;
        type->subtype = offer.subtype;
        type->cbFormat = 16;
        type->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(type->cbFormat));
        // The new owner already has one reference and the type takes that one over, so no AddRef
        // follows. Freeing the type has to release it.
        type->pUnk = fakes_.NewTypeOwner(Name());
    }
    return Deliver(next, type, types, fetched);
}

HRESULT FakeEnumMediaTypes::Reset() {
    Record("Reset");
    position_ = 0;
    return S_OK;
}

// The base gets a copy of the name because it is needed again for the enumerator, which is called
// "pin.types" for a pin named "pin".
FakePin::FakePin(Fakes& fakes, std::string name, PIN_DIRECTION pinDirection,
                 std::vector<Offer> offers)
    : Fake(fakes, name),
      direction(pinDirection),
      mediaTypes(fakes.Make<FakeEnumMediaTypes>(name + ".types", std::move(offers))) {}

HRESULT FakePin::QueryDirection(PIN_DIRECTION* reported) {
    Record("QueryDirection");
    return Answer(queryDirection, reported, direction);
}

HRESULT FakePin::ConnectedTo(IPin** connected) {
    Record("ConnectedTo");
    // Only Normal reports an unconnected pin this way. With FailsAfterWriting and no peer, Answer
    // writes null and returns E_FAIL.
    if (connectedTo == Behaviour::Normal && peer == nullptr) {
        *connected = nullptr;
        return static_cast<HRESULT>(0x80040209u);  // VFW_E_NOT_CONNECTED
    }
    if (connectedTo == Behaviour::Normal || connectedTo == Behaviour::FailsAfterWriting) {
        if (peer != nullptr) peer->AddRef();
    }
    return Answer(connectedTo, connected, peer);
}

HRESULT FakePin::EnumMediaTypes(IEnumMediaTypes** types) {
    Record("EnumMediaTypes");
    if (enumMediaTypes == Behaviour::Normal || enumMediaTypes == Behaviour::FailsAfterWriting) {
        mediaTypes.AddRef();
    }
    return Answer<IEnumMediaTypes*>(enumMediaTypes, types, &mediaTypes);
}

IUnknown* FakePin::Give(REFIID iid) {
    return iid == IID_IPin ? static_cast<IPin*>(this) : Fake::Give(iid);
}

HRESULT FakeEnumPins::Next(ULONG count, IPin** delivered, ULONG* fetched) {
    Record("Next");
    if (count != 1) return Unexpected("Next(count other than 1)");
    IPin* pin = nullptr;
    const bool writes = next == Behaviour::Normal || next == Behaviour::FailsAfterWriting;
    if (writes && position_ < pins.size()) {
        // The position belongs to the one enumerator that a filter's EnumPins hands out, so a
        // second walk goes on where the first stopped until Reset is called.
        pin = pins[position_++];
        pin->AddRef();
    }
    return Deliver(next, pin, delivered, fetched);
}

HRESULT FakeEnumPins::Reset() {
    Record("Reset");
    position_ = 0;
    return S_OK;
}

HRESULT FakeCrossbar::get_PinCounts(LONG* outputCount, LONG* inputCount) {
    Record("get_PinCounts");
    if (pinCounts == Behaviour::Normal || pinCounts == Behaviour::FailsAfterWriting) {
        *outputCount = outputs;
    }
    // With two inputs and a reportedInputs of 5 the caller is told 5, and get_CrossbarPinInfo then
    // fails for inputs 2 to 4.
    return Answer(pinCounts, inputCount, reportedInputs.value_or(static_cast<LONG>(inputs.size())));
}

HRESULT FakeCrossbar::get_CrossbarPinInfo(BOOL isInput, LONG index, LONG* related, LONG* type) {
    Record("get_CrossbarPinInfo(" + std::string(isInput ? "input " : "output ") +
           std::to_string(index) + ")");
    // The sign is tested before the cast, since -1 would become a huge unsigned index. Output pins
    // are never known.
    const bool known = isInput && index >= 0 && static_cast<std::size_t>(index) < inputs.size();
    if (!known || !inputs[static_cast<std::size_t>(index)]) return E_FAIL;
    *related = -1;
    *type = *inputs[static_cast<std::size_t>(index)];
    return S_OK;
}

FakeFilter::FakeFilter(Fakes& fakes, std::string name)
    : Fake(fakes, name), pinEnumerator(fakes.Make<FakeEnumPins>(name + ".pins")) {}

HRESULT FakeFilter::EnumPins(IEnumPins** enumerator) {
    Record("EnumPins");
    if (enumPins == Behaviour::Normal || enumPins == Behaviour::FailsAfterWriting) {
        pinEnumerator.AddRef();
    }
    const HRESULT result = Answer<IEnumPins*>(enumPins, enumerator, &pinEnumerator);
    // Lets a test return another code, such as S_FALSE, with the enumerator written and
    // referenced. The other behaviours keep Answer's result.
    return enumPins == Behaviour::Normal ? enumPinsResult : result;
}

IUnknown* FakeFilter::Give(REFIID iid) {
    if (iid == IID_IAMCrossbar) return crossbar;
    return iid == IID_IBaseFilter ? static_cast<IBaseFilter*>(this) : Fake::Give(iid);
}

std::vector<std::string> Fakes::CallsOn(std::string_view name) const {
    std::vector<std::string> calls;
    const std::string prefix = std::string(name) + ".";
    for (const std::string& call : calls_) {
        // For "pin" the prefix is "pin.", which leaves out "pin2.AddRef". The second condition
        // drops "pin.types.Next", whose rest "types.Next" still has a dot because the call belongs
        // to the enumerator.
        if (call.compare(0, prefix.size(), prefix) == 0 &&
            call.find('.', prefix.size()) == std::string::npos) {
            calls.push_back(call.substr(prefix.size()));
        }
    }
    return calls;
}

std::map<std::string, ULONG> Fakes::ChangedReferences() const {
    std::map<std::string, ULONG> changed;
    for (const auto& fake : fakes_) {
        if (fake->References() != 1) changed[fake->Name()] = fake->References();
    }
    return changed;
}

std::size_t Fakes::MediaTypesNotFreed() const {
    std::size_t notFreed = 0;
    // An owner released once stands at 0. One released twice wraps away from 0 and is counted here
    // as well.
    for (const auto& owner : typeOwners_) notFreed += owner->References() != 0 ? 1 : 0;
    return notFreed;
}

IUnknown* Fakes::NewTypeOwner(const std::string& typeName) {
    auto owner = std::make_unique<TypeOwner>(
        *this, typeName + ".type" + std::to_string(typeOwners_.size() + 1) + ".pUnk");
    IUnknown* unknown = owner.get();
    // The list keeps the owner alive after its last Release, so that its count can still be read.
    typeOwners_.push_back(std::move(owner));
    return unknown;
}

}  // namespace fake_com
