// SPDX-License-Identifier: MIT
// A device table's bytes, read whole from a regular file, and the test that they are
// a table's text at all. The stand-in store and kelo-query read a table only through
// here, so neither ever answers from part of a file or waits on one.
#ifndef KELO_DEVICE_TABLE_TABLE_BYTES_H
#define KELO_DEVICE_TABLE_TABLE_BYTES_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kelo::device_table {

// No device table comes near this size; a larger file is refused before it is read.
inline constexpr std::size_t kTableSizeLimit = std::size_t{64} << 20;

// Reads a whole regular file into `bytes` with read(), never blocking: a FIFO, a device,
// a directory or anything not a regular file is refused; every read is checked; a file
// over the size limit is refused at once. On failure returns false, `bytes` empty, and
// `error` a short reason ("it is not a regular file", "Input/output error", ...).
bool ReadTableBytes(const std::string& path, std::string& bytes, std::string& error);

// Reads standard input to its end into `bytes` (a pipe or a terminal too), checking every
// read; more than the size limit is refused. On failure as ReadTableBytes.
bool ReadStandardInputBytes(std::string& bytes, std::string& error);

// A reason when the bytes are not a table in UTF-8/ASCII with LF or CRLF line ends
// (UTF-16 with or without BOM, CR-only line ends), else empty.
std::string TableEncodingProblem(std::string_view bytes);

}  // namespace kelo::device_table

#endif  // KELO_DEVICE_TABLE_TABLE_BYTES_H
