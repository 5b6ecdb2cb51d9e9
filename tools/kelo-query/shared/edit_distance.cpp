// SPDX-License-Identifier: MIT
#include "shared/edit_distance.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/ascii.h"

namespace kelo_query {

std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::string x = kelo::LowerAscii(a);
    const std::string y = kelo::LowerAscii(b);
    const std::size_t width = y.size() + 1;
    std::vector<std::size_t> d((x.size() + 1) * width);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
    for (std::size_t i = 0; i <= x.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= y.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t change = x[i - 1] == y[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(x.size(), y.size());
}

}  // namespace kelo_query
