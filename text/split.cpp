// SPDX-License-Identifier: MIT
#include "text/split.h"

namespace kelo {

// Walks from one delimiter to the next and collects views, so the text must outlive the items.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view delimiter) {
    // An empty delimiter is found without moving on, so the loop would never end.
    if (delimiter.empty()) return {text};
    std::vector<std::string_view> items;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(delimiter, at);
        if (end == std::string_view::npos) {
            // Empty when the text ends in a delimiter: "a;" gives "a" and "".
            items.push_back(text.substr(at));
            return items;
        }
        items.push_back(text.substr(at, end - at));
        at = end + delimiter.size();
    }
}

}  // namespace kelo
