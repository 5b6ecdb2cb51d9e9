// SPDX-License-Identifier: MIT
#include "lsp/language_server.h"

#include <sstream>
#include <stdexcept>
#include <utility>

#include "lsp/table_completion.h"
#include "lsp/table_findings.h"
#include "lsp/table_hover.h"
#include "shared/layout_proof.h"
#include "shared/table_file.h"

namespace kelo::query::lsp {
namespace {

// JSON-RPC's error codes, and the protocol's own.
constexpr int kParseError = -32700;
// Answered for a message without a method, for a second initialize, and for a request that comes
// after shutdown.
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
// Formatting answers with this when the request itself is well formed but the open table cannot be
// laid out.
constexpr int kRequestFailed = -32803;

// LSP's TextDocumentSyncKind.Full: each change sends the whole text.
constexpr int kFullSync = 1;
// LSP's MessageType.Error.
constexpr int kLogError = 1;

// A request that cannot be answered, with the error to answer instead.
struct RequestError : std::runtime_error {
    RequestError(int errorCode, const std::string& message)
        : std::runtime_error(message), code(errorCode) {}
    // Request sends this code to the client. When Find throws inside a notification, only the text
    // survives, in the log message.
    int code;
};

// A missing or mistyped field throws a Json exception here, which Request turns into
// kInvalidParams and Notification into a log message.
Position PositionFrom(const Json& position) {
    return {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()};
}

Range RangeFrom(const Json& range) {
    return {PositionFrom(range.at("start")), PositionFrom(range.at("end"))};
}

// Gives -1 for a character that is no hex digit, by which TableName knows a "%" that starts no
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The file a "file:" URI names, for messages ("/home/me/lab.ini", "C:/lab/lab.ini");
// another URI as it is.
std::string TableName(std::string_view uri) {
    constexpr std::string_view kFile = "file://";
    if (!uri.starts_with(kFile)) return std::string(uri);
    uri.remove_prefix(kFile.size());
    // The whole path is decoded before the drive test below, so "/c%3A/lab.ini" has its ':' at
    // index 2 by then and loses its leading slash too.
    std::string path;
    for (std::size_t at = 0; at < uri.size(); ++at) {
        // Both digits must lie inside the URI. "%20" gives 2 * 16 + 0 = 32, a space, while the "%"
        // of "50%" or "%zz" is kept as it stands.
        if (uri[at] == '%' && at + 2 < uri.size() && HexDigit(uri[at + 1]) >= 0 &&
            HexDigit(uri[at + 2]) >= 0) {
            path += static_cast<char>(HexDigit(uri[at + 1]) * 16 + HexDigit(uri[at + 2]));
            at += 2;
        } else {
            path += uri[at];
        }
    }
    // A drive's path: "/C:/lab.ini".
    if (path.size() > 2 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
    return path;
}

// Each provider named here needs its branch in Answer. UTF-16 is the unit TableDocument counts
// characters in, so the two must change together.
Json Capabilities() {
    return {{"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", kFullSync}}},
            {"hoverProvider", true},
            {"completionProvider", {{"triggerCharacters", Json::array({"="})}}},
            {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
            {"documentFormattingProvider", true}};
}

}  // namespace

// The store is looked for once. If none is found, store_ stays empty for the server's life: hover
// works without it and formatting is refused.
LanguageServer::LanguageServer(std::function<void(const Json&)> send, std::string version)
    : send_(std::move(send)), version_(std::move(version)), store_(StandInStore::Find()) {}

void LanguageServer::Receive(std::string_view body) {
    // Parsing with exceptions off yields a discarded value on bad input. Nothing in Receive or
    // RunLsp catches, so a throw here would end the server.
    Json message = Json::parse(body, nullptr, false);
    if (message.is_discarded()) return Fail(nullptr, kParseError, "the message is not JSON");
    // Null when the message has no id, which is also what the error for an unusable message then
    // carries.
    const Json id = message.is_object() && message.contains("id") ? message["id"] : Json();
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // A response to the server: it asks nothing, so none is awaited.
        if (message.is_object() && (message.contains("result") || message.contains("error")))
            return;
        return Fail(id, kInvalidRequest, "a message without a method");
    }
    const std::string method = message["method"].get<std::string>();
    // Missing parameters become an empty object, so a handler fails on the field it needs and the
    // client is told of it.
    Json params = message.contains("params") ? std::move(message["params"]) : Json::object();
    // The presence of "id" makes a message a request, not its value: one with a null id is still
    // answered.
    if (message.contains("id")) {
        Request(id, method, params);
    } else {
        Notification(method, params);
    }
}

