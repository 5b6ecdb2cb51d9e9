// SPDX-License-Identifier: MIT
// A text read eight bytes at a time in the form it is compared in (keys as they are,
// names lower-cased, device-interface paths also with '#' read as '\'), and the hash
// of each of its prefixes, built one word after another: the index hashes an
// identifier once, however many section lengths it probes.
#ifndef KELO_DEVICE_TABLE_FOLDED_TEXT_H
#define KELO_DEVICE_TABLE_FOLDED_TEXT_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/ascii.h"

namespace kelo::device_table {

enum class Fold : std::uint8_t {
    None,       // bytes as they are: keys, and names already folded
    Case,       // ASCII letters lower-cased: friendly names, instance IDs
    Interface,  // lower-cased, and '#' read as '\': device-interface paths
};

class FoldedText {
  public:
    static constexpr std::size_t kWord = 8;

    FoldedText(std::string_view text, Fold fold) : text_(text), fold_(fold) {}

    std::size_t size() const { return text_.size(); }

    // The bytes as they are, and how they are folded.
    std::string_view Text() const { return text_; }
    Fold Folding() const { return fold_; }

    // The folded bytes [kWord * index, kWord * index + kWord), zeros past the end.
    std::uint64_t Word(std::size_t index) const {
        const std::size_t at = index * kWord;
        std::uint64_t word = 0;
        if (at + kWord <= text_.size()) {
            std::memcpy(&word, text_.data() + at, kWord);
        } else if (at < text_.size()) {
            word = PartialWord(text_.substr(at));
        }
        return FoldWord(word);
    }

  private:
    // Fewer than eight bytes as memcpy would lay them out, without a call to it.
    static std::uint64_t PartialWord(std::string_view bytes) {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (std::size_t i = bytes.size(); i-- > 0;) {
                word = (word << 8) | static_cast<unsigned char>(bytes[i]);
            }
        } else {
            std::memcpy(&word, bytes.data(), bytes.size());
        }
        return word;
    }

    std::uint64_t FoldWord(std::uint64_t word) const {
        if (fold_ == Fold::None) return word;
        word = kelo::LowerAsciiWord(word);
        if (fold_ == Fold::Interface) {
            constexpr std::uint64_t kOnes = 0x0101010101010101;
            constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
            const std::uint64_t diff = word ^ ('#' * kOnes);
            // The high bit of each byte of `diff` that is zero, and of no other.
            const std::uint64_t zero = ~(((diff & kLow7) + kLow7) | diff | kLow7);
            word ^= (zero >> 7) * ('#' ^ '\\');
        }
        return word;
    }

    std::string_view text_;
    Fold fold_;
};

// The first `count` bytes of a word (1 to 8), in the order memcpy laid them out; the
// others zero.
inline std::uint64_t WordHead(std::uint64_t word, std::size_t count) {
    if (count >= FoldedText::kWord) return word;
    if constexpr (std::endian::native == std::endian::little) {
        return word & ((std::uint64_t{1} << (8 * count)) - 1);
    } else {
        std::uint64_t head = 0;
        std::memcpy(&head, &word, count);
        return head;
    }
}

// The prefix hashes: a chain over whole words, finished with the last (possibly
// partial) word and the length.
class PrefixHash {
  public:
    void Absorb(std::uint64_t word) { chain_ = Mix((chain_ ^ word) * kMultiplier); }

    // The hash of a prefix that ends `head` bytes (1 to 8) into the word after those
    // absorbed, or the empty prefix when `length` is 0.
    std::uint64_t Finish(std::uint64_t headWord, std::uint64_t length) const {
        // Its high half is what tables use: the product mixes every bit into it.
        return ((chain_ + length * kLengthMultiplier) ^ headWord) * kMultiplier;
    }

  private:
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    static constexpr std::uint64_t kLengthMultiplier = 0xFF51AFD7ED558CCD;
    static std::uint64_t Mix(std::uint64_t value) { return value ^ (value >> 32); }

    std::uint64_t chain_ = 0x243F6A8885A308D3;
};

// The hash of a whole folded text: the same as its prefix of its own length.
inline std::uint64_t HashOf(const FoldedText& text) {
    PrefixHash hash;
    const std::size_t whole = text.size() == 0 ? 0 : (text.size() - 1) / FoldedText::kWord;
    for (std::size_t word = 0; word < whole; ++word) hash.Absorb(text.Word(word));
    const std::size_t head = text.size() - whole * FoldedText::kWord;
    return hash.Finish(head == 0 ? 0 : WordHead(text.Word(whole), head), text.size());
}

// Whether the first `length` folded bytes of `a` and `b` are the same; both hold at
// least `length` bytes.
inline bool SamePrefix(const FoldedText& a, const FoldedText& b, std::size_t length) {
    const std::size_t whole = length / FoldedText::kWord;
    for (std::size_t word = 0; word < whole; ++word) {
        if (a.Word(word) != b.Word(word)) return false;
    }
    const std::size_t head = length - whole * FoldedText::kWord;
    return head == 0 || WordHead(a.Word(whole), head) == WordHead(b.Word(whole), head);
}

// Whether `a` and `b` are the same folded text.
inline bool SameText(const FoldedText& a, const FoldedText& b) {
    return a.size() == b.size() && SamePrefix(a, b, a.size());
}

}  // namespace kelo::device_table

#endif  // KELO_DEVICE_TABLE_FOLDED_TEXT_H
