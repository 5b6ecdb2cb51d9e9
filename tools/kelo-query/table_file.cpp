/*
 * Turns a device table, from a path or from standard input, into a parsed table, an index or both,
 * and puts any failure into one sentence for the user. The path loaders hand their reading step to
 * LoadTable as a lambda, which fills in a bare reason that LoadTable wraps with the quoted path.
 * Standard input has no path, so its loader reads, checks and words its errors by itself. Wherever
 * bytes are parsed here, the encoding check comes first.
 */
#include "table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "device_table/table_bytes.h"
#include "finding.h"

namespace kelo_query {
namespace {

// Runs `read(reason)` on the table at `path`, and words its failure for the tool.
template <typename Read>
bool LoadTable(const std::string& path, std::string& error, Read read) {
    std::string reason;
    std::error_code code;
    // A directory opens as an empty file on some systems; it is no table.
    if (std::filesystem::is_directory(path, code)) {
        reason = "it is a directory";
    } else if (!read(reason)) {
        if (reason.empty()) reason = "it cannot be read";
    } else {
        return true;
    }
    error = "cannot read device table " + Quoted(path) + ": " + reason;
    return false;
}

}  // namespace

bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table,
                     std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        return device_table::ReadDeviceTableFile(path, table, reason);
    });
}

bool LoadDeviceIndex(const std::string& path, device_table::DeviceIndex& index,
                     std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        return device_table::LoadDeviceIndex(path, index, reason);
    });
}

bool LoadDeviceTable(const std::string& path, std::string& bytes, device_table::DeviceTable& table,
                     device_table::DeviceIndex& index, std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        if (!device_table::ReadTableBytes(path, bytes, reason)) return false;
        // An empty problem text means the encoding is acceptable. Table and index are assigned
        // only after this point, so a failure up to here leaves both as they were, though `bytes`
        // may have changed.
        if (reason = device_table::TableEncodingProblem(bytes); !reason.empty()) return false;
        table = device_table::ParseDeviceTable(bytes);
        index = device_table::DeviceIndex(bytes);
        return true;
    });
}

bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table,
                     device_table::DeviceIndex& index, std::string& error) {
    std::string bytes;
    return LoadDeviceTable(path, bytes, table, index, error);
}

bool LoadStandardInputTable(device_table::DeviceTable& table, std::string& error) {
#if defined(_WIN32)
    // The table's bytes as they are: no CR LF folding, and no end at a Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const std::string failure = "cannot read device table from standard input: ";
    std::string bytes;
    char buffer[65536];
    while (true) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, got);
        // Tested after each chunk, so endless input stops at most one buffer past the limit; input
        // of exactly the limit is accepted.
        if (bytes.size() > device_table::kTableSizeLimit) {
            error = failure + "it is larger than any device table";
            return false;
        }
        if (got < sizeof buffer) break;
    }
    // A short read means either end of input or an error, and only ferror tells them apart.
    if (std::ferror(stdin)) {
        error = failure + std::strerror(errno);
        return false;
    }
    if (const std::string problem = device_table::TableEncodingProblem(bytes); !problem.empty()) {
        error = failure + problem;
        return false;
    }
    table = device_table::ParseDeviceTable(bytes);
    return true;
}

}  // namespace kelo_query
