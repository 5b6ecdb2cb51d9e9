// SPDX-License-Identifier: MIT
// The numeric flags: each is set when one key's value reads as a non-zero decimal
// number. A word such as "TRUE" reads as 0.
#include <string_view>

#include "KeloCaptureCardID.h"
#include "store/query_frame.h"
#include "text/number_reading.h"

namespace {

bool ReadFlag(char* device, const char* key, bool missing) {
    return kelo::QueryValue(device, kelo::Lookup::ByPnpid, key, missing,
                            [](std::string_view value) { return kelo::ReadDecimal(value) != 0; });
}

}  // namespace

bool IsAlwaysFullRangeColor(char* device) {
    return ReadFlag(device, "AlwaysFullRangeColor", false);
}
bool IsDisableDefaultBuffer(char* device) {
    return ReadFlag(device, "DisableDefaultBuffer", false);
}
bool IsHasSDISource(char* device) { return ReadFlag(device, "SdiSource", false); }
bool IsIgnoreOriginalPts(char* device) { return ReadFlag(device, "IgnoreOriginalPts", true); }
bool IsNeedFlipRgbSource(char* device) { return ReadFlag(device, "FlipRgbSource", false); }
bool IsNotUseVideoStreamEngine(char* device) {
    return ReadFlag(device, "DisableVideoStreamEngine", false);
}
// The export's name is spelt as hosts link it; its key is spelt correctly.
bool IsSupportOrigiranlForMjpg(char* device) {
    return ReadFlag(device, "SupportOriginalForMjpg", false);
}
// Shares its key with IsDisableDefaultBuffer, so the two always agree.
bool NeedRerunGraphIfNoVideoData(char* device) {
    return ReadFlag(device, "DisableDefaultBuffer", false);
}