// Turns the outcome of Answer into a reply: its return value goes to Respond, and an exception to
// Fail with the code that suits its type.
void LanguageServer::Request(const Json& id, const std::string& method, const Json& params) {
    if (!initialized_ && method != "initialize")
        return Fail(id, kServerNotInitialized,
                    "the server is not initialized: send initialize first");
    if (shutDown_) return Fail(id, kInvalidRequest, "the server is shut down: only exit is left");
    // The handlers run from the narrowest type to the widest. RequestError and Json::exception
    // both derive from std::exception, so with that one first every failure would be reported as
    // internal.
    try {
        Respond(id, Answer(method, params));
    } catch (const RequestError& error) {
        Fail(id, error.code, error.what());
    } catch (const Json::exception& error) {
        Fail(id, kInvalidParams, std::string("the parameters of ") + method + ": " + error.what());
    } catch (const std::exception& error) {
        Fail(id, kInternalError, error.what());
    }
}

Json LanguageServer::Answer(const std::string& method, const Json& params) {
    if (method == "initialize") {
        if (initialized_) throw RequestError(kInvalidRequest, "initialize was sent already");
        // Set before the reply is built; from here on other requests and the document
        // notifications are let through.
        initialized_ = true;
        return {{"capabilities", Capabilities()},
                {"serverInfo", {{"name", "kelo-query"}, {"version", version_}}}};
    }
    if (method == "shutdown") {
        // Only marks the state. The message loop runs on until "exit" or the end of the input, and
        // Request refuses whatever is asked in between.
        shutDown_ = true;
        return nullptr;
    }
    if (method == "textDocument/hover") return Hover(params);
    if (method == "textDocument/completion") return Completion(params);
    if (method == "textDocument/codeAction") return CodeActions(params);
    if (method == "textDocument/formatting") return Formatting(params);
    throw RequestError(kMethodNotFound, "no method " + method);
}

void LanguageServer::Notification(const std::string& method, const Json& params) {
    if (method == "exit") {
        // Tested ahead of the initialized check below, so a client may leave at any time. RunLsp
        // picks the status up once Receive returns.
        exitStatus_ = shutDown_ ? 0 : 1;
        return;
    }
    // Before initialize, a notification is dropped; so is one the server does not know
    // ("$/..." and the rest). One it cannot take is told in the client's log, as no
    // answer is awaited.
    if (!initialized_ || shutDown_) return;
    // A malformed notification must not end the server, so whatever is thrown below is logged and
    // the loop goes on.
    try {
        if (method == "textDocument/didOpen") return Open(params);
        if (method == "textDocument/didChange") return Change(params);
        if (method == "textDocument/didClose") return Close(params);
    } catch (const std::exception& error) {
        send_({{"jsonrpc", "2.0"},
               {"method", "window/logMessage"},
               {"params", {{"type", kLogError}, {"message", method + ": " + error.what()}}}});
    }
}

void LanguageServer::Open(const Json& params) {
    const Json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    OpenTable table{
        TableDocument(item.at("text").get<std::string>()), item.at("version").get<long long>(), {}};
    // A second open of the same URI replaces the first table. Publish gets the entry inside the
    // map, not a copy, so the problems it stores are there for later requests.
    Publish(uri, tables_.insert_or_assign(uri, std::move(table)).first->second);
}

void LanguageServer::Change(const Json& params) {
    OpenTable& table = Find(params);
    // Changes apply in order, and each range is measured in the text left by the one before it.
    // Inserting "ab" at character 0 thus moves what a later range at character 2 refers to.
    for (const Json& change : params.at("contentChanges")) {
        const std::string& text = change.at("text").get_ref<const std::string&>();
        // Capabilities asks for whole texts, yet a change with a range is taken as well; without
        // one, the text replaces the document.
        if (change.contains("range")) {
            const Range range = RangeFrom(change["range"]);
            // Both ends are turned into offsets before Edit runs, as it moves the text and
            // rebuilds the line starts they are computed from.
            table.document.Edit(table.document.OffsetOf(range.start),
                                table.document.OffsetOf(range.end), text);
        } else {
            table.document = TableDocument(text);
        }
    }
    table.version = params.at("textDocument").value("version", 0LL);
    Publish(params.at("textDocument").at("uri").get<std::string>(), table);
}

