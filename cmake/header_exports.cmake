# SPDX-License-Identifier: MIT
# kelo_header_exports(<variable> <header>)
# The names of the functions that the public header exports (its KELO_API
# declarations), sorted. For scripts run with cmake -P as well as for the build.
function(kelo_header_exports variable header)
    file(STRINGS "${header}" declarations REGEX "^KELO_API ")
    set(names "")
    foreach(declaration IN LISTS declarations)
        if(NOT declaration MATCHES "([A-Za-z0-9_]+)\\(")
            message(FATAL_ERROR "no function name in: ${declaration}")
        endif()
        list(APPEND names "${CMAKE_MATCH_1}")
    endforeach()
    list(SORT names)
    set(${variable} "${names}" PARENT_SCOPE)
endfunction()

# kelo_write_export_names_unit(<file> <header>)
# Writes a translation unit that takes the address of every export of <header>, so that
# compiling it and listing its undefined symbols gives each export's link name.
function(kelo_write_export_names_unit file header)
    kelo_header_exports(functions "${header}")
    set(text "// Generated from ${header}: names every export, so that its link name is emitted.\n")
    string(APPEND text "#include \"${header}\"\n\nextern void* const kExports[];\nvoid* const kExports[] = {\n")
    foreach(function IN LISTS functions)
        string(APPEND text "    reinterpret_cast<void*>(&${function}),\n")
    endforeach()
    string(APPEND text "};\n")
    file(WRITE "${file}" "${text}")
endfunction()
