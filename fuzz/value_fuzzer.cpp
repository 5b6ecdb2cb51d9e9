// SPDX-License-Identifier: MIT
// The value fuzzer: the input becomes the store's value for every key, and every export
// that asks the store reads it. The fake store writes the value's bytes as they are:
// up to 255 bytes and a NUL, or, when the input asks, 256 bytes with no NUL at all.
//
// Input: a control byte, a length byte, the requested resolution up to the first
// '\n' (GetDeviceLatency's third argument), then the value.
//   control bits 0-2: GetDeviceLatency's format, 0 to 7 (1, 2, 4 and 6 name a format)
//   control bit 3:    the value fills all 256 bytes of the buffer, with no NUL
//   control bit 4:    the text queries get the length 256 instead of the length byte - 1
//   control bit 5:    the text queries get a null destination
//   control bit 6:    the device identifier is a null pointer
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "KeloCaptureCardID.h"
#include "export_calls.h"
#include "fake_store.h"
#include "fuzz_check.h"
#include "graph_detection.h"
#include "latency/latency_table.h"
#include "latency/utilited.h"
#include "latency_by_the_grammar.h"

namespace {

using kelo::fuzz::Check;

constexpr std::size_t kValueBufferSize = 256;
constexpr std::size_t kCanary = 32;
constexpr unsigned char kCanaryByte = 0xA5;

struct Input {
    LATENCY_FORMAT format = LATENCY_FORMAT_H264;
    int length = 0;
    bool nullDestination = false;
    bool nullDevice = false;
    std::string resolution;
    std::string value;  // what the store writes into the buffer
};

Input Decode(const std::uint8_t* data, std::size_t size) {
    Input input;
    if (size < 2) return input;
    const std::uint8_t control = data[0];
    input.format = static_cast<LATENCY_FORMAT>(control & 7);
    input.length = (control & 0x10) != 0 ? 256 : static_cast<int>(data[1]) - 1;
    input.nullDestination = (control & 0x20) != 0;
    input.nullDevice = (control & 0x40) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t newline = rest.find('\n');
    input.resolution = std::string(rest.substr(0, std::min<std::size_t>(newline, 31)));
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    if ((control & 0x08) != 0) {
        input.value.assign(kValueBufferSize, 'v');
        for (std::size_t i = 0; i < std::min(rest.size(), kValueBufferSize); ++i) {
            if (rest[i] != '\0') input.value[i] = rest[i];
        }
    } else {
        input.value = std::string(rest.substr(0, kValueBufferSize - 1));
    }
    return input;
}

// The text the library sees: the buffer's bytes up to the first NUL, or all 256.
std::string_view SeenValue(const std::string& value) {
    return std::string_view(value).substr(0, value.find('\0'));
}

// Canaries on both sides of the `length` bytes a text query may write.
void CheckTextQuery(const stress::TextExport& text, char* device, const Input& input) {
    const std::size_t room = input.length > 0 ? static_cast<std::size_t>(input.length) : 0;
    std::array<char, kCanary + kValueBufferSize + kCanary> area;
    std::memset(area.data(), kCanaryByte, area.size());
    char* destination = area.data() + kCanary;
    std::memset(destination, stress::kUntouched, room);
    const bool found =
        text.query(device, input.nullDestination ? nullptr : destination, input.length);
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (i >= kCanary && i < kCanary + room) continue;
        Check(static_cast<unsigned char>(area[i]) == kCanaryByte,
              "a text query wrote outside its destination");
    }
    const std::string_view value = SeenValue(input.value);
    const bool untouched = std::all_of(destination, destination + room,
                                       [](char c) { return c == stress::kUntouched; });
    if (!found || value.empty()) {
        Check(untouched, "a text query that copied nothing changed its destination");
        return;
    }
    Check(value.size() <= room && std::string_view(destination, value.size()) == value,
          "a text query answered true without copying the whole value");
    Check(std::all_of(destination + value.size(), destination + room,
                      [](char c) { return c == stress::kUntouched; }),
          "a text query wrote past the value it copied");
}

