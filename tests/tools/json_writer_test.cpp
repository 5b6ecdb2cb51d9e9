// SPDX-License-Identifier: MIT
// The JSON written as it is made reads as the JSON the tool prints from a whole
// document: the writer's own string escaping is a fast path, never a second dialect.
#include <gtest/gtest.h>

#include "case_name.h"

#include <sstream>
#include <string>

#include "shared/json_writer.h"
#include "shared/output.h"

namespace {

using namespace std::string_literals;

struct StringCase {
    const char* name;
    // A std::string and not a C string, so that a case can carry a zero byte inside its text.
    std::string text;
};

class JsonStringLikeDocument : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonStringLikeDocument, EscapesAsPrintJson) {
    // PrintJson ends the document with a newline that JsonString does not add, hence the "\n" in
    // the comparison.
    std::ostringstream document;
    kelo::query::PrintJson(document, kelo::query::Json(GetParam().text));
    EXPECT_EQ(kelo::query::JsonString(GetParam().text) + "\n", document.str());
}

// The s suffix on "a\0b" keeps all three bytes; without it the text would end at the zero. The
// bidirectional case is split in two literals because \xae followed by abc would be read as one
// long hex escape.
const StringCase kStrings[] = {
    {"plain", "USB\\VID_F1A0&PID_0101"},
    {"quote_and_backslash", "say \"hi\\\""},
    {"named_controls", "\b\f\n\r\t"},
    {"other_controls", "\x01\x1b\x1f"s},
    {"nul", "a\0b"s},
    {"del_and_c1", "\x7f\xc2\x85\xc2\x9b"},
    {"bidirectional_override",
     "\xe2\x80\xae"
     "abc"},
    {"cjk", "\xe6\x97\xa5\xe6\x9c\xac"},
    {"not_utf8", "caf\xe9"},
    {"cut_sequence", "\xe6\x97"},
    {"empty", ""},
};

INSTANTIATE_TEST_SUITE_P(Strings, JsonStringLikeDocument, ::testing::ValuesIn(kStrings),
                         CaseName());

TEST(JsonWriter, WritesWhatPrintJsonPrintsForTheSameDocument) {
    std::ostringstream written;
    {
        // The inner block destroys the writer before the text is compared, so whatever it writes
        // at its end counts too.
        kelo::query::JsonWriter writer(written);
        writer.BeginArray();
        writer.BeginObject();
        writer.Text("file", std::string_view("caf\xe9.ini"));
        writer.Key("line");
        writer.Number(12);
        writer.Text("key", std::nullopt);
        writer.Key("empty");
        // An empty array here and an empty object below check that containers without members are
        // laid out alike.
        writer.BeginArray();
        writer.EndArray();
        writer.EndObject();
        writer.BeginObject();
        writer.EndObject();
        writer.EndArray();
    }
    kelo::query::Json first = kelo::query::Json::object();
    // Members are added in the order the writer got them, since the comparison is of text: file,
    // line, key, empty is not alphabetical.
    kelo::query::PutText(first, "file", "caf\xe9.ini"s);
    first["line"] = 12;
    kelo::query::PutText(first, "key", std::nullopt);
    first["empty"] = kelo::query::Json::array();
    std::ostringstream printed;
    kelo::query::PrintJson(printed, kelo::query::Json::array({first, kelo::query::Json::object()}));
    EXPECT_EQ(written.str() + "\n", printed.str());
}

}  // namespace
