// SPDX-License-Identifier: MIT
#include "generated_tables.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kelo::generated_tables {
namespace {

// splitmix64: small, fast and the same everywhere, unlike the standard distributions.
class Random {
  public:
    // The whole generator is this one word of state, so equal seeds replay the same sequence of
    // draws. Any seed works, 0 included, because Next adds its constant before mixing.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // The state steps by an odd constant and wraps modulo 2^64, so it passes through every 64-bit
    // value before repeating. The shifts and multiplications then scramble a copy; the state
    // itself stays a plain counter.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1. The bound must not be 0, since it is the divisor.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    // True about once in `odds` calls. Each call uses up a draw, so adding or removing one
    // anywhere shifts everything generated after it.
    bool OneIn(std::size_t odds) { return Below(odds) == 0; }
    template <std::size_t N>
    const char* Pick(const std::array<const char*, N>& words) {
        return words[Below(N)];
    }

  private:
    std::uint64_t state_;
};

// Maker names from invented syllables; product words in the style of ID lists.
constexpr std::array<const char*, 24> kSyllables = {
    "ka", "lo",  "vex", "tri", "zan", "mo",  "rel", "qui",   "dor", "sa", "nyx", "pel",
    "ur", "bri", "tho", "ven", "ix",  "cal", "mé",  "ström", "ño",  "ça", "lü",  "ø"};
constexpr std::array<const char*, 20> kProducts = {"HD Video Capture",
                                                   "USB 3.0 Capture Device",
                                                   "PCIe Quad-Channel SDI Capture",
                                                   "4K60 Pro HDMI/SDI Grabber",
                                                   "Live Streaming Cam",
                                                   "Dual-Link Capture Card",
                                                   "Caméra Vidéo HD",
                                                   "Bildaufnahme-Überträger",
                                                   "Видеозахват USB",
                                                   "キャプチャーボード",
                                                   "Señal de Vídeo 1080p",
                                                   "Webcam C-920e",
                                                   "Analog TV Tuner (PAL/NTSC)",
                                                   "HDMI to USB-C Adapter",
                                                   "Ω-Link Frame Grabber",
                                                   "Audio/Video Bridge",
                                                   "Capture Express x4",
                                                   "Streaming Deck Mk.II",
                                                   "Conférence Caméra 360°",
                                                   "SDI 12G «Broadcast» Input"};
constexpr std::array<const char*, 10> kSuffixes = {
    "", "", "", " (Rev. B)", " [Dual]", " #2", " — Pro+", ", Model 7x", " (Interface 0)", " v2.1"};
// A value listed twice is picked twice as often: "UVC" fills two of the six places, so about a
// third of the sections get it.
constexpr std::array<const char*, 6> kDeviceTypes = {"UVC",   "General Capture", "UVC",
                                                     "QT430", "AVerMediaLike",   "SD Capture"};
// Each value is a list of entries separated by ';': a format word, then fields of the form
// _WIDTHxHEIGHT>NUMBER.
constexpr std::array<const char*, 5> kLatencies = {
    "H264_1280x720>60_1920x1080>80;MJPG_1920x1080>33", "YUY2_640x480>20_1920x1080>40",
    "H264_3840x2160>120;YUY2_1280x720>25_1920x1080>45;MJPG_1280x720>30", "MJPG_640x480>10",
    "H264_1920x1080>70_3840x2160>140;UYUV_1920x1080>50"};

// Joins two to four syllables, repeats allowed, and gives about a quarter of the names a company
// ending.
std::string Maker(Random& random) {
    std::string maker;
    const std::size_t syllables = 2 + random.Below(3);
    for (std::size_t at = 0; at < syllables; ++at) maker += random.Pick(kSyllables);
    // Only an ASCII first letter is raised: "mé" becomes "Mé", while "ño" starts with a UTF-8 lead
    // byte outside 'a' to 'z' and stays as it is.
    if (maker[0] >= 'a' && maker[0] <= 'z') maker[0] = static_cast<char>(maker[0] - 'a' + 'A');
    if (random.OneIn(4)) maker += random.OneIn(2) ? " Technologies, Inc." : " Co., Ltd.";
    return maker;
}

std::string SectionName(Random& random) {
    char name[96];
    const auto vendor = static_cast<unsigned>(random.Below(0x10000));
    const auto product = static_cast<unsigned>(random.Below(0x10000));
    // Six in ten names are USB, the rest PCI. Both IDs are drawn before this choice and stay below
    // 0x10000, so they fill exactly four hex digits.
    if (random.Below(10) < 6) {
        std::snprintf(name, sizeof name, "USB\\VID_%04X&PID_%04X", vendor, product);
        std::string section = name;
        if (random.OneIn(3)) {
            std::snprintf(name, sizeof name, "&MI_%02X", static_cast<unsigned>(random.Below(4)));
            section += name;
        }
        return section;
    }
    std::snprintf(name, sizeof name, "PCI\\VEN_%04X&DEV_%04X", vendor, product);
    std::string section = name;
    if (random.OneIn(2)) {
        std::snprintf(name, sizeof name, "&SUBSYS_%08X&REV_%02X",
                      static_cast<unsigned>(random.Next()),
                      static_cast<unsigned>(random.Below(16)));
        section += name;
    }
    return section;
}

// Changes only the bytes 'A' to 'Z', whatever the locale, so the bytes of multi-byte UTF-8
// characters pass through unchanged.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// MessedUpLayout cuts lines apart by this exact layout, one blank on each side of '='; change the
// two together.
void Entry(std::string& table, const char* key, std::string_view value) {
    table += key;
    table += " = ";
    table += value;
    table += '\n';
}

}  // namespace

