// SPDX-License-Identifier: MIT
// The base protocol's framing: each input is what a client (or a broken one) writes,
// and the reader must give the messages in it, then the end or why it cannot go on.
#include <gtest/gtest.h>

#include "case_name.h"

#include <sstream>
#include <string>
#include <vector>

#include "lsp/message_stream.h"

namespace {

using kelo::query::lsp::Incoming;
using kelo::query::lsp::MessageReader;

// The reader's limit on one body. The rows AbsurdLength and JustOverTheLargest are built around
// it, with 1001 as the first length refused and "1000 bytes" in an expected message, so change
// them together.
constexpr std::size_t kLargest = 1000;

struct Framing {
    const char* name;
    std::string input;
    // Each of these must come out as a Message before last is looked at; when empty, the very
    // first Next must give last.
    std::vector<std::string> bodies;  // the messages read, in order
    Incoming::Kind last;              // what follows them
    // Matched as a prefix. It is empty in the End rows, and as every string starts with an empty
    // one, those rows do not check the error at all.
    std::string error;                // the start of Broken's reason
};

// BodyWithLineEnds passes explicit lengths because its literal holds a NUL, where a plain
// conversion would stop: 17 bytes of header text, 4 of line ends and 5 of body make 26. Recount if
// the row changes.
const Framing kFramings[] = {
    {"OneMessage", "Content-Length: 2\r\n\r\n{}", {"{}"}, Incoming::Kind::End, ""},
    {"TwoMessages",
     "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]",
     {"{}", "[1]"},
     Incoming::Kind::End,
     ""},
    {"NothingAtAll", "", {}, Incoming::Kind::End, ""},
    {"ContentTypeToo",
     "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}",
     {"{}"},
     Incoming::Kind::End,
     ""},
    {"NameInAnyCase", "content-length:2\r\n\r\n{}", {"{}"}, Incoming::Kind::End, ""},
    {"LineFeedsAlone", "Content-Length: 2\n\n{}", {"{}"}, Incoming::Kind::End, ""},
    // A body holds any bytes, CRLF and NUL too: its length alone ends it.
    {"BodyWithLineEnds",
     std::string("Content-Length: 5\r\n\r\n\r\n\0\r\n", 26),
     {std::string("\r\n\0\r\n", 5)},
     Incoming::Kind::End,
     ""},
    {"TruncatedBody",
     "Content-Length: 10\r\n\r\n{}",
     {},
     Incoming::Kind::Broken,
     "the input ends 2 bytes into a message of 10"},
    {"TruncatedHeader",
     "Content-Length: 2\r\n",
     {},
     Incoming::Kind::Broken,
     "the input ends inside a message's header"},
    {"AbsurdLength",
     "Content-Length: 99999999999999999999999999999\r\n\r\n{}",
     {},
     Incoming::Kind::Broken,
     "a message's Content-Length is over 1000 bytes"},
    {"JustOverTheLargest",
     "Content-Length: 1001\r\n\r\n",
     {},
     Incoming::Kind::Broken,
     "a message's Content-Length is over"},
    {"NegativeLength",
     "Content-Length: -2\r\n\r\n{}",
     {},
     Incoming::Kind::Broken,
     "a message's Content-Length is not a number"},
    {"NoLength",
     "Content-Type: x\r\n\r\n{}",
     {},
     Incoming::Kind::Broken,
     "a message's header has no Content-Length"},
    {"NoColon",
     "Content-Length 2\r\n\r\n{}",
     {},
     Incoming::Kind::Broken,
     "a message's header has a line without ':'"},
    {"EndlessHeaderLine",
     "Content-Length: " + std::string(5000, '1'),
     {},
     Incoming::Kind::Broken,
     "a message's header has a line too long"},
    {"EndlessHeader", std::string(), {}, Incoming::Kind::Broken, "a message's header has too many"},
};

class Framings : public ::testing::TestWithParam<Framing> {};

TEST_P(Framings, GiveTheMessagesThenTheEndOrWhy) {
    // A copy, since the parameter is const and one case adds to its input below.
    Framing framing = GetParam();
    // The table leaves this row's input empty and it is filled here, found by its name, so
    // renaming the row would make it read as NothingAtAll does and fail. The 100 lines are well
    // formed, and no blank line ends the header, so their number is what has to stop the reader.
    if (std::string(framing.name) == "EndlessHeader") {
        for (int line = 0; line < 100; ++line) framing.input += "X-Field: 1\r\n";
    }
    std::istringstream in(framing.input);
    MessageReader reader(in, kLargest);
    for (const std::string& body : framing.bodies) {
        const Incoming message = reader.Next();
        // Stops at the first missing message, as the later bodies would then be compared with the
        // wrong reads; the reader's own error is printed.
        ASSERT_EQ(message.kind, Incoming::Kind::Message) << message.error;
        EXPECT_EQ(message.body, body);
    }
    const Incoming last = reader.Next();
    EXPECT_EQ(last.kind, framing.last);
    EXPECT_TRUE(last.error.starts_with(framing.error)) << last.error;
}

INSTANTIATE_TEST_SUITE_P(MessageReader, Framings, ::testing::ValuesIn(kFramings), CaseName());

// The "é" is two bytes, so the body is 10 bytes long but 9 characters; a length counted in
// characters would fail here.
TEST(MessageWriter, FramesTheBodyWithItsLengthInBytes) {
    std::ostringstream out;
    kelo::query::lsp::WriteMessage(out, "{\"a\":\"\xC3\xA9\"}");
    EXPECT_EQ(out.str(), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
}

}  // namespace