void CheckLatency(char* device, const Input& input) {
    std::string resolution = input.resolution;
    const int latency = GetDeviceLatency(device, input.format, resolution.data());
    Check(resolution == input.resolution, "GetDeviceLatency changed the resolution text");
    Check(latency % 10000 == 0 || latency == INT_MAX || latency == INT_MIN,
          "a latency that is not a whole number of milliseconds");
    // The one-pass reading against the grammar written with Split and IsResolutionCovered.
    if (const auto word = kelo::LatencyFormatWord(input.format)) {
        const std::string value(SeenValue(input.value));
        Check(kelo::FindLatency(value, *word, input.resolution) ==
                  grammar::Latency(value, std::string(*word), input.resolution),
              "the latency reading differs from Split and IsResolutionCovered");
    }
}

// With a one-character delimiter, Split gives one item more than the text has
// delimiters: empty items included, nothing dropped.
void CheckSplit(std::string_view text) {
    for (const char delimiter : {';', '_', '>', 'x'}) {
        const auto items = kelo::CUtilited::Split(std::string(text), std::string(1, delimiter));
        const auto delimiters = std::count(text.begin(), text.end(), delimiter);
        Check(items.size() == static_cast<std::size_t>(delimiters) + 1,
              "Split's item count is not the delimiter count + 1");
    }
}

// Whatever the store says, the host's filters get every reference back.
void CheckDetection(char* device) {
    const stress::Answer answer = stress::DetectOnCaptureGraph(device);
    Check(answer.written[sizeof(KELO_DEVICE_CAP)] == 'B',
          "KELO_AutoDetection left a reference or a media type behind");
    Check(answer.result == (DetectionCardSupport(device) ? 1 : 0),
          "KELO_AutoDetection's result is not DetectionCardSupport's");
}

void CheckClassification(char* device) {
    int apiType = 0;
    Check(GetDeviceApiType(device, &apiType) && apiType >= 1 && apiType <= 4,
          "GetDeviceApiType wrote a number other than 1 to 4");
    // DetectionCardSupport alone answers a null identifier without asking the store.
    Check(device == nullptr || !IsKeloUVCDevice(device) || DetectionCardSupport(device),
          "a UVC device that is not supported");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = Decode(data, size);
    static char identifier[] = "USB\\VID_F1A0&PID_F022&MI_00\\7&2B3C4D&0&0000";
    char* device = input.nullDevice ? nullptr : identifier;
    const std::optional<std::string> programmed =
        device == nullptr ? std::nullopt : std::optional<std::string>(device);

    fake_store::Reset();
    fake_store::SetRecording(false);
    for (const char* key : stress::StoreKeys()) {
        fake_store::SetValue(fake_store::Operation::ByPnpid, programmed, key, input.value);
    }
    for (const char* key : {"AudioStreamEngineName", "AudioStreamEngineFilterName"}) {
        fake_store::SetValue(fake_store::Operation::ByName, programmed, key, input.value);
    }

    for (const stress::TextExport& text : stress::TextExports()) {
        CheckTextQuery(text, device, input);
    }
    for (const stress::ExportCall& call : stress::FrameExports()) call.call(device);
    CheckLatency(device, input);
    CheckSplit(SeenValue(input.value));
    CheckSplit(input.resolution);
    CheckClassification(device);
    CheckDetection(device);
    Check(IsDisableDefaultBuffer(device) == NeedRerunGraphIfNoVideoData(device),
          "IsDisableDefaultBuffer and NeedRerunGraphIfNoVideoData disagree");
    Check(std::string(identifier) == "USB\\VID_F1A0&PID_F022&MI_00\\7&2B3C4D&0&0000",
          "an export wrote through the device identifier");
    return 0;
}
