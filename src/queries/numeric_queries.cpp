// SPDX-License-Identifier: MIT
// The numeric queries: each reads one key's value as a decimal or hexadecimal number.
#include <string_view>

#include "KeloCaptureCardID.h"
#include "store/query_frame.h"
#include "text/number_reading.h"

namespace {

using kelo::Lookup;

// Writes the value's decimal number through `number` when the key is found. A null
// `number` is never written: the answer is then false and the store is not asked.
bool WriteDecimal(char* device, const char* key, KELO_ULONG* number) {
    if (number == nullptr) return false;
    return kelo::QueryValue(device, Lookup::ByPnpid, key, false, [&](std::string_view value) {
        *number = static_cast<KELO_ULONG>(kelo::ReadDecimal(value));
        return true;
    });
}

// The value's hexadecimal number as its 32-bit pattern; 0 when the key is missing.
KELO_ULONG ReadHexadecimalAt(char* device, const char* key) {
    return kelo::QueryValue(device, Lookup::ByPnpid, key, KELO_ULONG{0},
                            [](std::string_view value) {
                                return static_cast<KELO_ULONG>(kelo::ReadHexadecimal(value));
                            });
}

}  // namespace

bool GetColorPattern(char* device, KELO_ULONG* colorPattern) {
    return WriteDecimal(device, "ColorFormulaPattern", colorPattern);
}
bool GetStillPinInfo(char* device, KELO_ULONG* stillPinInfo) {
    return WriteDecimal(device, "StillPinInfo", stillPinInfo);
}
KELO_ULONG GetDefaultVideoFormat(char* device) {
    return ReadHexadecimalAt(device, "SupportVideoFormat");
}
KELO_ULONG GetDeviceSupportVideoFormat(char* device) {
    return ReadHexadecimalAt(device, "DeviceSupportVideoFormat");
}

// Milliseconds in the store, 100-nanosecond units to the host, saturating at the
// 32-bit limits.
int GetDevicePtsCorrection(char* device) {
    return kelo::QueryValue(device, Lookup::ByPnpid, "DevicePtsCorrection", 0,
                            [](std::string_view value) {
                                return kelo::MillisecondsToMediaTime(kelo::ReadDecimal(value));
                            });
}
