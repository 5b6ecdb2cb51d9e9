// SPDX-License-Identifier: MIT
#include "device_table/device_index.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "device_table/folded_text.h"
#include "device_table/name_table.h"
#include "device_table/table_bytes.h"
#include "text/ascii.h"

namespace kelo::device_table {
namespace {

constexpr std::string_view kInterfacePathPrefix = "\\\\?\\";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kFriendlyName = "FriendlyName";

// The part of an identifier that section names are compared with, and its fold:
// \\?\usb#vid_1234&pid_5678#6&1a2b#{interface-class} compares as usb\vid_1234&pid_5678\6&1a2b.
FoldedText ComparedPart(std::string_view pnpid) {
    if (pnpid.substr(0, kInterfacePathPrefix.size()) != kInterfacePathPrefix) {
        return FoldedText(pnpid, Fold::Case);
    }
    pnpid.remove_prefix(kInterfacePathPrefix.size());
    if (const std::size_t tail = pnpid.rfind("#{"); tail != std::string_view::npos) {
        pnpid = pnpid.substr(0, tail);
    }
    return FoldedText(pnpid, Fold::Interface);
}

// `pnpid`'s compared part, folded, into `folded`.
void FoldPnpid(std::string_view pnpid, std::string& folded) {
    const FoldedText part = ComparedPart(pnpid);
    folded.resize(part.size());
    for (std::size_t word = 0; word * FoldedText::kWord < part.size(); ++word) {
        const std::uint64_t bytes = part.Word(word);
        const std::size_t at = word * FoldedText::kWord;
        std::memcpy(folded.data() + at, &bytes, std::min(FoldedText::kWord, part.size() - at));
    }
}

// A device's block, in 32-bit words: the header, then its entries in ascending order of
// key number: the key number, where the value stands in the text, and how long it is.
// The section name is compared where it stands in the text, in its fold.
enum BlockField : std::uint32_t {
    kSectionAt,
    kSectionLength,
    kComparedAt,  // the section name's compared part (ComparedPart)
    kComparedLength,
    kComparedFold,
    kEntryCount,
    kHeader
};
enum EntryField : std::uint32_t { kKey, kValueAt, kValueLength, kEntry };

// A prefix of an identifier, its hash, and the first block stored under its tag.
struct HashedPrefix {
    std::size_t length;
    std::uint64_t hash;
    std::uint32_t block;
};

}  // namespace

struct IndexedTable {
    std::string owned;      // the text, unless it is borrowed
    std::string_view text;  // owned, or the borrowed bytes
    std::vector<std::uint32_t> blocks;
    std::size_t devices = 0;
    NameTable sections;                       // compared section name -> block
    NameTable friendlyNames;                  // FriendlyName, lower-cased -> block
    std::vector<std::uint32_t> firstOfNames;  // the blocks friendlyNames holds, in order
    NameTable keys;                           // key -> key number
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keyNames;  // where each stands
    std::vector<std::uint32_t> sectionLengths;  // of the compared names: distinct, ascending
    std::optional<std::uint32_t> friendlyNameKey;

    std::string_view At(std::uint32_t at, std::uint32_t length) const {
        return text.substr(at, length);
    }

    // The block's section name in the form identifiers are compared in.
    FoldedText Name(std::uint32_t block) const {
        return FoldedText(At(blocks[block + kComparedAt], blocks[block + kComparedLength]),
                          static_cast<Fold>(blocks[block + kComparedFold]));
    }

    std::uint32_t FirstEntry(std::uint32_t block) const { return block + kHeader; }

    std::uint32_t NextBlock(std::uint32_t block) const {
        return FirstEntry(block) + kEntry * blocks[block + kEntryCount];
    }

    // Asks the caches for the block's first lines, the ones a lookup reads.
    void Prefetch(std::uint32_t block) const {
        constexpr std::size_t kLine = 64;
        constexpr std::size_t kLines = 6;
        const char* first = reinterpret_cast<const char*>(blocks.data() + block);
        const char* end = reinterpret_cast<const char*>(blocks.data() + blocks.size());
        for (std::size_t line = 0; line < kLines && first + line * kLine < end; ++line) {
            __builtin_prefetch(first + line * kLine);
        }
    }

