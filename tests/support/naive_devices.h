// SPDX-License-Identifier: MIT
// A deliberately naive model of the store's device matching, for comparing the index
// with: a linear scan over the reader's sections, each identifier folded byte by byte,
// the longest section prefix winning and, among sections of one folded name, the
// first. And random tables and identifiers that put it to work: duplicates, sections
// that are prefixes of each other, both identifier forms, long values, stray lines.
#ifndef KELO_TESTS_NAIVE_DEVICES_H
#define KELO_TESTS_NAIVE_DEVICES_H

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device_table/device_table.h"
#include "random_picks.h"
#include "text/ascii.h"

namespace naive {

// The identifier as section names are compared with it: an interface path
// \\?\a#b#{guid} as a\b, and every letter in lower case.
inline std::string Folded(std::string_view identifier) {
    const bool interfacePath = identifier.substr(0, 4) == "\\\\?\\";
    if (interfacePath) {
        identifier.remove_prefix(4);
        identifier = identifier.substr(0, identifier.rfind("#{"));
    }
    std::string folded;
    for (char c : identifier) {
        c = kelo::LowerAscii(c);
        folded += interfacePath && c == '#' ? '\\' : c;
    }
    return folded;
}

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return kelo::LowerAscii(x) == kelo::LowerAscii(y);
           });
}

class Devices {
  public:
    explicit Devices(kelo::device_table::DeviceTable table) : table_(std::move(table)) {
        for (const kelo::device_table::Section& section : table_.sections) {
            const bool seen = std::any_of(devices_.begin(), devices_.end(), [&](const auto* d) {
                return Folded(d->name) == Folded(section.name);
            });
            if (!seen) devices_.push_back(&section);
        }
    }

    std::size_t size() const { return devices_.size(); }

    const kelo::device_table::Section* ByPnpid(std::string_view pnpid) const {
        const std::string identifier = Folded(pnpid);
        const kelo::device_table::Section* best = nullptr;
        for (const kelo::device_table::Section* device : devices_) {
            const std::string name = Folded(device->name);
            if (identifier.substr(0, name.size()) != name) continue;
            if (best == nullptr || name.size() > Folded(best->name).size()) best = device;
        }
        return best;
    }

    const kelo::device_table::Section* ByName(std::string_view name) const {
        for (const kelo::device_table::Section* device : devices_) {
            const std::optional<std::string> friendlyName = Value(*device, "FriendlyName");
            if (friendlyName && SameIgnoringCase(*friendlyName, name)) return device;
        }
        return nullptr;
    }

    static std::optional<std::string> Value(const kelo::device_table::Section& device,
                                            std::string_view key) {
        for (const kelo::device_table::Entry& entry : device.entries) {
            if (entry.key == key) return entry.value;
        }
        return std::nullopt;
    }

  private:
    kelo::device_table::DeviceTable table_;
    std::vector<const kelo::device_table::Section*> devices_;
};

inline const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = {"FriendlyName", "Latency", "latency",
                                                  "DeviceType",   "K",       "Key With Blanks"};
    return keys;
}

class RandomTables : public RandomPicks {
  public:
    using RandomPicks::RandomPicks;

    // A table's text; `sectionNames` receives the names its section lines give.
    std::string Table(std::vector<std::string>& sectionNames) {
        std::string text = Below(10) == 0 ? "\xEF\xBB\xBF" : "";
        sectionNames.clear();
        for (std::size_t line = 0, lines = Below(60); line < lines; ++line) {
            const std::size_t kind = Below(20);
            if (kind < 4) {
                sectionNames.push_back(SectionName());
                text += Below(5) == 0 ? "[ " + sectionNames.back() + "\t]"
                                      : "[" + sectionNames.back() + "]";
            } else if (kind < 15) {
                text += Keys()[Below(Keys().size())] + (Below(2) == 0 ? "=" : " = ") + Value();
            } else {
                static const char* const kStray[] = {
                    "; a comment", "# a comment", "",          "   ",       "[unclosed",
                    "[]",          "[  ]",        "no equals", " = no key", "]["};
                text += kStray[Below(std::size(kStray))];
                using namespace std::string_view_literals;
                if (Below(10) == 0) text += "[USB\0VID_12]"sv;  // not taken: it holds a NUL
            }
            text += Below(6) == 0 ? "\r\n" : "\n";
        }
        if (Below(4) == 0 && !text.empty()) text.pop_back();  // no newline at the end
        return text;
    }

    // An identifier that a section of `names` may match, in either form, or junk.
    std::string Identifier(const std::vector<std::string>& names) {
        if (names.empty() || Below(8) == 0) return SectionName();
        static const char* const kTails[] = {"", "&MI_00\\6&1A2B&0&0000", "X", "\\", "&"};
        std::string identifier = FlipCase(names[Below(names.size())]) + kTails[Below(5)];
        if (Below(3) == 0) {
            std::replace(identifier.begin(), identifier.end(), '\\', '#');
            identifier = "\\\\?\\" + identifier + "#{65e8773d-8f56-11d0-a3b9-00a0c9223196}";
        }
        return identifier.substr(0, identifier.size() - Below(3) * (identifier.size() > 4));
    }

    std::string Name() {
        static const char* const kNames[] = {"Cap One",  "cap one", "CAP TWO",
                                             "Cap Two ", "",        "three"};
        return kNames[Below(std::size(kNames))];
    }

  private:
    std::string SectionName() {
        static const char* const kParts[] = {"USB", "\\", "VID_12", "&PID_3", "&MI_0",
                                             "pci", "#",  "#{",     "x",      "\\\\?\\"};
        std::string name;
        for (std::size_t part = 0, parts = 1 + Below(4); part < parts; ++part) {
            name += kParts[Below(std::size(kParts))];
        }
        return FlipCase(std::string(kelo::TrimAsciiBlanks(name)));
    }

    std::string Value() {
        if (Below(3) == 0) return Name();
        std::string value;
        const std::size_t length = Below(4) == 0 ? 200 + Below(101) : Below(20);
        using namespace std::string_view_literals;
        // A NUL now and then: its line is not taken.
        const std::string_view bytes =
            Below(8) == 0 ? "abcXYZ019 =;[]#\t_>\x80\xFF\0"sv : "abcXYZ019 =;[]#\t_>\x80\xFF"sv;
        for (std::size_t i = 0; i < length; ++i) value += bytes[Below(bytes.size())];
        return value;
    }

    std::string FlipCase(std::string text) {
        for (char& c : text) {
            if (Below(3) == 0)
                c = c == kelo::LowerAscii(c) ? kelo::UpperAscii(c) : kelo::LowerAscii(c);
        }
        return text;
    }
};

}  // namespace naive

#endif  // KELO_TESTS_NAIVE_DEVICES_H
