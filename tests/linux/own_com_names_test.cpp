// SPDX-License-Identifier: MIT
// A host with COM names of its own includes the library's header: the header brings
// none of its own, so neither clashes nor redefines them.
#include <gtest/gtest.h>

struct GUID {
    int hostsOwn;
};
struct IUnknown {
    int hostsOwn;
};
using HRESULT = GUID;
enum HostResults { S_OK = 7, E_FAIL = 8 };
#define TRUE 2

#include "KeloCaptureCardID.h"

namespace {

TEST(OwnComNames, LiveBesideTheLibraryHeader) {
    const GUID guid{S_OK};
    const HRESULT result{E_FAIL};
    EXPECT_EQ(guid.hostsOwn + result.hostsOwn + TRUE, 17);
    // Unknown device: not supported, and no filter is touched.
    KELO_DEVICE_CAP caps{};
    EXPECT_EQ(KELO_AutoDetection("USB\\VID_0000&PID_0000", nullptr, nullptr, &caps), 0);
}

}  // namespace
