// SPDX-License-Identifier: MIT
#include "fmt/fmt_command.h"

#include <algorithm>
#include <string_view>

#include "fmt/file_replacement.h"
#include "shared/layout_proof.h"
#include "shared/shown_text.h"
#include "shared/tool_name.h"

namespace kelo::query {
namespace {

enum class Outcome { Done, NotCanonical, Failed };

Outcome FormatOne(const StandInStore& store, const std::string& path, const FmtOptions& options,
                  std::ostream& out, std::ostream& err) {
    std::string error;
    // Held from before it is read, so that only the file read is written.
    FileReplacement replacement;
    if (options.inPlace && !replacement.Open(path, error)) {
        err << kToolPrefix << error << "\n";
        return Outcome::Failed;
    }
    TableBytes table;
    if (!LoadTableBytes(path, table, error)) {
        err << kToolPrefix << error << "\n";
        return Outcome::Failed;
    }
    const std::optional<TableBytes> formatted = ProvenLayout(store, table, err, err);
    if (!formatted) return Outcome::Failed;
    const std::string_view laidOut = formatted->bytes;
    if (options.check) {
        if (laidOut == table.bytes) return Outcome::Done;
        out << Printable(table.name) << ": not in the canonical layout\n";
        return Outcome::NotCanonical;
    }
    if (!options.inPlace) {
        out << laidOut;
        return Outcome::Done;
    }
    if (laidOut == table.bytes) return Outcome::Done;
    if (!replacement.Replace(table.bytes, laidOut, error)) {
        err << kToolPrefix << error << "\n";
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace

int RunFmt(const FmtOptions& options, std::ostream& out, std::ostream& err) {
    const auto standardInput = std::count(options.files.begin(), options.files.end(), "-");
    if (standardInput > 1 || (standardInput > 0 && options.inPlace)) {
        err << kToolPrefix
            << (options.inPlace ? "fmt: standard input (-) cannot be rewritten in place\n"
                                : "fmt: standard input (-) can be read only once\n");
        return kExitUsage;
    }
    if (options.check && options.inPlace) {
        err << kToolPrefix << "fmt: --check writes nothing; give it or -i, not both\n";
        return kExitUsage;
    }
    const std::optional<StandInStore> store = StandInStore::Find();
    if (!store) {
        err << kToolPrefix
            << "fmt: the loaded store library is not the stand-in, which alone can be given "
               "a table to prove the layout by\n";
        return kExitUsage;
    }
    bool failed = false;
    bool notCanonical = false;
    for (const std::string& path : options.files) {
        const Outcome outcome = FormatOne(*store, path, options, out, err);
        failed = failed || outcome == Outcome::Failed;
        notCanonical = notCanonical || outcome == Outcome::NotCanonical;
    }
    if (failed) return kExitUsage;
    return notCanonical ? kExitFound : kExitSuccess;
}

}  // namespace kelo::query
