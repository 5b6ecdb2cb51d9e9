// SPDX-License-Identifier: MIT
// The tool ends in one line whatever the library throws: on Windows too, where the
// library's exceptions are Microsoft C++ exceptions.
#include <gtest/gtest.h>

#include <stdexcept>

#include "KeloCaptureCardID.h"
#include "fake_store.h"
#include "shared/library_exceptions.h"

namespace {

char kDevice[] = "PCI\\VEN_F1A0&DEV_7A01";

TEST(LibraryExceptions, AStoreFailureLeavesAsAStdExceptionWithItsText) {
    fake_store::Reset();
    fake_store::ThrowOnLookup(true);
    char buffer[16] = {};
    try {
        kelo::query::WithLibraryExceptions(
            [&] { return GetStreamEngineName(kDevice, buffer, 15) ? 1 : 0; });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::exception& exception) {
        EXPECT_STREQ(exception.what(), "store failure");
    }
    fake_store::Reset();
}

TEST(LibraryExceptions, TheResultPassesThrough) {
    EXPECT_EQ(kelo::query::WithLibraryExceptions([] { return 7; }), 7);
}

}  // namespace
