// SPDX-License-Identifier: MIT
#include "lsp/table_completion.h"

#include <string>
#include <string_view>

#include "shared/export_table.h"
#include "text/ascii.h"

namespace kelo::query::lsp {
namespace {

// LSP's CompletionItemKind.
constexpr int kProperty = 10;
constexpr int kValue = 12;

Json Markdown(std::string_view text) { return {{"kind", "markdown"}, {"value", text}}; }

// A key that no export reads is put down to the store; otherwise the exports are joined with
// commas, the first one without.
std::string Readers(const KnownKey& key) {
    if (key.exports.empty()) return "read by the store";
    std::string readers = "read by ";
    for (const std::string_view reader : key.exports)
        readers += (reader == key.exports.front() ? "" : ", ") + std::string(reader);
    return readers;
}

const char* TestName(WordTest test) {
    switch (test) {
        case WordTest::Equals:
            return "the whole value, case-sensitive";
        case WordTest::Contains:
            return "anywhere in the value, case-sensitive";
        case WordTest::ContainsUpperCased:
            return "anywhere in the value, in any case";
    }
    // Reached only by a value outside the enumeration; the switch returns for each named test.
    return "";
}

// The inserted text ends in " = ", which leaves the cursor where CompletionItems offers the key's
// words.
Json KeyItems() {
    Json items = Json::array();
    for (const KnownKey& key : KnownKeys()) {
        items.push_back({{"label", key.key},
                         {"kind", kProperty},
                         {"detail", Readers(key)},
                         {"documentation", Markdown(key.meaning)},
                         {"insertText", std::string(key.key) + " = "}});
    }
    return items;
}

// Empty for a key without words, so nothing is offered after its "=".
Json WordItems(const KnownKey& key) {
    Json items = Json::array();
    for (const Word& word : key.words) {
        items.push_back({{"label", word.word},
                         {"kind", kValue},
                         {"detail", TestName(word.test)},
                         {"documentation", Markdown(key.meaning)}});
    }
    return items;
}

}  // namespace

Json CompletionItems(const TableDocument& document, std::size_t offset) {
    const int line = document.ReaderLineAt(offset);
    // Only the text left of the cursor decides. With the cursor at the end of "DeviceType = U",
    // the key is "DeviceType" and its words are offered; inside "Devi" there is no "=" yet, so
    // keys are.
    const std::string_view before =
        document.ReaderLine(line).substr(0, offset - document.ReaderLineStart(line));
    const std::string_view written = kelo::TrimAsciiBlanks(before);
    if (written.starts_with('[') || written.starts_with(';') || written.starts_with('#'))
        return Json::array();
    const std::size_t equals = written.find('=');
    if (equals == std::string_view::npos) return KeyItems();
    // Null for an unknown key, which gets an empty list.
    const KnownKey* key = FindKnownKey(kelo::TrimAsciiBlanks(written.substr(0, equals)));
    return key == nullptr ? Json::array() : WordItems(*key);
}

}  // namespace kelo::query::lsp
