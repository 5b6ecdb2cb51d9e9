// SPDX-License-Identifier: MIT
// FindMatchingPin on fake filters: which pin it hands out, what it returns, and that
// it leaves every reference count as it found it and frees every media type.
#include "detection/pin_search.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <ostream>
#include <string>
#include <vector>

#include "fake_directshow.h"

namespace {

using fake_com::Behaviour;
using fake_com::FakeFilter;
using fake_com::FakePin;
using fake_com::Fakes;
using fake_com::Offer;
using kelo::ComPtr;
using References = std::map<std::string, ULONG>;

// Runs FindMatchingPin on a fake filter whose pins are described as data, and checks its result,
// the pin handed out and the fakes' records. FilterWith turns each PinSetup into a fake pin on the
// fixture's one filter, Search asks a Question and leaves the answer in found_, and TearDown
// releases that pin and compares the reference counts. Two tables drive the parameterised suites;
// the single tests cover an empty filter holder, a pin enumerator that does not deliver, the order
// of calls and a repeated search. FilterWith goes before Search, because expected pins are looked
// up in pins_.
const GUID kCardStream = fake_com::GuidFromText("{C5C928BE-6F6D-42B6-B6E0-43B562D973C1}");
const GUID kOtherMajor = fake_com::GuidFromText("{0B1C2D3E-4F50-4617-8829-3A4B5C6D7E8F}");
const GUID kOtherSub = fake_com::GuidFromText("{9A8B7C6D-5E4F-4031-A2B3-C4D5E6F70819}");

// An offer is a major type and a subtype. kStreamOther shares only the major type with kStream,
// and kVideoCard only the subtype, so a search that compares just one of the two picks a wrong
// pin.
const Offer kStream = {MEDIATYPE_Stream, kCardStream};
const Offer kStreamOther = {MEDIATYPE_Stream, kOtherSub};
const Offer kVideo = {MEDIATYPE_Video, kOtherSub};
const Offer kVideoCard = {MEDIATYPE_Video, kCardStream};
const Offer kOther = {kOtherMajor, kOtherSub};

// One pin of the searched filter, and how its methods behave.
struct PinSetup {
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    std::vector<Offer> offers;
    bool connected = false;
    // The behaviours stay Normal unless a case changes one through With; FilterWith copies them to
    // the fake.
    Behaviour queryDirection = Behaviour::Normal;
    Behaviour connectedTo = Behaviour::Normal;
    Behaviour enumMediaTypes = Behaviour::Normal;
    // Goes to the pin's media-type enumerator, not to the pin itself.
    Behaviour typesNext = Behaviour::Normal;
    Behaviour queryInterface = Behaviour::Normal;
};

// Fills the first two members by position, so direction and offers must stay first in PinSetup;
// the others keep their defaults.
PinSetup Output(std::vector<Offer> offers) { return {PINDIR_OUTPUT, std::move(offers)}; }
PinSetup Input(std::vector<Offer> offers) { return {PINDIR_INPUT, std::move(offers)}; }
PinSetup Connected(PinSetup pin) {
    pin.connected = true;
    return pin;
}

// What the search is asked for.
struct Question {
    PIN_DIRECTION direction;
    // Null leaves this type out of the comparison; with both types null the pin's media types are
    // not even enumerated.
    const GUID* majorType;
    const GUID* subType;
    BOOL unconnectedOnly;
};

// The three usual questions: both types on an unconnected pin, the major type alone on an
// unconnected pin, and the major type alone whether connected or not.
const Question kFreeCardStream = {PINDIR_OUTPUT, &MEDIATYPE_Stream, &kCardStream, TRUE};
const Question kFreeVideo = {PINDIR_OUTPUT, &MEDIATYPE_Video, nullptr, TRUE};
const Question kAnyVideo = {PINDIR_OUTPUT, &MEDIATYPE_Video, nullptr, FALSE};

// Also the base of both parameterised suites, so their cases pass through the same checks in
// TearDown.
class PinSearch : public ::testing::Test {
  protected:
    // Pins are named "pin1", "pin2", ... in the filter's order; a connected pin's peer
    // is "pinN.peer".
    FakeFilter& FilterWith(const std::vector<PinSetup>& setups) {
        for (const PinSetup& setup : setups) {
            // pins_ is not emptied between calls, so names stay unique within a test: after one
            // call with one pin, the next call starts at "pin2".
            const std::string name = "pin" + std::to_string(pins_.size() + 1);
            FakePin& pin = fakes_.Pin(name, setup.direction, setup.offers);
            // The peer is a fake with its own count, so a reference that the search gets from
            // ConnectedTo and keeps shows up as a change. `pin` is used again after the peer is
            // made, which relies on Fakes not moving its pins.
            if (setup.connected) pin.peer = &fakes_.Pin(name + ".peer", PINDIR_INPUT);
            pin.queryDirection = setup.queryDirection;
            pin.connectedTo = setup.connectedTo;
            pin.enumMediaTypes = setup.enumMediaTypes;
            pin.mediaTypes.next = setup.typesNext;
            pin.queryInterface = setup.queryInterface;
            filter_.Add(pin);
            pins_.push_back(&pin);
        }
        return filter_;
    }