    // The longest prefix of `compared`, at most `longest` bytes, whose hash's tag is that
    // of some section name's hash: most often the name's own hash.
    std::optional<HashedPrefix> LongestHashedPrefix(const FoldedText& compared,
                                                    std::size_t longest) const {
        std::optional<HashedPrefix> found;
        PrefixHash hash;
        std::size_t absorbed = 0;               // whole words in `hash`
        std::uint64_t word = compared.Word(0);  // the one after them
        for (const std::uint32_t length : sectionLengths) {
            if (length > longest) break;
            const std::size_t whole = length == 0 ? 0 : (length - 1) / FoldedText::kWord;
            while (absorbed < whole) {
                hash.Absorb(word);
                word = compared.Word(++absorbed);
            }
            const std::size_t head = length - whole * FoldedText::kWord;
            const std::uint64_t prefixHash =
                hash.Finish(head == 0 ? 0 : WordHead(word, head), length);
            if (const auto block = sections.FindTag(prefixHash))
                found = HashedPrefix{length, prefixHash, *block};
        }
        return found;
    }

    std::optional<std::uint32_t> KeyNumber(std::string_view key) const {
        const FoldedText folded(key, Fold::None);
        return keys.Find(HashOf(folded), [&](std::uint32_t number) {
            return At(keyNames[number].first, keyNames[number].second) == key;
        });
    }

    std::optional<std::string_view> ValueOf(std::uint32_t block, std::uint32_t number) const {
        const std::uint32_t count = blocks[block + kEntryCount];
        const std::uint32_t* entries = blocks.data() + FirstEntry(block);
        // Devices that hold the same keys hold them at the same places: look there first.
        std::uint32_t at = number;
        if (at >= count || entries[kEntry * at + kKey] != number) {
            std::uint32_t low = 0, high = count;
            while (low < high) {
                const std::uint32_t middle = low + (high - low) / 2;
                if (entries[kEntry * middle + kKey] < number) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            if (low == count || entries[kEntry * low + kKey] != number) return std::nullopt;
            at = low;
        }
        const std::uint32_t* entry = entries + kEntry * at;
        return At(entry[kValueAt], entry[kValueLength]);
    }
};

namespace {

// Reads the text line by line, once, and writes each device's block as its section
// ends. A later section whose name folds to an earlier one's is passed over, entries
// and all; within a section the first entry of a key wins.
class Builder {
  public:
    explicit Builder(IndexedTable& table) : table_(table) {}

    void Build() {
        const std::string_view text = table_.text;
        // Enough for most tables' blocks; what is not used is never touched.
        table_.blocks.reserve(text.size() / 4);
        mayHoldNul_ = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
        std::size_t at =
            text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
        while (at < text.size()) {
            const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
            const std::size_t end =
                newline == nullptr
                    ? text.size()
                    : static_cast<std::size_t>(static_cast<const char*>(newline) - text.data());
            // Trimming drops a '\r' before the '\n' with the other blanks.
            Take(kelo::TrimAsciiBlanks(text.substr(at, end - at)));
            at = end + 1;
        }
        FinishSection();
        IndexFriendlyNames();
        std::vector<std::uint32_t>& lengths = table_.sectionLengths;
        std::sort(lengths.begin(), lengths.end());
        lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    }

  private:
    struct Pending {
        std::uint32_t key;
        std::uint32_t at;
        std::uint32_t length;
    };

