// SPDX-License-Identifier: MIT
#include "lsp/lsp_command.h"

#include <iostream>

#include "device_table/table_bytes.h"
#include "lsp/language_server.h"
#include "lsp/message_stream.h"
#include "shared/binary_streams.h"
#include "shared/exit_status.h"
#include "shared/tool_name.h"

namespace kelo::query {
namespace {

// A message may carry a table at the size limit, with room for its escapes.
constexpr std::size_t kLargestMessage = 4 * kelo::device_table::kTableSizeLimit;

}  // namespace

int RunLsp(const std::string& version, std::istream& in, std::ostream& out, std::ostream& err) {
    lsp::LanguageServer server(
        [&](const Json& message) {
            // Bytes that are not valid UTF-8 are written as replacement characters; by default
            // dump would throw on them, and nothing in this loop catches.
            lsp::WriteMessage(out, message.dump(-1, ' ', false, Json::error_handler_t::replace));
        },
        version);
    lsp::MessageReader reader(in, kLargestMessage);
    for (;;) {
        const lsp::Incoming incoming = reader.Next();
        // Input that ends between messages counts like an exit: the status depends on whether
        // shutdown came first.
        if (incoming.kind == lsp::Incoming::Kind::End)
            return server.ShutDown() ? kExitSuccess : kExitFound;
        if (incoming.kind == lsp::Incoming::Kind::Broken) {
            err << kToolPrefix << "lsp: " << incoming.error << "\n";
            return kExitUsage;
        }
        server.Receive(incoming.body);
        // Receive only records the exit, so the status is looked at after each message, before the
        // next read could block.
        if (const std::optional<int> status = server.ExitStatus()) return *status;
    }
}

int RunLsp(const std::string& version) {
    // Must come before the first read or write, as Content-Length counts bytes exactly.
    UseBinaryStandardStreams();
    return RunLsp(version, std::cin, std::cout, std::cerr);
}

}  // namespace kelo::query
