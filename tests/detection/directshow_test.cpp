// SPDX-License-Identifier: MIT
// The platform layer: the published identifiers, the widths and layouts, and the
// order of each interface's methods. On Windows these come from the SDK; elsewhere
// from KeloDirectShow.h, which must agree with the SDK on every count.
#include "detection/directshow.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "detection/card_stream.h"
#include "fake_directshow.h"

namespace {

static_assert(sizeof(GUID) == 16);
// On 64-bit Linux `long` has 8 bytes and on Windows 4, so these types cannot be plain `long` on
// both. Signedness is checked too, because a failed HRESULT is recognised by being negative.
static_assert(sizeof(ULONG) == 4 && std::is_unsigned_v<ULONG>);
static_assert(sizeof(LONG) == 4 && std::is_signed_v<LONG>);
static_assert(sizeof(BOOL) == 4);
static_assert(sizeof(HRESULT) == 4 && std::is_signed_v<HRESULT>);
static_assert(sizeof(PIN_DIRECTION) == 4);

struct Identifier {
    const char* name;
    // A reference, not a copy, so the test compares the bytes of the identifier object itself.
    const GUID& value;
    const char* published;
};

const Identifier kIdentifiers[] = {
    {"IID_IUnknown", IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
    {"IID_IBaseFilter", IID_IBaseFilter, "{56A86895-0AD4-11CE-B03A-0020AF0BA770}"},
    {"IID_IEnumPins", IID_IEnumPins, "{56A86892-0AD4-11CE-B03A-0020AF0BA770}"},
    {"IID_IPin", IID_IPin, "{56A86891-0AD4-11CE-B03A-0020AF0BA770}"},
    {"IID_IEnumMediaTypes", IID_IEnumMediaTypes, "{89C31040-846B-11CE-97D3-00AA0055595A}"},
    {"IID_IAMCrossbar", IID_IAMCrossbar, "{C6E13380-30AC-11D0-A18C-00A0C9118956}"},
    {"MEDIATYPE_Stream", MEDIATYPE_Stream, "{E436EB83-524F-11CE-9F53-0020AF0BA770}"},
    {"MEDIATYPE_Video", MEDIATYPE_Video, "{73646976-0000-0010-8000-00AA00389B71}"},
    {"MEDIASUBTYPE_CardStream", kelo::MEDIASUBTYPE_CardStream,
     "{C5C928BE-6F6D-42B6-B6E0-43B562D973C1}"},
};

class Identifiers : public ::testing::TestWithParam<Identifier> {};

// Compared byte for byte, so the 16-byte layout is checked with the value.
TEST_P(Identifiers, HoldThePublishedValue) {
    const GUID expected = fake_com::GuidFromText(GetParam().published);
    EXPECT_EQ(std::memcmp(&GetParam().value, &expected, sizeof(GUID)), 0);
    EXPECT_TRUE(GetParam().value == expected);
}

INSTANTIATE_TEST_SUITE_P(All, Identifiers, ::testing::ValuesIn(kIdentifiers), CaseName());

TEST(GuidComparison, ComparesAllSixteenBytes) {
    GUID changed = MEDIATYPE_Video;
    // Flips the lowest bit of the very last byte, number 15 counting from 0. A comparison that
    // stopped after 8 or 12 bytes would still call the two equal.
    changed.Data4[7] ^= 1;
    EXPECT_TRUE(changed != MEDIATYPE_Video);
    EXPECT_FALSE(changed == MEDIATYPE_Video);
}

// The numbers hold for 8-byte pointers. Two GUIDs fill 0 to 31 and two 4-byte flags lead to 40.
// lSampleSize ends at 44, where formattype can start because a GUID needs only 4-byte alignment.
// It ends at 60, so 4 bytes of padding put pUnk at 64. cbFormat ends at 76, and padding puts
// pbFormat at 80, for a total of 88.
TEST(Layouts, MediaTypeFieldsSitWhereCOMPutsThem) {
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, majortype), 0u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, subtype), 16u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, bFixedSizeSamples), 32u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, lSampleSize), 40u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, formattype), 44u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, pUnk), 64u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, cbFormat), 72u);
    EXPECT_EQ(offsetof(AM_MEDIA_TYPE, pbFormat), 80u);
    EXPECT_EQ(sizeof(AM_MEDIA_TYPE), 88u);
}

