# SPDX-License-Identifier: MIT
# cmake -DPAGE=<kelo-query.1> -P man_page_layout.cmake
#
# help2man fills every paragraph of the help, so its manual page justified the
# examples ("kelo-query          -t") and hyphenated identifiers ("@de-vice_pnp_").
# Here, after help2man: no hyphenation and a ragged right edge on the whole page, and
# each example command in a line of its own, as typed, with its description indented
# below it.
file(READ "${PAGE}" page)
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n.ad l\n" page "${page}")

string(FIND "${page}" "\n.SH EXAMPLES\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no EXAMPLES section")
endif()
math(EXPR body "${start} + 14")
string(SUBSTRING "${page}" 0 ${body} before)
string(SUBSTRING "${page}" ${body} -1 rest)
string(REGEX MATCH "^(.IP\n[^\n]*\n)+" examples "${rest}")
string(LENGTH "${examples}" length)
string(SUBSTRING "${rest}" ${length} -1 after)

# The help gives each example as two paragraphs: the command, then what it does.
string(REGEX MATCHALL "\\.IP\n[^\n]*\n" paragraphs "${examples}")
list(LENGTH paragraphs count)
math(EXPR odd "${count} % 2")
if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "${PAGE}: the examples are not commands with descriptions")
endif()
set(laid "")
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
    math(EXPR next "${index} + 1")
    list(GET paragraphs ${index} command)
    list(GET paragraphs ${next} description)
    string(REGEX REPLACE "^\\.IP\n([^\n]*)\n$" "\\1" command "${command}")
    string(REGEX REPLACE "^\\.IP\n([^\n]*)\n$" "\\1" description "${description}")
    string(APPEND laid ".PP\n.nf\n\\fB${command}\\fR\n.fi\n.RS\n${description}\n.RE\n")
endforeach()
file(WRITE "${PAGE}" "${before}${laid}${after}")
