// SPDX-License-Identifier: MIT
#include "shared/latency_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "latency/latency_table.h"
#include "shared/export_table.h"
#include "shared/number_check.h"
#include "text/ascii.h"
#include "text/split.h"

namespace kelo::query {
namespace {

using kelo::ContainsIgnoringCase;
using kelo::SplitView;

// A resolution field the lookup can stop at: it has one "x" and a ">".
struct UsableField {
    // Views into the value being checked, so that value must outlive the checker; kept to quote
    // the field in a later warning.
    std::string_view text;
    // The largest request width the field covers, itself included, as the height below is for
    // heights.
    std::int32_t width;
    std::int32_t height;
};

// Checks run in two stages that share `fieldsByFormat_`: CheckEntry reports what is wrong inside
// one entry and files its usable fields under each format it serves, and CheckReach then compares
// the fields filed under one format with each other. It must therefore run after the last
// CheckEntry.
class LatencyChecker {
  public:
    // One list for each format is made here, so that CheckEntry can index by format without
    // growing the outer vector.
    explicit LatencyChecker(std::vector<Finding>& findings)
        : findings_(findings), fieldsByFormat_(LatencyFormats().size()) {}

    void CheckEntry(std::string_view entry) {
        const std::vector<std::string_view> fields = SplitView(entry, "_");
        // Indices into LatencyFormats(), which are also those of `fieldsByFormat_`.
        std::vector<std::size_t> served;
        for (std::size_t format = 0; format < LatencyFormats().size(); ++format) {
            if (kelo::ServesFormat(fields[0], LatencyFormats()[format].word))
                served.push_back(format);
        }
        // Without a format there is no list to file fields under, so the entry's resolution fields
        // are not looked at.
        if (served.empty()) return NoFormat(entry, fields[0]);
        // Empty pieces do not count: "H264_" and "H264__" both list no resolution.
        const bool listsResolution =
            std::any_of(fields.begin() + 1, fields.end(),
                        [](std::string_view field) { return !field.empty(); });
        if (!listsResolution) {
            return Say(Severity::Error, "entry " + Quoted(entry) + " lists no resolution");
        }
        // Each field is checked once, however many formats the entry serves, so its findings are
        // not repeated.
        for (auto field = fields.begin() + 1; field != fields.end(); ++field) {
            if (field->empty()) continue;
            const std::optional<UsableField> usable = CheckField(*field);
            if (!usable) continue;
            // Appending keeps the order in which the value lists the fields, on which CheckReach
            // relies.
            for (const std::size_t format : served) fieldsByFormat_[format].push_back(*usable);
        }
    }

    // A field after one that covers every resolution it covers is never reached.
    void CheckReach() {
        for (std::size_t format = 0; format < fieldsByFormat_.size(); ++format) {
            const std::vector<UsableField>& fields = fieldsByFormat_[format];
            for (auto later = fields.begin(); later != fields.end(); ++later) {
                // The search ends before `later`, so the first field of a format has no rival.
                // With 1920x1080>50 before 1280x720>30, 1920 >= 1280 and 1080 >= 720, and the
                // second is reported; in the opposite order neither is. Equal sizes count as
                // covered, whatever their latencies.
                const auto earlier = std::find_if(fields.begin(), later, [&](const UsableField& f) {
                    return f.width >= later->width && f.height >= later->height;
                });
                if (earlier == later) continue;
                Say(Severity::Warning, "field " + Quoted(later->text) + " is never used for " +
                                           Quoted(LatencyFormats()[format].word) + ": " +
                                           Quoted(earlier->text) +
                                           " before it covers every resolution it covers");
            }
        }
    }

  private:
    // Lists every known word; the address comparison finds the first, which follows a space where
    // the others follow a comma.
    void NoFormat(std::string_view entry, std::string_view formatField) {
        std::string message = "entry " + Quoted(entry) +
                              " serves no format: " + Quoted(formatField) + " holds none of";
        bool caseOnly = false;
        for (const LatencyFormat& format : LatencyFormats()) {
            message += std::string(&format == &LatencyFormats().front() ? " " : ", ") +
                       Quoted(format.word);
            // No word matched as written, so a match that ignores case, as for "h264", means the
            // letters' case is what is wrong.
            caseOnly = caseOnly || ContainsIgnoringCase(formatField, format.word);
        }
        if (caseOnly) message += ", which are case-sensitive";
        Say(Severity::Error, message);
    }

