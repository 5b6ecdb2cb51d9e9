// SPDX-License-Identifier: MIT
#include "shared/json_writer.h"

#include <string>

#include "shared/output.h"
#include "shared/shown_text.h"

namespace kelo::query {

namespace {

// A JSON string of UTF-8 text, escaped as nlohmann::json escapes it, written straight
// out: the quote, the backslash and the controls below U+0020.
std::string Utf8JsonString(std::string_view text) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string json;
    json.reserve(text.size() + 2);
    json += '"';
    std::size_t plain = 0;  // where the bytes not yet written start
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
        json.append(text.substr(plain, at - plain));
        plain = at + 1;
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\b':
                json += "\\b";
                break;
            case '\f':
                json += "\\f";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                json += "\\u00";
                json += kDigits[(c >> 4) & 0x0F];
                json += kDigits[c & 0x0F];
        }
    }
    json.append(text.substr(plain));
    json += '"';
    return json;
}

}  // namespace

std::string JsonString(std::string_view text) {
    // Text that is not UTF-8 takes nlohmann::json's replacement of its bad bytes, so
    // that it reads as in every other JSON the tool prints.
    const std::string json =
        IsUtf8(text) ? Utf8JsonString(text)
                     : Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return JsonVisible(json);
}

void JsonWriter::Key(std::string_view key) {
    NewLine();
    buffer_ += JsonString(key);
    buffer_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    buffer_ += JsonString(text);
}

void JsonWriter::Number(long long number) {
    BeforeValue();
    buffer_ += std::to_string(number);
}

void JsonWriter::Bool(bool flag) {
    BeforeValue();
    buffer_ += flag ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    buffer_ += "null";
}

void JsonWriter::Text(std::string_view field, const std::optional<std::string_view>& text) {
    Key(field);
    if (!text) return Null();
    String(*text);
    if (!IsUtf8(*text)) {
        Key(std::string(field) + "Hex");
        String(HexBytes(*text));
    }
}

void JsonWriter::Begin(char bracket) {
    BeforeValue();
    buffer_ += bracket;
    levels_.push_back({});
}

void JsonWriter::End(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) {
        buffer_ += '\n';
        Indent();
    }
    buffer_ += bracket;
    if (buffer_.size() >= kOutputPiece || levels_.empty()) Flush();
}

void JsonWriter::Flush() {
    out_ << buffer_;
    buffer_.clear();
}

// A value in an object follows its key; one in an array starts a line of its own.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
    } else if (!levels_.empty()) {
        NewLine();
    }
}

void JsonWriter::NewLine() {
    Level& level = levels_.back();
    buffer_ += (level.empty ? "\n" : ",\n");
    level.empty = false;
    Indent();
}

void JsonWriter::Indent() {
    for (std::size_t level = 0; level < levels_.size(); ++level) buffer_ += "  ";
}

}  // namespace kelo::query
