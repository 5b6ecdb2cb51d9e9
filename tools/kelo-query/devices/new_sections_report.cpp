// SPDX-License-Identifier: MIT
#include "devices/new_sections_report.h"

#include <algorithm>

#include "shared/answer_output.h"
#include "shared/shown_text.h"

namespace kelo::query {
namespace {

// "; Key =" padded, so that the defaults stand in one column.
std::string CommentedKey(const KeyDefault& key, std::size_t width) {
    std::string line = "; " + std::string(key.key) + " =";
    // A line is the key plus 4 characters, so width + 6 leaves two blanks after the longest key.
    // With a width of 12, a key of 9 is padded from 13 to 18 characters and one of 12 from 16 to
    // 18; the max keeps two blanks even for a key longer than width.
    line.resize(std::max(line.size() + 2, width + 6), ' ');
    return line;
}

std::string ShownDefaults(const KeyDefault& key) {
    // A key with no answers shows as this word alone.
    std::string shown = "default:";
    const char* separator = " ";
    for (const Answer& answer : key.answers) {
        shown += separator + Label(answer) + " " + Shown(answer);
        separator = ", ";
    }
    return shown;
}

void PrintText(std::ostream& out, const std::vector<SectionSkeleton>& skeletons) {
    const char* separator = "";
    for (const SectionSkeleton& skeleton : skeletons) {
        // Measured anew for each skeleton, so the columns line up within a section, not across
        // sections.
        std::size_t width = 0;
        for (const KeyDefault& key : skeleton.otherKeys) width = std::max(width, key.key.size());
        // The name and identifier come from the system: escaped, so that no byte of
        // theirs can break the section's lines.
        out << separator << "; " << KindName(skeleton.kind) << " device "
            << Printable(skeleton.device);
        if (skeleton.node) out << " (" << Printable(*skeleton.node) << ")";
        // PastedSection ends with a line end, so the keys start on a line of their own. otherKeys
        // may be empty, and the section then ends with DeviceType.
        out << "\n" << PastedSection(skeleton, true);
        for (const KeyDefault& key : skeleton.otherKeys)
            out << CommentedKey(key, width) << ShownDefaults(key) << "\n";
        separator = "\n";
    }
}

Json SkeletonJson(const SectionSkeleton& skeleton) {
    Json shown = Json::object();
    PutText(shown, "section", skeleton.section);
    PutText(shown, "device", skeleton.device);
    shown["kind"] = KindName(skeleton.kind);
    PutText(shown, "node", skeleton.node);
    Json name = Json::object();
    PutText(name, "value", skeleton.name);
    name["from"] = NameSourceName(skeleton.nameSource);
    PutText(name, "vendor", skeleton.vendor);
    PutText(name, "model", skeleton.model);
    PutText(name, "leftOut", skeleton.leftOut);
    Json notes = Json::array();
    // The notes show the system's bytes escaped, so they are UTF-8.
    for (const std::string& note : skeleton.nameNotes) notes.push_back(note);
    name["notes"] = std::move(notes);
    shown["name"] = std::move(name);
    Json keys = Json::object();
    // The key is absent, not null, when no name is pasted, so that "keys" holds just what the
    // pasted section has.
    if (skeleton.friendlyName) PutText(keys, "FriendlyName", skeleton.friendlyName);
    keys["DeviceType"] = skeleton.deviceType;
    shown["keys"] = std::move(keys);
    shown["guessed"] = Json::array({"DeviceType"});
    Json defaults = Json::object();
    for (const KeyDefault& key : skeleton.otherKeys) {
        Json& answers = defaults[std::string(key.key)];
        // Without this a key that has no answers would stay null; it shows as an empty object
        // instead.
        answers = Json::object();
        for (const Answer& answer : key.answers)
            answers[answer.exportName] = JsonValue(answer.value);
    }
    shown["defaults"] = std::move(defaults);
    return shown;
}

}  // namespace

void PrintNewSections(std::ostream& out, const std::vector<SectionSkeleton>& skeletons,
                      Format format) {
    // Text leaves here, so an empty list prints nothing; as JSON it is still printed, as an empty
    // array.
    if (format == Format::Text) return PrintText(out, skeletons);
    Json list = Json::array();
    for (const SectionSkeleton& skeleton : skeletons) list.push_back(SkeletonJson(skeleton));
    PrintJson(out, list);
}

}  // namespace kelo::query
