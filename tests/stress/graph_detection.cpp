// SPDX-License-Identifier: MIT
#include "graph_detection.h"

#include <cstring>

#include "KeloCaptureCardID.h"
#include "capture_graph.h"

namespace stress {

// Runs the detection with real filter arguments on a graph local to the call, so threads share
// none of it, then packs the capability bits and a one-letter balance verdict into the answer that
// EveryExportCall adds to the frame exports.
Answer DetectOnCaptureGraph(char* device) {
    CaptureGraph graph;
    auto caps = static_cast<KELO_DEVICE_CAP>(0x7F000000);
    Answer answer;
    answer.result = KELO_AutoDetection(device, &graph.capture, &graph.crossbarFilter, &caps);
    // Read after the detection has returned but while the graph still exists.
    const bool balanced =
        graph.fakes.ChangedReferences().empty() && graph.fakes.MediaTypesNotFreed() == 0;
    std::memcpy(answer.written.data(), &caps, sizeof caps);
    answer.written[sizeof caps] = balanced ? 'B' : 'U';
    return answer;
}

std::vector<ExportCall> EveryExportCall() {
    // Both calls view the same static array, so the two iterators form a valid range.
    std::vector<ExportCall> calls(FrameExports().begin(), FrameExports().end());
    calls.push_back(ExportCall{"KELO_AutoDetection_OnACaptureGraph", DetectOnCaptureGraph});
    return calls;
}

}  // namespace stress
