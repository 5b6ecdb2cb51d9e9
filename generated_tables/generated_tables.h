// SPDX-License-Identifier: MIT
// Device tables made up for measuring the tool at size: real-size tables whose names
// read like a public list of USB and PCI IDs (long, UTF-8, punctuation, duplicates)
// but name no real product, and the extreme shapes the tool must stay in proportion
// on. The same arguments give the same bytes on every platform.
#ifndef KELO_GENERATED_TABLES_H
#define KELO_GENERATED_TABLES_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kelo::generated_tables {

// `sections` sections of about 250 bytes: USB and PCI identifiers of several lengths,
// a few written twice or in another case, with a comment above some; each a
// FriendlyName (some the same as another section's) and a few of the keys the library
// reads, some with a Latency value.
std::string RealSizeTable(std::size_t sections);

// The same table as `table`, laid out badly: blanks around names, keys and values,
// CRLF line ends on some lines, blank lines doubled or dropped, tabs.
std::string MessedUpLayout(std::string_view table);

// One section whose Latency value has `fields` resolution fields across its entries.
std::string LongLatencyTable(std::size_t fields);

// The name of the section `length` letters longer than [USB\VID_F1A0&PID_0101].
std::string NestedSectionName(std::size_t length);

// Sections nested as prefixes of one another, [USB\VID_F1A0&PID_0101A], [...AA] and so
// on, one for each length up to `lengths`: about lengths²/2 bytes.
std::string NestedPrefixTable(std::size_t lengths);

// A table made by name: "real" (RealSizeTable), "messed" (its MessedUpLayout),
// "latency" (LongLatencyTable) or "nested" (NestedPrefixTable) of `size`; empty for an
// unknown name.
std::string TableOfShape(std::string_view shape, std::size_t size);

}  // namespace kelo::generated_tables

#endif  // KELO_GENERATED_TABLES_H