TEST(Values, DirectionsAndResultsAreThePublishedNumbers) {
    EXPECT_EQ(PINDIR_INPUT, 0);
    EXPECT_EQ(PINDIR_OUTPUT, 1);
    EXPECT_EQ(S_OK, 0);
    EXPECT_EQ(S_FALSE, 1);
    // HRESULT is signed, so E_FAIL is a negative number. The cast gives the unsigned form in which
    // the codes are usually written.
    EXPECT_EQ(static_cast<std::uint32_t>(E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_POINTER), 0x80004003u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOINTERFACE), 0x80004002u);
}

struct Connector {
    const char* name;
    LONG value;
    // Written out as a plain number, so that a wrong constant in the header cannot be compared
    // with itself.
    LONG published;
};

// A selection, not the whole enumeration: the video values jump from 7 to 9 and then to 15. The
// audio connectors form a second range that starts at 0x1000.
const Connector kConnectors[] = {
    {"VideoTuner", PhysConn_Video_Tuner, 1},
    {"VideoComposite", PhysConn_Video_Composite, 2},
    {"VideoSVideo", PhysConn_Video_SVideo, 3},
    {"VideoRGB", PhysConn_Video_RGB, 4},
    {"VideoYRYBY", PhysConn_Video_YRYBY, 5},
    {"VideoSerialDigital", PhysConn_Video_SerialDigital, 6},
    {"VideoParallelDigital", PhysConn_Video_ParallelDigital, 7},
    {"VideoAUX", PhysConn_Video_AUX, 9},
    {"VideoBlack", PhysConn_Video_Black, 15},
    {"AudioTuner", PhysConn_Audio_Tuner, 0x1000},
    {"AudioLine", PhysConn_Audio_Line, 0x1001},
    {"AudioMic", PhysConn_Audio_Mic, 0x1002},
    {"AudioAudioDecoder", PhysConn_Audio_AudioDecoder, 0x1009},
};

class Connectors : public ::testing::TestWithParam<Connector> {};

TEST_P(Connectors, HaveThePublishedNumber) { EXPECT_EQ(GetParam().value, GetParam().published); }

INSTANTIATE_TEST_SUITE_P(Some, Connectors, ::testing::ValuesIn(kConnectors), CaseName());

// The slot of a virtual method in its interface's table. Both compilers that build
// the library (GCC for Linux and for mingw-w64) follow the Itanium C++ ABI, where a
// pointer to a virtual member function holds 1 plus the byte offset of its slot.
template <typename Method>
std::size_t SlotOf(Method method) {
    // The ABI stores such a pointer as two words, the function part and an adjustment to `this`.
    // Only the first is read below, and this check stops the build where the pointer has another
    // size.
    static_assert(sizeof(Method) == 2 * sizeof(std::uintptr_t));
    std::uintptr_t word = 0;
    std::memcpy(&word, &method, sizeof word);
    // With 8-byte pointers slot 3 is held as 1 + 3 * 8 = 25, and (25 - 1) / 8 gives 3 back. The
    // result has a meaning only for a virtual method; for another one the word is the function's
    // address.
    return (word - 1) / sizeof(void*);
}

struct Slot {
    const char* name;
    std::size_t slot;
    std::size_t documented;
};