    // The field as the library's latency reading takes it apart.
    std::optional<UsableField> CheckField(std::string_view text) {
        // No result means the field can't answer a request and so takes no part in CheckReach.
        // Faulty numbers alone do not exclude it: it is returned with the width and height the
        // library reads.
        const kelo::ResolutionField field = kelo::ReadField(text);
        const std::string subject = "field " + Quoted(text);
        if (!field.HasOneX()) {
            Say(Severity::Error,
                subject + " needs exactly one \"x\", between width and height; it never applies");
            return std::nullopt;
        }
        if (!field.HasArrow()) {
            Say(Severity::Error, subject + " has no \">\" and so no latency; it is passed over");
            return std::nullopt;
        }
        // Past this line the "x" stands before the ">", so the length computed for the height
        // cannot wrap below zero. In "1280x720>20" they are at 4 and 8, and the height is the 3
        // bytes from 5.
        if (field.x > field.arrow) return CheckArrowFirst(field, subject);
        const std::string_view width = text.substr(0, field.x);
        const std::string_view height = text.substr(field.x + 1, field.arrow - field.x - 1);
        const std::string_view latency = field.LatencyText();
        CheckNumbers(subject, width, height, latency);
        // In "1280x720>20>5" the latency "20" ends at 8 + 1 + 2 = 11, short of the 13 bytes there
        // are.
        if (field.arrow + 1 + latency.size() < text.size()) {
            Say(Severity::Warning, subject + ": the text after its second \">\" is ignored");
        }
        return UsableField{text, field.Width(), field.Height()};
    }

    // "1280>20x720": each number is read where it starts and up to its first byte that
    // is no digit, so the width ends at the ">", the latency at the "x", and the field
    // applies as 1280x720>20 does. Text behind a second ">" is the rest of the latency
    // or of the height, which the number checks name.
    UsableField CheckArrowFirst(const kelo::ResolutionField& field, const std::string& subject) {
        const std::string_view text = field.text;
        Say(Severity::Warning, subject + " has its \"x\" after its \">\" and reads as " +
                                   std::to_string(field.Width()) + "x" +
                                   std::to_string(field.Height()) + ">" +
                                   std::to_string(field.Latency()) +
                                   ": the width before the \">\", the latency after it, the "
                                   "height after the \"x\"");
        // For "1280>20x720" the ">" is at 4 and the "x" at 7: width "1280", height "720" from 8,
        // latency the 2 bytes from 5.
        CheckNumbers(subject, text.substr(0, field.arrow), text.substr(field.x + 1),
                     text.substr(field.arrow + 1, field.x - field.arrow - 1));
        return UsableField{text, field.Width(), field.Height()};
    }

    // Takes the three texts already cut out, so both orders of "x" and ">" share it. Its findings
    // go straight to `findings_`, not through Say, and so each subject is prefixed here.
    void CheckNumbers(const std::string& subject, std::string_view width, std::string_view height,
                      std::string_view latency) {
        std::vector<Finding> numbers;
        CheckNumber(Prefixed(subject + ": width"), width, false, numbers);
        CheckNumber(Prefixed(subject + ": height"), height, false, numbers);
        // A latency without digits, as in "1280x720>", gets an error of its own that tells what
        // the lookup then does.
        if (HasDecimalDigits(latency)) {
            CheckMilliseconds(Prefixed(subject + ": latency"), latency, numbers);
        } else {
            numbers.push_back({Severity::Error, Prefixed(subject + " has no latency number; a "
                                                                   "request it covers is answered "
                                                                   "0 and the search ends")});
        }
        findings_.insert(findings_.end(), numbers.begin(), numbers.end());
    }

    static std::string Prefixed(const std::string& message) { return "\"Latency\" " + message; }

    void Say(Severity severity, const std::string& message) {
        findings_.push_back({severity, Prefixed(message)});
    }

    // The caller's list, only ever added to.
    std::vector<Finding>& findings_;
    std::vector<std::vector<UsableField>> fieldsByFormat_;
};

}  // namespace

// Empty entries, as after a closing ";", are skipped without a finding. Reach is checked over the
// whole value because a field can be covered by one in an earlier entry.
void CheckLatency(std::string_view value, std::vector<Finding>& findings) {
    LatencyChecker checker(findings);
    for (const std::string_view entry : SplitView(value, ";")) {
        if (!entry.empty()) checker.CheckEntry(entry);
    }
    checker.CheckReach();
}

}  // namespace kelo::query
