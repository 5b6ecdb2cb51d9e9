#ifndef KELO_QUERY_TEXT_ANSWERS_H
#define KELO_QUERY_TEXT_ANSWERS_H

#include <optional>
#include <string>
#include <vector>

namespace kelo_query {

struct Answer {
    std::string exportName;
    std::optional<std::string> text;  // nullopt: the export answered false
};

// Every text export's answer for a device (by PnP identifier and, for the two
// by-name exports, by `name`).
std::vector<Answer> TextAnswers(const std::string& pnpid, const std::string& name);

}  // namespace kelo_query

#endif  // KELO_QUERY_TEXT_ANSWERS_H
