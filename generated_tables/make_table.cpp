// SPDX-License-Identifier: MIT
// kelo-make-table SHAPE SIZE FILE: writes a generated table (generated_tables.h) to FILE.
//   real N      N sections of realistic names
//   messed N    the same, laid out badly
//   latency N   one Latency value of N resolution fields
//   nested N    sections nested as prefixes of one another, of N lengths
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "generated_tables.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelo-make-table real|messed|latency|nested SIZE FILE\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long long size = std::strtoull(argv[2], &end, 10);
    const std::string table = kelo::generated_tables::TableOfShape(argv[1], size);
    if (*end != '\0' || table.empty()) {
        std::fprintf(stderr, "kelo-make-table: unknown shape or size: %s %s\n", argv[1], argv[2]);
        return 2;
    }
    std::ofstream file(argv[3], std::ios::binary);
    file << table;
    file.close();
    if (!file) {
        std::fprintf(stderr, "kelo-make-table: cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}
