// SPDX-License-Identifier: MIT
#include "latency/latency_table.h"

#include "text/number_reading.h"

namespace kelo {

std::optional<std::string_view> LatencyFormatWord(LATENCY_FORMAT format) {
    for (const LatencyFormatName& name : kLatencyFormatNames) {
        if (name.format == format) return name.word;
    }
    // A format outside the table is no error here: ReadFor turns the missing word into the answer
    // 0.
    return std::nullopt;
}

namespace {

// The reading as GetDeviceLatency makes it: tells nothing, and so costs nothing.
struct Untold {
    // A compile-time constant, so that Read drops the work done only for a trace, such as cutting
    // out an entry's whole text, from the untold instantiation.
    static constexpr bool kTells = false;
    void FormatWord(std::optional<std::string_view>) {}
    void Request(const std::optional<Resolution>&) {}
    void Entry(std::size_t, std::string_view, bool) {}
    void Field(const ResolutionField&, bool) {}
    void Answered(std::int32_t, std::int32_t) {}
};

// Passes each step on to the caller's trace. It is copied by value through ReadFor and Read, but
// holds a reference, so every copy reaches the same object, which must outlive the call.
struct Told {
    static constexpr bool kTells = true;
    LatencyTrace& trace;
    void FormatWord(std::optional<std::string_view> word) { trace.FormatWord(word); }
    void Request(const std::optional<Resolution>& request) { trace.Request(request); }
    void Entry(std::size_t index, std::string_view entry, bool serves) {
        trace.Entry(index, entry, serves);
    }
    void Field(const ResolutionField& field, bool covers) { trace.Field(field, covers); }
    void Answered(std::int32_t milliseconds, std::int32_t answer) {
        trace.Answered(milliseconds, answer);
    }
};

// Moves one cursor, `at`, forward through the value and returns at the first answering field. For
// "H264_1280x720>60_1920x1080>80", the word "H264" and the request "1920x1080", the first field
// fails on width (1920 > 1280), the second covers, and 80 ms gives 800000.
template <typename Trace>
std::int32_t Read(std::string_view value, std::string_view formatWord, std::string_view resolution,
                  Trace trace) {
    const std::optional<Resolution> request = ReadResolution(resolution);
    trace.Request(request);
    // A request without exactly one "x" is never covered: nothing more is read, but
    // for a trace, which is told what each entry serves.
    if (!request && !Trace::kTells) return 0;
    for (std::size_t at = 0, entry = 0;; ++entry) {
        // The entry's format field: up to its first "_", within the entry.
        const std::size_t start = at;
        while (at < value.size() && value[at] != '_' && value[at] != ';') ++at;
        const bool serves = ServesFormat(value.substr(start, at - start), formatWord);
        if constexpr (Trace::kTells) {
            // In the last entry `find` gives npos; the count is then still larger than what
            // remains, and `substr` stops at the end of the value.
            trace.Entry(entry, value.substr(start, value.find(';', start) - start), serves);
        }
        if (!serves) {
            at = value.find(';', at);  // the entry serves another format
        } else {
            while (at < value.size() && value[at] == '_') {
                // The increment steps past the "_", and ScanField leaves `at` on the next "_", ";"
                // or the end, so each turn advances. An entry without "_" has no fields and never
                // gets here.
                const ResolutionField field = ScanField(value, ++at);
                // Untold, the request has been read (above).
                const bool readable = !Trace::kTells || request.has_value();
                if constexpr (Trace::kTells) trace.Field(field, readable && field.Covers(*request));
                // A covering field without a ">" is passed over.
                if (field.HasArrow() && readable && field.Covers(*request)) {
                    const std::int32_t milliseconds = field.Latency();
                    const std::int32_t answer = MillisecondsToMediaTime(milliseconds);
                    trace.Answered(milliseconds, answer);
                    // Ends the search even when the answer is 0, as for a field with nothing after
                    // its ">"; later fields are not tried.
                    return answer;
                }
            }
        }
        // Also true for npos, which the skip above leaves when no ";" follows.
        if (at >= value.size()) return 0;
        ++at;  // past the ";" that ends the entry
    }
}

template <typename Trace>
std::int32_t ReadFor(std::string_view value, LATENCY_FORMAT format, const char* resolution,
                     Trace trace) {
    const std::optional<std::string_view> word = LatencyFormatWord(format);
    trace.FormatWord(word);
    // The null test must come before the call below, which builds a string_view from the pointer
    // and so reads it up to its NUL.
    if (!word || resolution == nullptr) return 0;
    return Read(value, *word, resolution, trace);
}

}  // namespace

std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution) {
    return Read(value, formatWord, resolution, Untold{});
}

std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution, LatencyTrace& trace) {
    return Read(value, formatWord, resolution, Told{trace});
}

std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution) {
    return ReadFor(value, format, resolution, Untold{});
}

std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution,
                        LatencyTrace& trace) {
    return ReadFor(value, format, resolution, Told{trace});
}

}  // namespace kelo
