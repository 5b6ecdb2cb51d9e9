// GetDeviceLatency until the latency table is written: nothing applies.
#include "KeloCaptureCardID.h"

int GetDeviceLatency(char*, LATENCY_FORMAT, char*) { return 0; }
