# SPDX-License-Identifier: MIT
# cmake -DASSEMBLY=<file.s> -P asynchronous_tables.cmake
#
# Makes the C++ exception tables of clang's assembly for the Microsoft ABI those of an
# /EHa build: each function's EHFlags word loses its "synchronous exceptions only" bit,
# which is what makes the runtime's catch (...) take structured exceptions too. (clang
# 14's -fasync-exceptions stops with an internal error on a try block.)
file(READ "${ASSEMBLY}" text)
string(REGEX MATCHALL "\\.long[ \t]+1[ \t]+# EHFlags" synchronous "${text}")
list(LENGTH synchronous count)
if(count EQUAL 0)
    message(FATAL_ERROR "${ASSEMBLY}: no function has C++ exception tables")
endif()
string(REGEX REPLACE "\\.long[ \t]+1([ \t]+# EHFlags)" ".long 0\\1" text "${text}")
file(WRITE "${ASSEMBLY}" "${text}")
