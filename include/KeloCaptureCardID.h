// SPDX-License-Identifier: MIT
// KeloCaptureCardID: answers a capture host's questions about one capture device.
//
// A device is named by a NUL-terminated narrow string: its PnP identifier, or its
// name for GetAudioStreamEngineName and GetAudioStreamEngineFilterName. Every answer
// comes from the device-information store (CTabulor in Tabulor.dll). A key that the
// store does not hold gives the export's default; there are no error codes.
//
// The library keeps no state and takes no locks: any thread may call any export.
// Exceptions reach the caller, after the call has released everything it held:
// std::bad_alloc, or whatever the store throws. The Windows DLL raises them as
// Microsoft C++ exceptions, as a DLL built by Microsoft's compiler does: a host built
// with mingw-w64 sees them through SEH, not catch (docs/windows.md).
#ifndef KELO_CAPTURE_CARD_ID_H
#define KELO_CAPTURE_CARD_ID_H

#if defined(_WIN32)
// Exports come from the library's module-definition file; hosts import them.
#if defined(KELO_BUILDING_LIBRARY)
#define KELO_API
#else
#define KELO_API __declspec(dllimport)
#endif
// 32 bits in the Windows x64 data model, and part of every decorated export name.
typedef unsigned long KELO_ULONG;
#else
#include <stdint.h>
#define KELO_API __attribute__((visibility("default")))
// Keeps the Windows width where unsigned long has 64 bits.
typedef uint32_t KELO_ULONG;
#endif

// Declared by <dshow.h> on Windows, and by KeloDirectShow.h elsewhere, for hosts that
// implement their filters; KELO_AutoDetection only passes it through here.
struct IBaseFilter;

// The stream format of a GetDeviceLatency question. Other values select no format.
enum LATENCY_FORMAT : int {
    LATENCY_FORMAT_H264 = 1,
    LATENCY_FORMAT_MJPG = 2,
    LATENCY_FORMAT_YUY2 = 4,
    LATENCY_FORMAT_UYUV = 6,
};

// The capability bits that KELO_AutoDetection writes.
enum KELO_DEVICE_CAP : int {
    KELO_CAP_DIGITAL_INPUT = 0x1,
    KELO_CAP_COMPONENT_INPUT = 0x2,
    KELO_CAP_LINE_AUDIO = 0x100,
    KELO_CAP_COMPONENT_AUDIO = 0x200,
    KELO_CAP_GENERAL_EXTRA = 0x1000,
    KELO_CAP_STREAM_PIN = 0x2000,
    KELO_CAP_VIDEO_PIN = 0x4000,
    KELO_CAP_DIGITAL_NO_STREAM = 0x8000,
    KELO_CAP_GENERAL_A = 0x10000,
    KELO_CAP_GENERAL_B = 0x20000,
};

// Text queries. A found value's bytes are copied to the start of `destination`
// without a terminating NUL, and the result is true. The result is false, and
// nothing is written, when the key is missing, or when a non-empty value does not
// fit in `length` bytes (a negative length or a null destination included).
KELO_API bool GetStreamEngineName(char* device, char* destination, int length);
KELO_API bool GetStreamEngineFilterName(char* device, char* destination, int length);
KELO_API bool GetAudioStreamEngineName(char* deviceName, char* destination, int length);
KELO_API bool GetAudioStreamEngineNameByPnpid(char* device, char* destination, int length);
KELO_API bool GetAudioStreamEngineFilterName(char* deviceName, char* destination, int length);
KELO_API bool GetAudioStreamEngineFilterNameByPnpid(char* device, char* destination, int length);
KELO_API bool GetUVCCaptureFilterName(char* device, char* destination, int length);
KELO_API bool GetDeviceNickName(char* device, char* destination, int length);
KELO_API bool GetSupport5994FpsVersion(char* device, char* destination, int length);

// Numeric queries.
KELO_API bool GetColorPattern(char* device, KELO_ULONG* colorPattern);
KELO_API bool GetStillPinInfo(char* device, KELO_ULONG* stillPinInfo);
KELO_API KELO_ULONG GetDefaultVideoFormat(char* device);
KELO_API KELO_ULONG GetDeviceSupportVideoFormat(char* device);
KELO_API int GetDevicePtsCorrection(char* device);

// Flags.
KELO_API bool IsAlwaysFullRangeColor(char* device);
KELO_API bool IsDisableDefaultBuffer(char* device);
KELO_API bool IsHasSDISource(char* device);
KELO_API bool IsIgnoreOriginalPts(char* device);
KELO_API bool IsNeedFlipRgbSource(char* device);
KELO_API bool IsNotUseVideoStreamEngine(char* device);
KELO_API bool IsSupportOrigiranlForMjpg(char* device);
KELO_API bool NeedRerunGraphIfNoVideoData(char* device);

// Classification.
KELO_API bool DetectionCardSupport(char* device);
KELO_API bool GetDeviceApiType(char* device, int* apiType);
KELO_API bool IsKeloSwEncode(char* device);
KELO_API bool IsKeloUVCDevice(char* device);
KELO_API bool IsKeloWebcamDevice(char* device);
KELO_API bool IsDeviceHasScaler(char* device);
KELO_API bool IsMultiAudioDevice(char* device);
KELO_API bool IsNoCrossbarDevice(char* device);
KELO_API bool IsUseAudioSECtrlVolume(char* device);
KELO_API bool UseHardCodeSupportResolution(char* device);

// Latency, in 100-nanosecond units, of `format` at `resolution` ("1280x720"); 0 when
// nothing in the device's latency table applies, or when `resolution` is null.
KELO_API int GetDeviceLatency(char* device, LATENCY_FORMAT format, char* resolution);

// Capability detection on the host's live filters. Returns 1 when the store knows
// the device, 0 otherwise; writes the bit set to `caps` when a capture filter is given.
KELO_API int KELO_AutoDetection(const char* device, IBaseFilter* captureFilter,
                                IBaseFilter* crossbarFilter, KELO_DEVICE_CAP* caps);

#endif  // KELO_CAPTURE_CARD_ID_H
