# SPDX-License-Identifier: MIT
# cmake -DPAGE=<kelo-query.1> -DVERSION=<project version> -DSAMPLE=<installed sample table>
#       -P man_page.cmake
#
# The manual page made at build time: the tool's name and version in its title, and
# the help's options, examples and table rule in its sections; no hyphenation and no
# justification; each example a line as typed, on the installed sample table; SEE ALSO;
# COMMANDS, each command's options and notes.
file(READ "${PAGE}" page)
set(expected
    "\n\\.TH KELO-QUERY \"1\" \"[^\"]+\" \"kelo-query ${VERSION}\""
    "\n\\.SH NAME\nkelo-query \\\\- Asks KeloCaptureCardID every question about a device\n"
    "\n\\.SH SYNOPSIS\n"
    "\n\\\\fB\\\\-t\\\\fR,\\\\-\\\\-table FILE\n"
    "\n\\\\fB\\\\-l\\\\fR,\\\\-\\\\-latency FORMAT RESOLUTION\n"
    "\n\\.TH [^\n]*\n\\.nh\n\\.ad l\n"
    "\n\\.SH EXAMPLES\n\\.PP\n\\.nf\n\\\\fBkelo\\\\-query [^\n]+\\\\fR\n\\.fi\n\\.RS\n[^\n]+\n\\.RE\n"
    "\n\\\\fBkelo\\\\-query check ${SAMPLE}\\\\fR\n"
    "TABULOR_DEVICE_TABLE names"
    "\n\\.SS \"Exit status:\"\n[^S]*output that cannot be written"
    "\n\\.SH \"SEE ALSO\"\n.*/docs/kelo\\\\-query\\.md"
    # Every command's options, and its notes, from its own --help.
    "\n\\.SH COMMANDS\n"
    "\n\\.SS \"kelo\\\\-query devices \\[OPTIONS\\]\"\n"
    "\n\\\\fB\\\\-\\\\-new[ \\\\]"
    "\n\\\\fB\\\\-a,\\\\-\\\\-answers[ \\\\]"
    "\n\\\\fB\\\\-i,\\\\-\\\\-in\\\\-place\\\\fR\n"
    "\n\\.SS \"kelo\\\\-query check \\[OPTIONS\\] FILE\\.\\.\\.\"\n"
    "KELO_SYSFS_ROOT")
# help2man fills prose: an example in a paragraph of its own, not a line as typed.
if(page MATCHES "\n\\.IP\nkelo\\\\-query ")
    message(SEND_ERROR "${PAGE}: an example is filled as prose")
endif()
foreach(pattern IN LISTS expected)
    if(NOT page MATCHES "${pattern}")
        message(SEND_ERROR "${PAGE} does not match ${pattern}")
    endif()
endforeach()