    void Take(std::string_view line) {
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (mayHoldNul_ && std::memchr(line.data(), '\0', line.size()) != nullptr) {
            return;  // a line that holds a NUL is not taken
        }
        if (line.front() == '[') {
            if (line.back() != ']') return;
            const std::string_view name = kelo::TrimAsciiBlanks(line.substr(1, line.size() - 2));
            if (!name.empty()) StartSection(name);
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view key = kelo::TrimAsciiBlanks(line.substr(0, equals));
        if (key.empty() || !inSection_ || !keeping_) return;
        const std::string_view value = kelo::TrimAsciiBlanks(line.substr(equals + 1));
        pending_.push_back(Pending{KeyNumber(key), Offset(value), Length(value)});
    }

    void StartSection(std::string_view name) {
        FinishSection();
        inSection_ = true;
        const FoldedText compared = ComparedPart(name);
        const std::uint64_t hash = HashOf(compared);
        const auto seen = table_.sections.Find(
            hash, [&](std::uint32_t block) { return SameText(table_.Name(block), compared); });
        keeping_ = !seen.has_value();
        if (!keeping_) return;
        std::vector<std::uint32_t>& blocks = table_.blocks;
        block_ = static_cast<std::uint32_t>(blocks.size());
        blocks.insert(blocks.end(),
                      {Offset(name), Length(name), Offset(compared.Text()), Length(compared.Text()),
                       static_cast<std::uint32_t>(compared.Folding()), 0});
        table_.sections.Insert(hash, block_);
        table_.sectionLengths.push_back(Length(compared.Text()));
        ++table_.devices;
    }

    void FinishSection() {
        if (!keeping_) return;
        keeping_ = false;
        // Values stand in the text in the order of their lines: by key, then by place,
        // and the first of each key stays.
        std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.key != b.key ? a.key < b.key : a.at < b.at;
        });
        const auto last =
            std::unique(pending_.begin(), pending_.end(),
                        [](const Pending& a, const Pending& b) { return a.key == b.key; });
        pending_.erase(last, pending_.end());
        std::vector<std::uint32_t>& blocks = table_.blocks;
        blocks[block_ + kEntryCount] = static_cast<std::uint32_t>(pending_.size());
        for (const Pending& entry : pending_) {
            blocks.push_back(entry.key);
            blocks.push_back(entry.at);
            blocks.push_back(entry.length);
        }
        pending_.clear();
    }

    // Sections tend to list the same keys in the same order: the key at this place in
    // the last section is tried before the key table.
    std::uint32_t KeyNumber(std::string_view key) {
        const std::size_t place = pending_.size();
        if (place < lastKeys_.size()) {
            const auto [at, length] = table_.keyNames[lastKeys_[place]];
            if (table_.At(at, length) == key) return NoteKey(place, lastKeys_[place]);
        }
        return NoteKey(place, AddKey(key));
    }

    std::uint32_t NoteKey(std::size_t place, std::uint32_t number) {
        if (place >= lastKeys_.size()) lastKeys_.resize(place + 1);
        lastKeys_[place] = number;
        return number;
    }

    std::uint32_t AddKey(std::string_view key) {
        const std::uint64_t hash = HashOf(FoldedText(key, Fold::None));
        const auto known = table_.keys.Find(hash, [&](std::uint32_t number) {
            const auto [at, length] = table_.keyNames[number];
            return table_.At(at, length) == key;
        });
        if (known) return *known;
        const auto number = static_cast<std::uint32_t>(table_.keyNames.size());
        table_.keyNames.emplace_back(Offset(key), Length(key));
        table_.keys.Insert(hash, number);
        return number;
    }

    // The first device of each friendly name answers to it.
    void IndexFriendlyNames() {
        table_.friendlyNameKey = table_.KeyNumber(kFriendlyName);
        const std::optional<std::uint32_t> friendlyName = table_.friendlyNameKey;
        if (!friendlyName) return;
        for (std::uint32_t block = 0; block < table_.blocks.size();
             block = table_.NextBlock(block)) {
            const std::optional<std::string_view> name = table_.ValueOf(block, *friendlyName);
            if (!name) continue;
            const FoldedText folded(*name, Fold::Case);
            const std::uint64_t hash = HashOf(folded);
            const auto seen = table_.friendlyNames.Find(hash, [&](std::uint32_t other) {
                return SameText(folded,
                                FoldedText(*table_.ValueOf(other, *friendlyName), Fold::Case));
            });
            if (seen) continue;
            table_.friendlyNames.Insert(hash, block);
            table_.firstOfNames.push_back(block);
        }
    }

    std::uint32_t Offset(std::string_view part) const {
        return static_cast<std::uint32_t>(part.data() - table_.text.data());
    }
    static std::uint32_t Length(std::string_view part) {
        return static_cast<std::uint32_t>(part.size());
    }

