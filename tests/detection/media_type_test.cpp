// SPDX-License-Identifier: MIT
// DeleteMediaType and the owner of a received media type. Memory not freed shows
// under the leak checker; a pUnk not released shows in its count.
#include "detection/media_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "fake_directshow.h"

namespace {

using kelo::ReceivedMediaType;

// Builds media types with CoTaskMemAlloc, or takes them from a fake pin's enumerator, and hands
// them to DeleteMediaType or to a ReceivedMediaType to be freed. The fixture's fakes record
// references, calls and media types not yet freed, and the tests compare those records after a
// step. The static asserts require the owner to be movable, without throwing, and not copyable.
static_assert(!std::is_copy_constructible_v<ReceivedMediaType>, "a copy would free twice");
static_assert(!std::is_copy_assignable_v<ReceivedMediaType>, "a copy would free twice");
static_assert(std::is_nothrow_move_constructible_v<ReceivedMediaType>);

AM_MEDIA_TYPE* NewMediaType(IUnknown* unknown, ULONG formatSize) {
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    // CoTaskMemAlloc does not clear the block; without this the fields not set below would hold
    // garbage.
    std::memset(type, 0, sizeof *type);
    type->majortype = MEDIATYPE_Video;
    type->pUnk = unknown;
    type->cbFormat = formatSize;
    // The pointer and the size agree: 88 gets a block of 88 bytes, 0 gets null and no block.
    type->pbFormat = formatSize != 0 ? static_cast<BYTE*>(CoTaskMemAlloc(formatSize)) : nullptr;
    return type;
}

class MediaTypes : public ::testing::Test {
  protected:
    fake_com::Fakes fakes_;
    // Bound through fakes_, so it has to be declared after it.
    fake_com::FakePin& unknown_ = fakes_.Pin("unknown", PINDIR_OUTPUT);
};

TEST_F(MediaTypes, DeleteReleasesPUnkAndFreesTheFormatAndTheType) {
    unknown_.AddRef();  // the type's reference
    kelo::DeleteMediaType(NewMediaType(&unknown_, 88));
    // AddRef took the count from 1 to 2 and one Release brings it back; a second Release would
    // show as 0.
    EXPECT_EQ(unknown_.References(), 1u);
    EXPECT_EQ(fakes_.CallsOn("unknown"), (std::vector<std::string>{"AddRef", "Release"}));
}

TEST_F(MediaTypes, DeleteFreesNoFormatOfSizeZeroAndTakesNull) {
    // A zero-sized format's pointer is not the allocator's: freeing it would abort.
    BYTE notAllocated[4] = {1, 2, 3, 4};
    AM_MEDIA_TYPE* type = NewMediaType(nullptr, 0);
    type->pbFormat = notAllocated;
    kelo::DeleteMediaType(type);
    EXPECT_EQ(notAllocated[3], 4);
    kelo::DeleteMediaType(nullptr);
}

TEST_F(MediaTypes, DeleteReleasesPUnkOfATypeWithoutFormat) {
    unknown_.AddRef();  // the type's reference
    kelo::DeleteMediaType(NewMediaType(&unknown_, 0));
    EXPECT_EQ(unknown_.References(), 1u);
}

TEST_F(MediaTypes, OwnerFreesOnReceivingAgainAndOnDestruction) {
    fake_com::FakePin& pin =
        fakes_.Pin("pin", PINDIR_OUTPUT,
                   {{MEDIATYPE_Video, MEDIATYPE_Video}, {MEDIATYPE_Stream, MEDIATYPE_Stream}});
    {
        ReceivedMediaType type;
        ULONG fetched = 0;
        ASSERT_EQ(pin.mediaTypes.Next(1, type.Put(), &fetched), S_OK);
        // The owner still holds the first type here, so this Put has to free it: two handed out,
        // one left.
        ASSERT_EQ(pin.mediaTypes.Next(1, type.Put(), &fetched), S_OK);
        EXPECT_EQ(fakes_.MediaTypesNotFreed(), 1u);
        EXPECT_TRUE(type.Get()->majortype == MEDIATYPE_Stream);
        ReceivedMediaType moved(std::move(type));
        EXPECT_FALSE(type);
        EXPECT_EQ(fakes_.MediaTypesNotFreed(), 1u);
    }
    EXPECT_EQ(fakes_.MediaTypesHandedOut(), 2u);
    EXPECT_EQ(fakes_.MediaTypesNotFreed(), 0u);
}

TEST_F(MediaTypes, PutGivesAnEmptySlot) {
    ReceivedMediaType type;
    EXPECT_EQ(*type.Put(), nullptr);
    EXPECT_FALSE(type);
}

}  // namespace
