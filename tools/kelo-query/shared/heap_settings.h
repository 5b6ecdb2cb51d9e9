// SPDX-License-Identifier: MIT
// How the tool has the C library's heap treat large blocks. Its commands make and free
// blocks of a table's size (tens of megabytes) phase by phase: the bytes read, their
// layout, an index, a record of answers. glibc maps such blocks of their own, but raises
// the size it maps from to that of each mapped block freed; after the first, blocks of
// a table's size come from the heap, and what was freed stays resident, so that a
// command's peak grew with what it had ever held rather than what it held at once.
#ifndef KELO_QUERY_HEAP_SETTINGS_H
#define KELO_QUERY_HEAP_SETTINGS_H

namespace kelo::query {

// From now on, every block of 4 MiB or more is mapped on its own and given back to the
// system when freed. Nothing to do where the heap does so already (Windows).
void MapLargeBlocksOnTheirOwn();

}  // namespace kelo::query

#endif  // KELO_QUERY_HEAP_SETTINGS_H
