// SPDX-License-Identifier: MIT
#include "shared/output.h"

#include <algorithm>
#include <cstdio>

#include "shared/shown_text.h"

namespace kelo::query {

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

void PutText(Json& object, const std::string& field, const std::optional<std::string>& text) {
    object[field] = text ? Json(*text) : Json(nullptr);
    // The bytes 61 FF, for example, give "61ff" in the extra field. Valid or absent text gets no
    // such field.
    if (text && !IsUtf8(*text)) object[field + "Hex"] = HexBytes(*text);
}

void PrintJson(std::ostream& out, const Json& document) {
    // With the default handler dump throws on invalid UTF-8. JsonVisible has to run on the
    // finished text: escapes put in before would have their backslashes escaped by dump.
    out << JsonVisible(document.dump(2, ' ', false, Json::error_handler_t::replace)) << "\n";
}

void PrintColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        // Written as column + 1 because size() - 1 would wrap around on an empty row.
        for (std::size_t column = 0; column + 1 < row.size(); ++column) {
            widths[column] =
                std::max(widths[column], std::min(Columns(row[column]), kWidestColumn));
        }
    }
    for (const auto& row : rows) {
        for (std::size_t column = 0; column + 1 < row.size(); ++column) {
            const std::string cell = CutToColumns(row[column], kWidestColumn);
            // The cut cell is never wider than its column, so the subtraction leaves at least the
            // gap of two: width 5 and a cell of 3 give four blanks.
            out << cell << std::string(widths[column] + 2 - Columns(cell), ' ');
        }
        if (!row.empty()) out << row.back();
        out << "\n";
    }
}

}  // namespace kelo::query
