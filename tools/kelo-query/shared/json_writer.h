// SPDX-License-Identifier: MIT
// JSON written as it is made, for output too large to hold as one document: the same
// text as PrintJson gives for the same values (two spaces an indent, strings in UTF-8
// with hidden characters escaped).
#ifndef KELO_QUERY_JSON_WRITER_H
#define KELO_QUERY_JSON_WRITER_H

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::query {

// `text` as a JSON string, quotes included: bytes that are not UTF-8 become U+FFFD,
// and the characters a terminal would act on or hide are \u escapes (JsonVisible).
std::string JsonString(std::string_view text);

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    ~JsonWriter() { Flush(); }

    void BeginArray() { Begin('['); }
    void EndArray() { End(']'); }
    void BeginObject() { Begin('{'); }
    void EndObject() { End('}'); }

    // Writes out what is held; the writer holds at most a piece of text (kOutputPiece),
    // and writes all of it when the outermost array or object ends.
    void Flush();

    // The name of the next value of the object being written.
    void Key(std::string_view key);
    void String(std::string_view text);
    void Number(long long number);
    void Bool(bool flag);
    void Null();
    // `field`, a string or null; for text that is not UTF-8, `field` + "Hex" after it
    // with its bytes in hexadecimal (as PutText).
    void Text(std::string_view field, const std::optional<std::string_view>& text);

  private:
    void Begin(char bracket);
    void End(char bracket);
    void BeforeValue();
    void NewLine();
    void Indent();

    struct Level {
        bool empty = true;
    };

    std::ostream& out_;
    std::string buffer_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_JSON_WRITER_H
