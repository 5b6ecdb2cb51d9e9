// SPDX-License-Identifier: MIT
// Standard input and output as bytes, for the commands whose output is a table or a
// protocol's bytes.
#ifndef KELO_QUERY_SHARED_BINARY_STREAMS_H
#define KELO_QUERY_SHARED_BINARY_STREAMS_H

namespace kelo::query {

// Makes standard input and output binary where the system would translate line ends
// (Windows' C runtime writes each LF as CR LF in text mode), so that what is written is
// written byte for byte. Called before anything is written to them; the human-readable
// reports leave them as they are (binary_streams_*.cpp).
void UseBinaryStandardStreams();

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_BINARY_STREAMS_H
