# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DCHANGELOG=<CHANGELOG.md> -DVERSION=<project version> -P changelog_version.cmake
#
# The change log's first release heading, "## <version> - <YYYY-MM-DD>", names the
# project's version: a version raised without its entry fails here.
file(STRINGS "${CHANGELOG}" heading REGEX "^## " LIMIT_COUNT 1)
if(NOT heading MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - [0-9]+-[0-9]+-[0-9]+$")
    message(FATAL_ERROR "CHANGELOG.md's first heading, '${heading}', is not "
                        "'## <version> - <YYYY-MM-DD>'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "CHANGELOG.md starts with ${CMAKE_MATCH_1}; the project is ${VERSION}")
endif()
