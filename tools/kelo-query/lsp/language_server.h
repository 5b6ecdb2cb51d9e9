// SPDX-License-Identifier: MIT
// kelo-query lsp: a language server for device tables. It keeps the tables the editor
// has open, as the editor holds them, and answers from that text: check's findings as
// diagnostics, sent again after each change; fmt's layout, with fmt's proof; hover,
// completion and quick fixes.
#ifndef KELO_QUERY_LSP_LANGUAGE_SERVER_H
#define KELO_QUERY_LSP_LANGUAGE_SERVER_H

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/table_document.h"
#include "shared/finding.h"
#include "shared/output.h"
#include "shared/store_table.h"

namespace kelo::query::lsp {

class LanguageServer {
  public:
    // `send` writes one message to the client; `version` goes in the server's info.
    LanguageServer(std::function<void(const Json&)> send, std::string version);

    // Handles the body of one message from the client.
    void Receive(std::string_view body);

    // Once the client said "exit": the status to end with, 0 when it asked to shut
    // down first, else 1.
    std::optional<int> ExitStatus() const { return exitStatus_; }
    bool ShutDown() const { return shutDown_; }

  private:
    struct OpenTable {
        TableDocument document;
        std::optional<long long> version;
        std::vector<Problem> problems;  // as last published
    };

    void Request(const Json& id, const std::string& method, const Json& params);
    void Notification(const std::string& method, const Json& params);
    Json Answer(const std::string& method, const Json& params);

    void Open(const Json& params);
    void Change(const Json& params);
    void Close(const Json& params);
    void Publish(const std::string& uri, OpenTable& table);
    OpenTable& Find(const Json& params);

    Json Hover(const Json& params);
    Json Completion(const Json& params);
    Json CodeActions(const Json& params);
    Json Formatting(const Json& params);

    void Respond(const Json& id, Json result);
    void Fail(const Json& id, int code, const std::string& message);

    std::function<void(const Json&)> send_;
    std::string version_;
    std::optional<StandInStore> store_;
    bool initialized_ = false;
    bool shutDown_ = false;
    std::optional<int> exitStatus_;
    std::map<std::string, OpenTable, std::less<>> tables_;  // by URI
};

}  // namespace kelo::query::lsp

#endif  // KELO_QUERY_LSP_LANGUAGE_SERVER_H
