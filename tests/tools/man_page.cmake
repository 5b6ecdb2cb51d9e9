# SPDX-License-Identifier: MIT
# cmake -DPAGE=<kelo-query.1> -DVERSION=<project version> -P man_page.cmake
#
# The manual page made at build time: the tool's name and version in its title, and
# the help's options, examples and table rule in its sections.
file(READ "${PAGE}" page)
set(expected
    "\n\\.TH KELO-QUERY \"1\" \"[^\"]+\" \"kelo-query ${VERSION}\""
    "\n\\.SH NAME\nkelo-query \\\\- Asks KeloCaptureCardID every question about a device\n"
    "\n\\.SH SYNOPSIS\n"
    "\n\\\\fB\\\\-t\\\\fR,\\\\-\\\\-table FILE\n"
    "\n\\\\fB\\\\-l\\\\fR,\\\\-\\\\-latency FORMAT RESOLUTION\n"
    "\n\\.SH EXAMPLES\n"
    "TABULOR_DEVICE_TABLE names"
    "\n\\.SS \"Exit status:\"\n")
foreach(pattern IN LISTS expected)
    if(NOT page MATCHES "${pattern}")
        message(SEND_ERROR "${PAGE} does not match ${pattern}")
    endif()
endforeach()
