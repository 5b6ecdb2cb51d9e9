# SPDX-License-Identifier: MIT
# cmake -DDOCUMENT=<file> -DSHOWN=<files> -P document_shows.cmake
# The document holds the text of each file as it is: a tool's output as its golden file
# holds it, or a program as the tests build it, so that the document cannot go stale.
file(READ "${DOCUMENT}" document)
foreach(file IN LISTS SHOWN)
    file(READ "${file}" text)
    string(FIND "${document}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${DOCUMENT} does not show ${file} as it is")
    endif()
endforeach()
