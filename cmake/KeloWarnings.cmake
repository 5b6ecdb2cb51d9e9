# SPDX-License-Identifier: MIT
# Warnings for the project's own targets; errors when KELO_WERROR is on (as in CI).
# None when KELO_WARNINGS is off (by default, in a parent project's build).
function(kelo_warnings target)
    if(NOT KELO_WARNINGS)
        return()
    endif()
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KELO_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 $<$<BOOL:${KELO_WERROR}>:-Werror>)
    endif()
endfunction()