// Slots count through the whole inheritance chain. IUnknown takes 0 to 2, IPersist adds 3,
// IMediaFilter 4 to 9 and IBaseFilter 10 to 14. The enumerators, IPin and IAMCrossbar follow
// IUnknown directly, so their own methods start at 3. A method inserted in the middle of an
// interface shifts the later ones and fails here.
const Slot kSlots[] = {
    {"IPersist_GetClassID", SlotOf(&IPersist::GetClassID), 3},
    {"IMediaFilter_Stop", SlotOf(&IMediaFilter::Stop), 4},
    {"IMediaFilter_Pause", SlotOf(&IMediaFilter::Pause), 5},
    {"IMediaFilter_Run", SlotOf(&IMediaFilter::Run), 6},
    {"IMediaFilter_GetState", SlotOf(&IMediaFilter::GetState), 7},
    {"IMediaFilter_SetSyncSource", SlotOf(&IMediaFilter::SetSyncSource), 8},
    {"IMediaFilter_GetSyncSource", SlotOf(&IMediaFilter::GetSyncSource), 9},
    {"IBaseFilter_EnumPins", SlotOf(&IBaseFilter::EnumPins), 10},
    {"IBaseFilter_FindPin", SlotOf(&IBaseFilter::FindPin), 11},
    {"IBaseFilter_QueryFilterInfo", SlotOf(&IBaseFilter::QueryFilterInfo), 12},
    {"IBaseFilter_JoinFilterGraph", SlotOf(&IBaseFilter::JoinFilterGraph), 13},
    {"IBaseFilter_QueryVendorInfo", SlotOf(&IBaseFilter::QueryVendorInfo), 14},
    {"IEnumPins_Next", SlotOf(&IEnumPins::Next), 3},
    {"IEnumPins_Skip", SlotOf(&IEnumPins::Skip), 4},
    {"IEnumPins_Reset", SlotOf(&IEnumPins::Reset), 5},
    {"IEnumPins_Clone", SlotOf(&IEnumPins::Clone), 6},
    {"IEnumMediaTypes_Next", SlotOf(&IEnumMediaTypes::Next), 3},
    {"IEnumMediaTypes_Skip", SlotOf(&IEnumMediaTypes::Skip), 4},
    {"IEnumMediaTypes_Reset", SlotOf(&IEnumMediaTypes::Reset), 5},
    {"IEnumMediaTypes_Clone", SlotOf(&IEnumMediaTypes::Clone), 6},
    {"IPin_Connect", SlotOf(&IPin::Connect), 3},
    {"IPin_ReceiveConnection", SlotOf(&IPin::ReceiveConnection), 4},
    {"IPin_Disconnect", SlotOf(&IPin::Disconnect), 5},
    {"IPin_ConnectedTo", SlotOf(&IPin::ConnectedTo), 6},
    {"IPin_ConnectionMediaType", SlotOf(&IPin::ConnectionMediaType), 7},
    {"IPin_QueryPinInfo", SlotOf(&IPin::QueryPinInfo), 8},
    {"IPin_QueryDirection", SlotOf(&IPin::QueryDirection), 9},
    {"IPin_QueryId", SlotOf(&IPin::QueryId), 10},
    {"IPin_QueryAccept", SlotOf(&IPin::QueryAccept), 11},
    {"IPin_EnumMediaTypes", SlotOf(&IPin::EnumMediaTypes), 12},
    {"IPin_QueryInternalConnections", SlotOf(&IPin::QueryInternalConnections), 13},
    {"IPin_EndOfStream", SlotOf(&IPin::EndOfStream), 14},
    {"IPin_BeginFlush", SlotOf(&IPin::BeginFlush), 15},
    {"IPin_EndFlush", SlotOf(&IPin::EndFlush), 16},
    {"IPin_NewSegment", SlotOf(&IPin::NewSegment), 17},
    {"IAMCrossbar_get_PinCounts", SlotOf(&IAMCrossbar::get_PinCounts), 3},
    {"IAMCrossbar_CanRoute", SlotOf(&IAMCrossbar::CanRoute), 4},
    {"IAMCrossbar_Route", SlotOf(&IAMCrossbar::Route), 5},
    {"IAMCrossbar_get_IsRoutedTo", SlotOf(&IAMCrossbar::get_IsRoutedTo), 6},
    {"IAMCrossbar_get_CrossbarPinInfo", SlotOf(&IAMCrossbar::get_CrossbarPinInfo), 7},
};

class MethodSlots : public ::testing::TestWithParam<Slot> {};

// A method out of order would call another method of a host's object.
TEST_P(MethodSlots, FollowTheDocumentedOrderAfterIUnknownsThree) {
    EXPECT_EQ(GetParam().slot, GetParam().documented);
}

INSTANTIATE_TEST_SUITE_P(All, MethodSlots, ::testing::ValuesIn(kSlots), CaseName());

// IUnknown itself: the three first slots, and the fakes built on it are COM objects.
TEST(MethodSlots, IUnknownTakesTheFirstThree) {
    EXPECT_EQ(SlotOf(&IUnknown::AddRef), 1u);
    EXPECT_EQ(SlotOf(&IUnknown::Release), 2u);
    using QueryInterface = HRESULT (STDMETHODCALLTYPE IUnknown::*)(REFIID, void**);
    // The SDK's IUnknown also has a template overload of QueryInterface for C++, so the bare name
    // does not say which method is meant. The cast picks the virtual one with two parameters.
    EXPECT_EQ(SlotOf(static_cast<QueryInterface>(&IUnknown::QueryInterface)), 0u);
}

}  // namespace
