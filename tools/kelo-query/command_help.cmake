# SPDX-License-Identifier: MIT
# cmake -DTOOL=<kelo-query> -DOUTPUT=<commands.h2m> -P command_help.cmake
#
# The manual page's COMMANDS section, for help2man to include: each command's own
# --help (its usage, arguments, options and notes), for the commands that the tool's
# --help lists, so that the page names every option of every command.
function(run_help output)
    execute_process(COMMAND "${TOOL}" ${ARGN} --help OUTPUT_VARIABLE text
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${TOOL} ${ARGN} --help failed: ${status}")
    endif()
    set(${output} "${text}" PARENT_SCOPE)
endfunction()

# Text as troff shows it as it is: backslashes and hyphens escaped, and a line that
# starts with a dot or a quote kept from being read as a request.
function(troff_text output text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    if(text MATCHES "^[.']")
        set(text "\\&${text}")
    endif()
    set(${output} "${text}" PARENT_SCOPE)
endfunction()

run_help(top)
string(REGEX MATCH "\nSubcommands:\n(  [^\n]*\n)+" listed "${top}")
string(REGEX MATCHALL "\n  [a-z]+ " commands "${listed}")
if(NOT commands)
    message(FATAL_ERROR "${TOOL} --help lists no commands")
endif()

set(page "[COMMANDS]\n")
foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    run_help(help ${command})
    # The tool's own sections (Examples, Device table, Exit status) follow the
    # command's: the top-level page has them already.
    string(REGEX REPLACE "\nExamples:\n.*$" "\n" help "${help}")
    string(REPLACE ";" "\\;" help "${help}")
    string(REPLACE "\n" ";" lines "${help}")
    set(item "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^Usage: (.*)$")
            troff_text(usage "${CMAKE_MATCH_1}")
            string(APPEND page ".SS \"${usage}\"\n${description}")
        elseif(line MATCHES "^(Positionals|Options):$" OR line STREQUAL "")
            set(item "")
        elseif(line MATCHES "^  (-h,--help) ")
            set(item "help")
        elseif(line MATCHES "^  ([^ ].*[^ ])  +([^ ].*)$")
            troff_text(name "${CMAKE_MATCH_1}")
            troff_text(text "${CMAKE_MATCH_2}")
            string(APPEND page ".TP\n\\fB${name}\\fR\n${text}\n")
            set(item "option")
        elseif(line MATCHES "^  ([^ ].*[^ ])$")
            # An option too long for its column: its text follows on the next line.
            troff_text(name "${CMAKE_MATCH_1}")
            string(APPEND page ".TP\n\\fB${name}\\fR\n")
            set(item "option")
        elseif(line MATCHES "^    +([^ ].*)$")
            if(NOT item STREQUAL "help")
                troff_text(text "${CMAKE_MATCH_1}")
                string(APPEND page "${text}\n")
            endif()
        elseif(NOT usage_seen_${command})
            # The first line, before Usage, says what the command does.
            troff_text(text "${line}")
            set(description ".PP\n${text}\n")
            set(usage_seen_${command} ON)
        else()
            troff_text(text "${line}")
            string(APPEND page ".PP\n${text}\n")
        endif()
    endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${page}")
