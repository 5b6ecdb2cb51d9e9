# SPDX-License-Identifier: MIT
# Run by cpack after each generator: SHA256SUMS in the packages folder lists every
# artefact of this version, sorted by name, in the form `sha256sum -c` reads. This
# generator's own packages (CPACK_PACKAGE_FILES) are not in the folder yet.
file(GLOB artefacts LIST_DIRECTORIES false
     "${CPACK_PACKAGE_DIRECTORY}/*${CPACK_PACKAGE_VERSION}*.deb"
     "${CPACK_PACKAGE_DIRECTORY}/*${CPACK_PACKAGE_VERSION}*.tar.gz"
     "${CPACK_PACKAGE_DIRECTORY}/*${CPACK_PACKAGE_VERSION}*.zip")
set(names "")
set(lines "")
foreach(artefact IN LISTS CPACK_PACKAGE_FILES artefacts)
    cmake_path(GET artefact FILENAME name)
    if(NOT name IN_LIST names)
        file(SHA256 "${artefact}" sum)
        list(APPEND names "${name}")
        list(APPEND lines "${name}@${sum}")
    endif()
endforeach()
list(SORT lines)
set(sums "")
foreach(line IN LISTS lines)
    string(REPLACE "@" ";" line "${line}")
    list(GET line 0 name)
    list(GET line 1 sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
