// SPDX-License-Identifier: MIT
#include "shared/answer_record.h"

#include <algorithm>
#include <cstdint>

namespace kelo::query {
namespace {

// Each tag is one char in the record. The two flags have a tag each and need no bytes after it.
// kNoValue is a real zero byte, so a recorded "no value" is not the empty view that means the end.
enum Tag : char { kNoValue, kText, kFalse, kTrue, kNumber, kHexadecimal };

// Seven bits a byte, lowest first, with the high bit set on all but the last: 300 becomes AC 02.
void AppendNumber(std::uint64_t number, std::string& record) {
    while (number >= 0x80) {
        record += static_cast<char>((number & 0x7F) | 0x80);
        number >>= 7;
    }
    record += static_cast<char>(number);
}

// Takes the number's bytes off the caller's view: AC 02 gives 0x2C + (2 << 7) = 300. AppendNumber
// writes at most ten bytes, which keeps the shift at 63 or less.
std::uint64_t TakeNumber(std::string_view& bytes) {
    std::uint64_t number = 0;
    for (int shift = 0; !bytes.empty(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        number |= std::uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) break;
    }
    return number;
}

// Small numbers of either sign in few bytes.
std::uint64_t ZigZag(std::int64_t number) {
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3. Without it the sign bits would make -1 take ten bytes.
    return (static_cast<std::uint64_t>(number) << 1) ^ static_cast<std::uint64_t>(number >> 63);
}
std::int64_t Signed(std::uint64_t number) {
    // The low bit is the sign: 5 gives 2 ^ -1 = -3.
    return static_cast<std::int64_t>(number >> 1) ^ -static_cast<std::int64_t>(number & 1);
}

}  // namespace

void AppendValue(const AnswerValue& value, std::string& record) {
    struct {
        std::string& record;
        void operator()(NoValue) const { record += kNoValue; }
        void operator()(const std::string& text) const {
            record += kText;
            // The length goes first, so a text may hold any byte, zero included, without ending
            // early.
            AppendNumber(text.size(), record);
            record += text;
        }
        void operator()(bool flag) const { record += flag ? kTrue : kFalse; }
        void operator()(std::int64_t number) const {
            record += kNumber;
            AppendNumber(ZigZag(number), record);
        }
        void operator()(Hexadecimal bits) const {
            record += kHexadecimal;
            AppendNumber(bits.value, record);
        }
    } append{record};
    std::visit(append, value);
}

std::string_view TakeValueBytes(std::string_view& record) {
    // `rest` moves past the value while `record` stays put, so its tag can still be read below.
    std::string_view rest = record.substr(record.empty() ? 0 : 1);
    if (!record.empty() &&
        (record.front() == kText || record.front() == kNumber || record.front() == kHexadecimal)) {
        const std::uint64_t number = TakeNumber(rest);
        // For a text the number is a length still to be skipped, held to what is left because
        // remove_prefix past the end is undefined. For the other tags, reading the number has
        // already skipped the value.
        if (record.front() == kText)
            rest.remove_prefix(std::min<std::uint64_t>(number, rest.size()));
    }
    // What `rest` has lost is the value: "abc" is 5 bytes, tag, length and text. The view points
    // into the record's own memory.
    const std::string_view bytes = record.substr(0, record.size() - rest.size());
    record = rest;
    return bytes;
}

AnswerValue ValueOf(std::string_view bytes) {
    if (bytes.empty()) return NoValue{};
    const char tag = bytes.front();
    bytes.remove_prefix(1);
    switch (tag) {
        case kText: {
            const std::uint64_t length = TakeNumber(bytes);
            return std::string(bytes.substr(0, length));
        }
        case kFalse:
            return false;
        case kTrue:
            return true;
        case kNumber:
            return Signed(TakeNumber(bytes));
        case kHexadecimal:
            return Hexadecimal{static_cast<std::uint32_t>(TakeNumber(bytes))};
        default:
            return NoValue{};
    }
}

void AnswerRecord::Append(std::string_view value) {
    // A piece is never filled past its capacity, so its bytes are not moved by appending. A value
    // that does not fit starts a new piece, and one larger than kPiece gets a piece of its own
    // size.
    if (pieces_.empty() || pieces_.back().size() + value.size() > pieces_.back().capacity()) {
        pieces_.emplace_back();
        pieces_.back().reserve(std::max(kPiece, value.size()));
    }
    pieces_.back() += value;
}

std::string_view AnswerRecord::Reading::Next() {
    while (rest_.empty()) {
        // An empty view can mark the end because each value has at least its tag byte.
        if (piece_ == record_.pieces_.size()) return {};
        rest_ = record_.pieces_[piece_++];
    }
    return TakeValueBytes(rest_);
}

}  // namespace kelo::query
