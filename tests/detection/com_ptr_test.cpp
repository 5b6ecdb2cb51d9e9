// SPDX-License-Identifier: MIT
// The COM holder: what each operation does to the reference count it holds.
#include "detection/com_ptr.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "fake_directshow.h"

namespace {

using kelo::ComPtr;

static_assert(!std::is_copy_constructible_v<ComPtr<IPin>>, "a copy would release twice");
static_assert(!std::is_copy_assignable_v<ComPtr<IPin>>, "a copy would release twice");
static_assert(std::is_nothrow_move_constructible_v<ComPtr<IPin>>);
static_assert(std::is_nothrow_move_assignable_v<ComPtr<IPin>>);
static_assert(!std::is_convertible_v<ComPtr<IPin>, IPin*>, "no implicit raw pointer");
static_assert(!std::is_convertible_v<ComPtr<IPin>, bool>, "no implicit bool");

class ComHolder : public ::testing::Test {
  protected:
    // Declared before the two pins because they are references to objects that it makes and owns.
    fake_com::Fakes fakes_;
    fake_com::FakePin& pin_ = fakes_.Pin("pin", PINDIR_OUTPUT);
    fake_com::FakePin& other_ = fakes_.Pin("other", PINDIR_OUTPUT);

    // What a COM method does with an out-parameter: writes a pointer with one reference.
    void Receive(IPin** out, fake_com::FakePin& pin) {
        // The reference added here passes to whoever owns `out`, so a holder filled this way must
        // release it once.
        pin.AddRef();
        *out = &pin;
    }

    // Runs after the test body, when the holders local to it are gone. Both counts must be back at
    // the 1 a fake starts with, so a lost release and an extra one both fail here.
    void TearDown() override {
        EXPECT_EQ(pin_.References(), 1u);
        EXPECT_EQ(other_.References(), 1u);
    }
};

TEST_F(ComHolder, RetainAddsOneReferenceAndTheHolderDropsIt) {
    {
        ComPtr<IPin> held = ComPtr<IPin>::Retain(&pin_);
        EXPECT_EQ(held.Get(), &pin_);
        EXPECT_EQ(pin_.References(), 2u);
    }
    EXPECT_EQ(pin_.References(), 1u);
    EXPECT_FALSE(ComPtr<IPin>::Retain(nullptr));
}

TEST_F(ComHolder, ReceivingIntoAReusedHolderReleasesWhatItHeld) {
    ComPtr<IPin> held;
    for (int round = 0; round < 3; ++round) Receive(held.Put(), pin_);
    // From the test's own 1, three rounds would reach 4 if Put kept the old references. Releasing
    // before each write leaves 1 + 1 = 2.
    EXPECT_EQ(pin_.References(), 2u);
    Receive(held.Put(), other_);
    EXPECT_EQ(pin_.References(), 1u);
    EXPECT_EQ(other_.References(), 2u);
    held.Reset();
    EXPECT_FALSE(held);
}

TEST_F(ComHolder, PutLeavesTheHolderEmptyUntilSomethingIsWritten) {
    ComPtr<IPin> held = ComPtr<IPin>::Retain(&pin_);
    IPin** out = held.Put();
    EXPECT_EQ(*out, nullptr);
    EXPECT_FALSE(held);
    EXPECT_EQ(pin_.References(), 1u);
    // The holder is already empty, so this second call has nothing to release; both forms must
    // expose the same slot.
    void** untyped = held.PutVoid();
    EXPECT_EQ(static_cast<void*>(untyped), static_cast<void*>(out));
}

TEST_F(ComHolder, DetachHandsOutTheHeldReferenceExactly) {
    IPin* handedOut = nullptr;
    {
        // The inner scope destroys the detached holder before the count is read: 2 afterwards
        // means its destructor released nothing.
        ComPtr<IPin> held;
        Receive(held.Put(), pin_);
        handedOut = held.Detach();
        EXPECT_FALSE(held);
    }
    EXPECT_EQ(handedOut, &pin_);
    EXPECT_EQ(pin_.References(), 2u);  // the receiver's
    handedOut->Release();
}

TEST_F(ComHolder, MovingTransfersTheReferenceAndReleasesTheTargetsOwn) {
    ComPtr<IPin> first = ComPtr<IPin>::Retain(&pin_);
    ComPtr<IPin> second(std::move(first));
    EXPECT_EQ(pin_.References(), 2u);
    ComPtr<IPin> third = ComPtr<IPin>::Retain(&other_);
    third = std::move(second);
    EXPECT_EQ(third.Get(), &pin_);
    EXPECT_EQ(pin_.References(), 2u);
    EXPECT_EQ(other_.References(), 1u);
    // A self-move through a second name. The holder must end with the one reference it had, so the
    // count stays 2.
    ComPtr<IPin>& alias = third;
    third = std::move(alias);
    EXPECT_EQ(pin_.References(), 2u);
}

}  // namespace
