// Exports whose families are not written yet. Each answers its missing-key default
// without asking the store, so the export table is complete meanwhile; the family's
// own file replaces its part of this one.
#include "KeloCaptureCardID.h"

bool GetColorPattern(char*, KELO_ULONG*) { return false; }
bool GetStillPinInfo(char*, KELO_ULONG*) { return false; }
KELO_ULONG GetDefaultVideoFormat(char*) { return 0; }
KELO_ULONG GetDeviceSupportVideoFormat(char*) { return 0; }
int GetDevicePtsCorrection(char*) { return 0; }

bool IsAlwaysFullRangeColor(char*) { return false; }
bool IsDisableDefaultBuffer(char*) { return false; }
bool IsHasSDISource(char*) { return false; }
bool IsIgnoreOriginalPts(char*) { return true; }
bool IsNeedFlipRgbSource(char*) { return false; }
bool IsNotUseVideoStreamEngine(char*) { return false; }
bool IsSupportOrigiranlForMjpg(char*) { return false; }
bool NeedRerunGraphIfNoVideoData(char*) { return false; }
