// SPDX-License-Identifier: MIT
// KELO_AutoDetection as a host calls it with its filters, for the tables of calls.
#ifndef KELO_TESTS_STRESS_GRAPH_DETECTION_H
#define KELO_TESTS_STRESS_GRAPH_DETECTION_H

#include <vector>

#include "export_calls.h"

namespace stress {

// Detection on a fresh CaptureGraph of this call's own. The answer holds the bits and
// whether every reference and media type of the graph was given back.
Answer DetectOnCaptureGraph(char* device);

// FrameExports() and the detection on a capture graph: every export, each as a host
// calls it.
std::vector<ExportCall> EveryExportCall();

}  // namespace stress

#endif  // KELO_TESTS_STRESS_GRAPH_DETECTION_H