// The section count is also the seed, so a larger table is not a smaller one with sections added.
// For 0 sections the result is the heading comment alone, never an empty string.
std::string RealSizeTable(std::size_t sections) {
    Random random(sections);
    std::string table = "; Capture devices, generated: every maker and product is invented\n";
    table.reserve(sections * 260);
    std::vector<std::string> names;       // sections so far, for the duplicates
    std::vector<std::string> friendlies;  // FriendlyNames so far
    for (std::size_t at = 0; at < sections; ++at) {
        std::string section;
        // From the second section on, about one in fifty reuses an earlier name, half of those in
        // lower case. The reused section still draws its own entries, so its values can differ
        // from the first one's. Only new names join the list.
        if (!names.empty() && random.OneIn(50)) {
            section = names[random.Below(names.size())];
            if (random.OneIn(2)) section = LowerAscii(section);
        } else {
            section = SectionName(random);
            names.push_back(section);
        }
        std::string friendly;
        if (!friendlies.empty() && random.OneIn(20)) {
            friendly = friendlies[random.Below(friendlies.size())];
        } else {
            friendly = Maker(random) + " " + random.Pick(kProducts) + random.Pick(kSuffixes);
            friendlies.push_back(friendly);
        }
        table += '\n';
        if (random.OneIn(4)) table += "; " + friendly + ", as the maker ships it\n";
        table += "[" + section + "]\n";
        Entry(table, "FriendlyName", friendly);
        Entry(table, "DeviceType", random.Pick(kDeviceTypes));
        // Keeps at most the first 40 bytes of the friendly name; a shorter one is copied whole.
        if (random.OneIn(2)) Entry(table, "DeviceName", friendly.substr(0, 40));
        if (random.OneIn(3)) Entry(table, "StreamEngineName", Maker(random) + " Stream Engine");
        if (random.OneIn(3)) Entry(table, "Latency", random.Pick(kLatencies));
        if (random.OneIn(3)) Entry(table, "CaptureFilterName", friendly + " Capture");
        if (random.OneIn(2)) Entry(table, "SupportVideoFormat", random.OneIn(2) ? "0x1F" : "0x3");
        if (random.OneIn(4)) Entry(table, "IsWebCam", random.OneIn(2) ? "TRUE" : "FALSE");
        if (random.OneIn(5)) Entry(table, "DevicePtsCorrection", std::to_string(random.Below(80)));
    }
    return table;
}

