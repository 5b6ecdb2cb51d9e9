# SPDX-License-Identifier: MIT
# Warnings for the project's own targets; errors when KELO_WERROR is on (as in CI).
function(kelo_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KELO_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 $<$<BOOL:${KELO_WERROR}>:-Werror>)
    endif()
endfunction()
