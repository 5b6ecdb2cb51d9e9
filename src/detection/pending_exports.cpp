// KELO_AutoDetection until the detection is written: no device is supported.
#include "KeloCaptureCardID.h"

int KELO_AutoDetection(const char*, IBaseFilter*, IBaseFilter*, KELO_DEVICE_CAP*) { return 0; }
