// SPDX-License-Identifier: MIT
// A host's capture graph on the detection's DirectShow fakes: a capture filter with a
// free stream pin of the card's subtype and then a free video pin, and a crossbar
// filter whose inputs are YRYBY, line audio and serial digital. Every bit that the
// detection takes from filters is earned by it.
#ifndef KELO_TESTS_STRESS_CAPTURE_GRAPH_H
#define KELO_TESTS_STRESS_CAPTURE_GRAPH_H

#include "fake_directshow.h"

namespace stress {

inline const GUID kCardStream = fake_com::GuidFromText("{C5C928BE-6F6D-42B6-B6E0-43B562D973C1}");
inline const GUID kOtherSubtype = fake_com::GuidFromText("{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");

struct CaptureGraph {
    fake_com::Fakes fakes;
    fake_com::FakeFilter& capture = fakes.Filter("capture");
    fake_com::FakePin& streamPin =
        fakes.Pin("stream", PINDIR_OUTPUT, {{MEDIATYPE_Stream, kCardStream}});
    fake_com::FakePin& videoPin =
        fakes.Pin("video", PINDIR_OUTPUT, {{MEDIATYPE_Video, kOtherSubtype}});
    fake_com::FakeFilter& crossbarFilter = fakes.Filter("crossbarFilter");
    fake_com::FakeCrossbar& crossbar = fakes.Crossbar("crossbar");

    CaptureGraph() {
        capture.Add(streamPin);
        capture.Add(videoPin);
        crossbarFilter.crossbar = &crossbar;
        crossbar.inputs = {PhysConn_Video_YRYBY, PhysConn_Audio_Line, PhysConn_Video_SerialDigital};
    }
};

}  // namespace stress

#endif  // KELO_TESTS_STRESS_CAPTURE_GRAPH_H