void LanguageServer::Close(const Json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    // Erasing a URI that is not open does nothing. The empty list sent next clears the findings
    // the client still shows for it.
    tables_.erase(uri);
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

void LanguageServer::Publish(const std::string& uri, OpenTable& table) {
    // Kept in the table as well as sent, so that CodeActions offers fixes for the same problems
    // the client was shown.
    table.problems = DocumentProblems(table.document);
    Json diagnostics = Json::array();
    for (const Problem& problem : table.problems)
        diagnostics.push_back(Diagnostic(table.document, problem));
    Json params = {{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    // Tests whether there is a version, not its value, so version 0 is sent too.
    if (table.version) params["version"] = *table.version;
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", std::move(params)}});
}

// The handlers call this first: it checks that textDocument and uri exist, which their later
// unchecked params["textDocument"]["uri"] relies on. The reference holds until the document is
// closed.
LanguageServer::OpenTable& LanguageServer::Find(const Json& params) {
    const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
    const auto found = tables_.find(uri);
    if (found == tables_.end())
        throw RequestError(kInvalidParams, "the document " + uri + " is not open");
    return found->second;
}

Json LanguageServer::Hover(const Json& params) {
    const OpenTable& table = Find(params);
    const std::string& uri = params["textDocument"]["uri"].get_ref<const std::string&>();
    const std::size_t offset = table.document.OffsetOf(PositionFrom(params.at("position")));
    // Without a store HoverText is given a null pointer and works from the document alone.
    const std::optional<std::string> text =
        HoverText(table.document, TableName(uri), offset, store_ ? &*store_ : nullptr);
    // A null result tells the client that there is nothing to show here.
    if (!text) return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", *text}}}};
}

Json LanguageServer::Completion(const Json& params) {
    const OpenTable& table = Find(params);
    const std::size_t offset = table.document.OffsetOf(PositionFrom(params.at("position")));
    // The list is marked complete, so the client may narrow it by itself as the user types on.
    return {{"isIncomplete", false}, {"items", CompletionItems(table.document, offset)}};
}

Json LanguageServer::CodeActions(const Json& params) {
    const OpenTable& table = Find(params);
    // The problems come from the last Publish. Open and Change both end in one, so they belong to
    // the present text.
    return QuickFixes(table.document, params["textDocument"]["uri"].get<std::string>(),
                      table.problems, RangeFrom(params.at("range")));
}

Json LanguageServer::Formatting(const Json& params) {
    const OpenTable& table = Find(params);
    const std::string& text = table.document.Text();
    const std::string name = TableName(params["textDocument"]["uri"].get<std::string>());
    // Size and encoding are checked first, so ProvenLayout is not handed a table that Refusal
    // already turns down.
    if (const std::string refusal = table.document.Refusal(); !refusal.empty())
        throw RequestError(kRequestFailed, "fmt: " + Quoted(name) + " is not laid out: " + refusal);
    if (!store_) {
        throw RequestError(kRequestFailed,
                           "fmt: the loaded store library is not the stand-in, which alone can be "
                           "given a table to prove the layout by");
    }
    // ProvenLayout reports through streams. The notes are dropped; what it writes to `refused`
    // becomes the error message, without its trailing line ends.
    std::ostringstream notes;
    std::ostringstream refused;
    const std::optional<TableBytes> formatted =
        ProvenLayout(*store_, TableBytes{name, text}, notes, refused);
    if (!formatted) {
        std::string reason = refused.str();
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        throw RequestError(kRequestFailed, reason);
    }
    const std::string_view laidOut = formatted->bytes;
    // A table already laid out gets an empty list of edits, so the client has nothing to change.
    if (laidOut == text) return Json::array();
    // One edit replaces the whole text, from 0:0 to the document's end. That end is taken from the
    // old text, which is what the client still holds.
    const Position end = table.document.End();
    return Json::array({{{"range",
                          {{"start", {{"line", 0}, {"character", 0}}},
                           {"end", {{"line", end.line}, {"character", end.character}}}}},
                         {"newText", laidOut}}});
}

void LanguageServer::Respond(const Json& id, Json result) {
    send_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LanguageServer::Fail(const Json& id, int code, const std::string& message) {
    send_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace kelo::query::lsp