    // Runs the search with the caller's pointer preset to `sentinel_`, holding the
    // filter as a caller does; returns the result and leaves the pointer in `found_`.
    HRESULT Search(const Question& question) {
        found_ = &sentinel_;
        // A local holder: its reference is given back on return, before a test looks at the
        // counts.
        ComPtr<IBaseFilter> filter = ComPtr<IBaseFilter>::Retain(&filter_);
        return kelo::FindMatchingPin(filter, question.direction, question.majorType,
                                     question.subType, question.unconnectedOnly, &found_);
    }

    // The caller's pin released; every count must then be where it started.
    void ReleaseFound() {
        // The search takes no reference on the sentinel, so releasing it would itself unbalance a
        // count.
        if (found_ != &sentinel_ && found_ != nullptr) found_->Release();
        // Lets a test release early: the call from TearDown then finds the sentinel and releases
        // nothing twice.
        found_ = &sentinel_;
    }

    void TearDown() override {
        // Has to come first, or the caller's own reference on the found pin would be reported as a
        // changed count.
        ReleaseFound();
        EXPECT_EQ(fakes_.ChangedReferences(), References{});
        EXPECT_EQ(fakes_.MediaTypesNotFreed(), 0u);
        EXPECT_EQ(fakes_.UnexpectedCalls(), std::vector<std::string>{});
    }

