# SPDX-License-Identifier: MIT
# cmake -DEXIT=<code> [-DINPUT=<file>] [-DSTDOUT=<golden file>] [-DSTDOUT_MATCHES=<regex>]
#       [-DSTDOUT_LACKS=<regex>] [-DSTDERR=<regex>] -P run_tool.cmake -- <command> [<argument>...]
#
# Runs a command as a person would, with INPUT as its standard input, and checks what
# it did: its exit code; its output against a golden file (line ends aside), against a
# regular expression it must match, and one it must not; and its error output, whole,
# against a regular expression, or else that there is none. With
# KELO_UPDATE_GOLDEN set in the environment, the output is written to the golden
# file instead.

set(command "")
set(after_separator OFF)
foreach(index RANGE 1 ${CMAKE_ARGC})
    if(index EQUAL CMAKE_ARGC)
        break()
    endif()
    if(after_separator)
        list(APPEND command "${CMAKE_ARGV${index}}")
    elseif(CMAKE_ARGV${index} STREQUAL "--")
        set(after_separator ON)
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "no command after --")
endif()

set(input "")
if(INPUT)
    set(input INPUT_FILE "${INPUT}")
endif()
execute_process(COMMAND ${command} ${input} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

set(failures "")
if(NOT code STREQUAL EXIT)
    string(APPEND failures "exit code ${code}, expected ${EXIT}\n")
endif()
if(STDOUT)
    if(DEFINED ENV{KELO_UPDATE_GOLDEN})
        file(WRITE "${STDOUT}" "${out}")
    endif()
    file(READ "${STDOUT}" expected)
    string(REPLACE "\r\n" "\n" expected "${expected}")
    if(NOT out STREQUAL expected)
        string(APPEND failures "output differs from ${STDOUT}:\n"
                               "--- expected\n${expected}--- got\n${out}---\n")
    endif()
endif()
if(DEFINED STDOUT_MATCHES AND NOT out MATCHES "${STDOUT_MATCHES}")
    string(APPEND failures "output does not match ${STDOUT_MATCHES}:\n${out}")
endif()
if(DEFINED STDOUT_LACKS AND out MATCHES "${STDOUT_LACKS}")
    string(APPEND failures "output matches ${STDOUT_LACKS}:\n${out}")
endif()
if(DEFINED STDERR)
    if(NOT err MATCHES "^${STDERR}$")
        string(APPEND failures "error output does not match ${STDERR}:\n${err}")
    endif()
elseif(NOT err STREQUAL "")
    string(APPEND failures "unexpected error output:\n${err}")
endif()

if(failures)
    string(REPLACE ";" " " shown "${command}")
    # NOTICE prints the text as it is; FATAL_ERROR would reflow it.
    message(NOTICE "${shown}\n${failures}")
    message(FATAL_ERROR "the command did not do what was expected")
endif()