// Takes the table line by line from the front of the view and rewrites only the spacing. The
// table's length is the seed. Lines are expected in the form RealSizeTable writes.
std::string MessedUpLayout(std::string_view table) {
    Random random(table.size());
    std::string messed;
    messed.reserve(table.size() + table.size() / 4);
    while (!table.empty()) {
        // Without a final '\n', `end` is npos: the line is then the whole rest and the view is
        // emptied, which ends the loop.
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (line.empty()) {
            // About a third of the blank lines vanish, a third are doubled and a third become a
            // blank and a tab.
            if (!random.OneIn(3)) messed += random.OneIn(2) ? "\n\n" : " \t\n";
            continue;
        }
        if (random.OneIn(3)) messed += random.OneIn(2) ? "  " : "\t";
        // For "DeviceType = UVC" this is 11: the key is the 10 characters before the blank, and
        // the value starts at 13. Only the first '=' splits the line.
        const std::size_t equals = line.find('=');
        if (line.front() == '[') {
            messed += "[ ";
            // Drops the first and last characters, so the ']' must end the line.
            messed += line.substr(1, line.size() - 2);
            messed += " ]";
        } else if (line.front() != ';' && equals != std::string_view::npos && equals > 0) {
            messed += line.substr(0, equals - 1);  // the key without the blank before '='
            messed += random.OneIn(2) ? "=" : "\t=  ";
            messed += line.substr(equals + 2);
        } else {
            messed += line;
        }
        // These blanks come before the line end, so they trail the value, name or comment.
        if (random.OneIn(4)) messed += "  ";
        messed += random.OneIn(3) ? "\r\n" : "\n";
    }
    return messed;
}

// Uses no random draws: every field follows from its index. With 0 fields the Latency value is
// empty.
std::string LongLatencyTable(std::size_t fields) {
    constexpr std::array<const char*, 4> kFormats = {"H264", "MJPG", "YUY2", "UYUV"};
    std::string value;
    value.reserve(fields * 16);
    for (std::size_t field = 0; field < fields; ++field) {
        // A new entry every 25 fields, of the next format.
        if (field % 25 == 0) {
            // The separator goes between entries, so none leads the value. Field 25 starts the
            // second entry, ";MJPG_1480x720>125", and field 100 comes round to H264 again.
            if (field != 0) value += ';';
            value += kFormats[(field / 25) % kFormats.size()];
        }
        char size[48];
        // The width grows by 8 for 500 fields, then starts over with the height 4 larger: field
        // 499 is 5272x720, field 500 is 1280x724. No resolution repeats within the first 250,000
        // fields.
        std::snprintf(size, sizeof size, "_%zux%zu>%zu", 1280 + 8 * (field % 500),
                      720 + 4 * (field / 500 % 500), 100 + field % 97);
        value += size;
    }
    return "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Wide Latency Card\nDeviceType = UVC\n"
           "Latency = " +
           value + "\n";
}

std::string NestedSectionName(std::size_t length) {
    return "USB\\VID_F1A0&PID_0101" + std::string(length, 'A');
}

// Lengths start at 1, so the bare name without an added letter gets no section. For 0 the result
// is empty.
std::string NestedPrefixTable(std::size_t lengths) {
    std::string text;
    for (std::size_t length = 1; length <= lengths; ++length)
        text += "[" + NestedSectionName(length) + "]\nDeviceType = UVC\n";
    return text;
}

// `size` counts sections, fields or lengths, depending on the shape, and not bytes. "nested" with
// size 0 also gives an empty string, which a caller cannot tell from an unknown name.
std::string TableOfShape(std::string_view shape, std::size_t size) {
    if (shape == "real") return RealSizeTable(size);
    if (shape == "messed") return MessedUpLayout(RealSizeTable(size));
    if (shape == "latency") return LongLatencyTable(size);
    if (shape == "nested") return NestedPrefixTable(size);
    return {};
}

}  // namespace kelo::generated_tables