    Fakes fakes_;
    FakeFilter& filter_ = fakes_.Filter("capture");
    // Not added to filter_, so the search cannot hand it out: found_ still pointing here means
    // that nothing was written.
    FakePin& sentinel_ = fakes_.Pin("sentinel", PINDIR_OUTPUT);
    // In the order they were added, so "pinN" is at index N - 1.
    std::vector<FakePin*> pins_;
    IPin* found_ = nullptr;
};

// The result and the pin are stated apart because they can differ: the last row expects S_OK with
// the caller's pointer unwritten.
struct SearchCase {
    const char* name;
    std::vector<PinSetup> pins;
    Question question;
    HRESULT result;
    int found;  // 1-based index of the pin handed out; 0: the caller's pointer unwritten
};

// Failures name the case rather than dump its bytes.
void PrintTo(const SearchCase& testCase, std::ostream* out) { *out << testCase.name; }

// Works on its own copy of the pin and sets the one behaviour that the member pointer selects, so
// it can wrap Output, Input or Connected inside a table row.
PinSetup With(PinSetup pin, Behaviour PinSetup::*method, Behaviour behaviour) {
    pin.*method = behaviour;
    return pin;
}

// Result and written value are varied separately: failure without a value, success without one,
// failure with one. In the last case a written interface carries a reference that the search must
// still release.
const Behaviour kFailsSilently = Behaviour::FailsWritingNothing;
const Behaviour kSucceedsSilently = Behaviour::SucceedsWritingNothing;
const Behaviour kFailsAfterWriting = Behaviour::FailsAfterWriting;

// In BothTypesMustMatch pin1 has only the right major type, pin2 only the right subtype and pin3
// both, so 3 is expected. A pin is judged by its first offer alone: with kStream second on both
// pins the search ends in E_FAIL. Pins that write no direction are tried with both directions,
// since PINDIR_INPUT is 0 and PINDIR_OUTPUT is 1: a search starting from either value would match
// one of them by mistake.
const SearchCase kSearchCases[] = {
    {"NoPinsRunsOut", {}, kFreeCardStream, E_FAIL, 0},
    {"NoPinOfTheDirectionRunsOut", {Input({kStream}), Input({kVideo})}, kFreeCardStream, E_FAIL, 0},
    {"InputPinsFoundWhenAskedFor",
     {Output({kStream}), Input({kStream})},
     {PINDIR_INPUT, &MEDIATYPE_Stream, &kCardStream, TRUE},
     S_OK,
     2},
    {"ConnectedPinPassedOverForALaterFreeOne",
     {Connected(Output({kStream})), Output({kStream})},
     kFreeCardStream,
     S_OK,
     2},
    {"OnlyConnectedPinsRunOut", {Connected(Output({kVideo}))}, kFreeVideo, E_FAIL, 0},
    {"ConnectedPinFirstReturnedWhenConnectionsDoNotCount",
     {Connected(Output({kVideo})), Output({kVideo})},
     kAnyVideo,
     S_OK,
     1},
    {"ConnectedToFailingWithoutAPeerCountsAsUnconnected",
     {With(Connected(Output({kVideo})), &PinSetup::connectedTo, kFailsSilently)},
     kFreeVideo,
     S_OK,
     1},
    {"ConnectedToSucceedingWithoutAPeerCountsAsUnconnected",
     {With(Connected(Output({kVideo})), &PinSetup::connectedTo, kSucceedsSilently)},
     kFreeVideo,
     S_OK,
     1},
    {"ConnectedToFailingWithAPeerCountsAsConnected",
     {With(Connected(Output({kVideo})), &PinSetup::connectedTo, kFailsAfterWriting),
      Output({kVideo})},
     kFreeVideo,
     S_OK,
     2},
    {"OutputPinWritingNoDirectionNeverMatches",
     {With(Output({kVideo}), &PinSetup::queryDirection, kFailsSilently),
      With(Output({kVideo}), &PinSetup::queryDirection, kSucceedsSilently)},
     kFreeVideo,
     E_FAIL,
     0},
    {"InputPinWritingNoDirectionNeverMatches",
     {With(Input({kVideo}), &PinSetup::queryDirection, kSucceedsSilently)},
     {PINDIR_INPUT, &MEDIATYPE_Video, nullptr, TRUE},
     E_FAIL,
     0},
    {"DirectionJudgedByWhatWasWrittenNotByTheResult",
     {With(Output({kVideo}), &PinSetup::queryDirection, kFailsAfterWriting)},
     kFreeVideo,
     S_OK,
     1},
    {"WithoutTypesTheFirstPinOfTheDirectionMatchesEvenWithNoTypes",
     {Input({kVideo}), Output({}), Output({kVideo})},
     {PINDIR_OUTPUT, nullptr, nullptr, TRUE},
     S_OK,
     2},
    {"WithoutTypesAConnectedPinIsStillPassedOver",
     {Connected(Output({})), Output({})},
     {PINDIR_OUTPUT, nullptr, nullptr, TRUE},
     S_OK,
     2},
    {"SubtypeAloneComparesOnlyTheSubtype",
     {Output({kStreamOther}), Output({kVideoCard})},
     {PINDIR_OUTPUT, nullptr, &kCardStream, TRUE},
     S_OK,
     2},
    {"MajorTypeAloneComparesOnlyTheMajorType",
     {Output({kOther}), Output({kVideoCard})},
     kFreeVideo,
     S_OK,
     2},
    {"BothTypesMustMatch",
     {Output({kStreamOther}), Output({kVideoCard}), Output({kStream})},
     kFreeCardStream,
     S_OK,
     3},
    {"WantedTypeOfferedOnlySecondIsPassedOver",
     {Output({kStreamOther, kStream}), Output({kVideo, kStream})},
     kFreeCardStream,
     E_FAIL,
     0},
    {"PinOfferingNoTypesPassedOver", {Output({}), Output({kVideo})}, kFreeVideo, S_OK, 2},
    {"PinWritingNoTypeEnumeratorPassedOver",
     {With(Output({kVideo}), &PinSetup::enumMediaTypes, kFailsSilently),
      With(Output({kVideo}), &PinSetup::enumMediaTypes, kSucceedsSilently), Output({kVideo})},
     kFreeVideo,
     S_OK,
     3},
    {"TypeEnumeratorJudgedByWhatWasWrittenNotByTheResult",
     {With(Output({kVideo}), &PinSetup::enumMediaTypes, kFailsAfterWriting)},
     kFreeVideo,
     S_OK,
     1},
    {"FirstTypeNotDeliveredWithSOkPassesThePinOver",
     {With(Output({kVideo}), &PinSetup::typesNext, kFailsAfterWriting),
      With(Output({kVideo}), &PinSetup::typesNext, kSucceedsSilently),
      With(Output({kVideo}), &PinSetup::typesNext, kFailsSilently), Output({kVideo})},
     kFreeVideo,
     S_OK,
     4},
    {"FirstOfTwoMatchingPinsReturned",
     {Output({kVideo}), Output({kVideoCard})},
     kFreeVideo,
     S_OK,
     1},
    {"FailingQueryInterfaceEndsTheSearchWithItsResult",
     {With(Output({kVideo}), &PinSetup::queryInterface, kFailsSilently), Output({kVideo})},
     kFreeVideo,
     E_FAIL,
     0},
    {"QueryInterfaceResultReturnedAsItIs",
     {With(Output({kVideo}), &PinSetup::queryInterface, kSucceedsSilently), Output({kVideo})},
     kFreeVideo,
     S_OK,
     0},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from PinSearch.
class PinSearchCases : public PinSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PinSearchCases, HandsOutTheFirstMatchWithOneReferenceForTheCaller) {
    const SearchCase& search = GetParam();
    FilterWith(search.pins);
    EXPECT_EQ(Search(search.question), search.result);
    if (search.found == 0) {
        EXPECT_EQ(found_, &sentinel_) << "the caller's pointer was written";
        // With nothing handed out, every reference taken on the way must already be back, before
        // TearDown releases anything.
        EXPECT_EQ(fakes_.ChangedReferences(), References{});
    } else {
        FakePin& expected = *pins_[static_cast<std::size_t>(search.found - 1)];
        EXPECT_EQ(found_, static_cast<IPin*>(&expected));
        // The fake's initial 1 and the caller's reference make 2. The map must hold this pin
        // alone, so a reference kept on a peer, an enumerator or a pin passed over fails here.
        EXPECT_EQ(fakes_.ChangedReferences(), (References{{expected.Name(), 2}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PinSearchCases, ::testing::ValuesIn(kSearchCases), CaseName());

TEST_F(PinSearch, EmptyFilterHolderAsksNothingAndLeavesThePointer) {
    ComPtr<IBaseFilter> empty;
    found_ = &sentinel_;
    // Called directly, because Search would always pass a holder of filter_.
    EXPECT_EQ(kelo::FindMatchingPin(empty, PINDIR_OUTPUT, nullptr, nullptr, TRUE, &found_),
              E_POINTER);
    EXPECT_EQ(found_, &sentinel_);
    EXPECT_EQ(fakes_.Calls(), std::vector<std::string>{});
}

// enumPins decides whether an enumerator is written, and the two Normal rows pair a written
// enumerator with a code other than S_OK.
struct EnumPinsCase {
    const char* name;
    Behaviour enumPins;
    HRESULT enumPinsResult;
    HRESULT expected;
};

// A failure code that nothing else in the search returns.
const HRESULT kEnumPinsFailure = static_cast<HRESULT>(0x8004020Bu);

// The E_FAIL of the third row is the search running out of pins, not a code from EnumPins. S_FALSE
// is a success code, so the last row fails if the search compares with S_OK instead of testing for
// failure.
const EnumPinsCase kEnumPinsCases[] = {
    {"FailureWritingNothingPassedOn", Behaviour::FailsWritingNothing, S_OK, E_FAIL},
    {"FailureCodePassedOnAndTheWrittenEnumeratorReleased", Behaviour::Normal, kEnumPinsFailure,
     kEnumPinsFailure},
    {"SuccessWithoutEnumeratorIsNoPins", Behaviour::SucceedsWritingNothing, S_OK, E_FAIL},
    {"SuccessCodeOtherThanSOkCountsAsSuccess", Behaviour::Normal, S_FALSE, S_OK},
};

class EnumPinsResults : public PinSearch, public ::testing::WithParamInterface<EnumPinsCase> {};

TEST_P(EnumPinsResults, DecideWhetherThePinsAreSearched) {
    const EnumPinsCase& enumeration = GetParam();
    // A single pin that matches the question, so a result other than S_OK can only come from how
    // EnumPins behaved.
    FilterWith({Output({kVideo})});
    filter_.enumPins = enumeration.enumPins;
    filter_.enumPinsResult = enumeration.enumPinsResult;
    EXPECT_EQ(Search(kFreeVideo), enumeration.expected);
    // The pointer is written exactly when S_OK is expected; TearDown then checks that a written
    // enumerator was released.
    EXPECT_EQ(found_ == &sentinel_, enumeration.expected != S_OK);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnumPinsResults, ::testing::ValuesIn(kEnumPinsCases), CaseName());

TEST_F(PinSearch, PinEnumeratorNextOtherThanSOkEndsTheSearchAndReleasesAWrittenPin) {
    for (const Behaviour next : {kFailsAfterWriting, kFailsSilently, kSucceedsSilently}) {
        // The pin would match, so E_FAIL shows that a pin written beside a failing result is not
        // considered.
        FilterWith({Output({kVideo})});
        filter_.pinEnumerator.next = next;
        EXPECT_EQ(Search(kFreeVideo), E_FAIL);
        EXPECT_EQ(found_, &sentinel_);
        // Checked in each round, so a leaked reference is tied to the behaviour that caused it.
        EXPECT_EQ(fakes_.ChangedReferences(), References{});
        // Leaves the next round's pin as the only one listed; pins_ keeps the old ones, which
        // gives the new pin a new name.
        filter_.pinEnumerator.pins.clear();
    }
}

TEST_F(PinSearch, WithoutTypesThePinsMediaTypesAreNeverAsked) {
    FilterWith({Output({kVideo})});
    EXPECT_EQ(Search({PINDIR_OUTPUT, nullptr, nullptr, FALSE}), S_OK);
    // The first AddRef is the enumerator handing the pin over, and the final Release gives that
    // reference back. The AddRef after QueryInterface is the caller's and stays until
    // ReleaseFound.
    const std::vector<std::string> expected = {"AddRef",         "QueryDirection", "ConnectedTo",
                                               "QueryInterface", "AddRef",         "Release"};
    EXPECT_EQ(fakes_.CallsOn("pin1"), expected);
    EXPECT_EQ(fakes_.MediaTypesHandedOut(), 0u);
}

// The whole conversation for one matching pin: both enumerators are reset, ConnectedTo
// is asked although connections do not count, and after the hand-out the media type
// is freed before the media-type enumerator, the pin and the pin enumerator are
// released, in that order.
TEST_F(PinSearch, AsksInOrderAndReleasesInOrder) {
    // Connected, so that ConnectedTo yields a peer whose reference must be given back even though
    // the question ignores connections.
    FilterWith({Connected(Output({kStream}))});
    EXPECT_EQ(Search({PINDIR_OUTPUT, &MEDIATYPE_Stream, &kCardStream, FALSE}), S_OK);
    const std::vector<std::string> expected = {
        "capture.AddRef",  // the test's own holder
        "capture.EnumPins",     "capture.pins.AddRef",
        "capture.pins.Reset",   "capture.pins.Next",
        "pin1.AddRef",          "pin1.QueryDirection",
        "pin1.ConnectedTo",     "pin1.peer.AddRef",
        "pin1.peer.Release",    "pin1.EnumMediaTypes",
        "pin1.types.AddRef",    "pin1.types.Reset",
        "pin1.types.Next",      "pin1.QueryInterface",
        "pin1.AddRef",          "pin1.types.type1.pUnk.Release",
        "pin1.types.Release",   "pin1.Release",
        "capture.pins.Release", "capture.Release",
    };
    // Compared as one sequence, so a call too many fails even if it leaves the counts balanced.
    EXPECT_EQ(fakes_.Calls(), expected);
}

// A pin enumerator and media-type enumerators that a previous search left at their
// end: the search resets both before reading.
TEST_F(PinSearch, SecondSearchOnTheSameFilterFindsTheSamePin) {
    FilterWith({Output({kVideo})});
    ASSERT_EQ(Search(kFreeVideo), S_OK);
    // Search presets found_ to the sentinel again, so without this the first search's reference
    // would be lost and TearDown would report it.
    ReleaseFound();
    EXPECT_EQ(Search(kFreeVideo), S_OK);
    EXPECT_EQ(found_, static_cast<IPin*>(pins_[0]));
}

}  // namespace