    IndexedTable& table_;
    bool mayHoldNul_ = true;  // some line of the text holds a NUL
    bool inSection_ = false;  // an entry has a section to belong to
    bool keeping_ = false;    // that section is its device's first
    std::uint32_t block_ = 0;
    std::vector<Pending> pending_;         // the current section's entries
    std::vector<std::uint32_t> lastKeys_;  // the key numbers of the entries so far, by place
};

}  // namespace

std::string_view Device::Section() const {
    return table_->At(table_->blocks[block_ + kSectionAt], table_->blocks[block_ + kSectionLength]);
}

std::optional<std::string_view> Device::Value(std::string_view key) const {
    const std::optional<std::uint32_t> number = table_->KeyNumber(key);
    if (!number) return std::nullopt;
    return table_->ValueOf(block_, *number);
}

DeviceIndex::DeviceIndex() = default;

DeviceIndex::DeviceIndex(std::string text) {
    if (text.size() > kTableSizeLimit) return;
    auto table = std::make_unique<IndexedTable>();
    table->owned = std::move(text);
    table->text = table->owned;
    table_ = Built(std::move(table));
}

DeviceIndex DeviceIndex::OfBorrowedText(std::string_view text) {
    DeviceIndex index;
    if (text.size() > kTableSizeLimit) return index;
    auto table = std::make_unique<IndexedTable>();
    table->text = text;
    index.table_ = Built(std::move(table));
    return index;
}

std::unique_ptr<const IndexedTable> DeviceIndex::Built(std::unique_ptr<IndexedTable> table) {
    Builder(*table).Build();
    return table;
}

DeviceIndex::DeviceIndex(DeviceIndex&&) noexcept = default;
DeviceIndex& DeviceIndex::operator=(DeviceIndex&&) noexcept = default;
DeviceIndex::~DeviceIndex() = default;

std::optional<Device> DeviceIndex::FindByPnpid(std::string_view pnpid) const {
    if (!table_) return std::nullopt;
    const IndexedTable& table = *table_;
    const FoldedText compared = ComparedPart(pnpid);
    // The longest prefix whose hash some section name has is compared with those names
    // alone. Only when none is the prefix (their hashes were alike by chance) are the
    // shorter ones looked at: one pass over the identifier's prefixes, not one
    // comparison for each section that is a prefix of another.
    std::size_t longest = compared.size();
    while (const std::optional<HashedPrefix> prefix =
               table.LongestHashedPrefix(compared, longest)) {
        const auto isPrefix = [&](std::uint32_t candidate) {
            const FoldedText name = table.Name(candidate);
            if (name.size() != prefix->length) return false;
            table.Prefetch(candidate);
            return SamePrefix(compared, name, prefix->length);
        };
        // The first block of the tag is almost always the one; else any other of it.
        if (isPrefix(prefix->block)) return Device(table, prefix->block);
        if (const auto block = table.sections.Find(prefix->hash, isPrefix))
            return Device(table, *block);
        if (prefix->length == 0) break;
        longest = prefix->length - 1;
    }
    return std::nullopt;
}

std::optional<Device> DeviceIndex::FindByName(std::string_view name) const {
    if (!table_) return std::nullopt;
    const IndexedTable& table = *table_;
    const std::optional<std::uint32_t> friendlyName = table.friendlyNameKey;
    if (!friendlyName) return std::nullopt;
    const FoldedText folded(name, Fold::Case);
    const auto block = table.friendlyNames.Find(HashOf(folded), [&](std::uint32_t candidate) {
        return SameText(folded, FoldedText(*table.ValueOf(candidate, *friendlyName), Fold::Case));
    });
    if (!block) return std::nullopt;
    return Device(table, *block);
}

std::size_t DeviceIndex::size() const { return table_ ? table_->devices : 0; }

std::vector<Device> DeviceIndex::Devices() const {
    std::vector<Device> devices;
    if (!table_) return devices;
    devices.reserve(table_->devices);
    for (std::uint32_t block = 0; block < table_->blocks.size(); block = table_->NextBlock(block))
        devices.push_back(Device(*table_, block));
    return devices;
}

std::vector<Device> DeviceIndex::FirstOfEachName() const {
    std::vector<Device> devices;
    if (!table_) return devices;
    devices.reserve(table_->firstOfNames.size());
    for (const std::uint32_t block : table_->firstOfNames)
        devices.push_back(Device(*table_, block));
    return devices;
}

std::string_view DeviceIndex::Text() const { return table_ ? table_->text : ""; }

bool LoadDeviceIndex(const std::string& path, DeviceIndex& index, std::string& error) {
    std::string bytes;
    if (!ReadTableBytes(path, bytes, error)) return false;
    if (error = TableEncodingProblem(bytes); !error.empty()) return false;
    index = DeviceIndex(std::move(bytes));
    return true;
}

std::string NormalisePnpid(std::string_view pnpid) {
    std::string folded;
    FoldPnpid(pnpid, folded);
    return folded;
}

void NormalisePnpid(std::string_view pnpid, std::string& folded) { FoldPnpid(pnpid, folded); }

}  // namespace kelo::device_table
