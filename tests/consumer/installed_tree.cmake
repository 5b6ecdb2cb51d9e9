# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DREADELF=<readelf>
#       -DSUBSTITUTE_STORE_DIR=<directory of another libTabulor.so> -P installed_tree.cmake
#
# The installed tree: every file where the layout puts it, the library's version links,
# run paths that move with the prefix and leave LD_LIBRARY_PATH in charge, and the
# installed kelo-query answering from the sample table with nothing set. The Debian
# packages' tree holds no Tabulor.ini, and its documents lie in the -dev package's
# folder: its store reads the table under /etc, which is named for it here.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

set(prefix "${WORK_DIR}/prefix")
kelo_install_fresh("${prefix}")

string(REGEX MATCH "^[0-9]+" major "${VERSION}")
set(library "${LIBDIR}/libKeloCaptureCardID.so.${VERSION}")
set(debian OFF)
set(docdir "${DOCDIR}")
if(ARTEFACT MATCHES "\\.deb$")
    set(debian ON)
    set(docdir "${DATADIR}/doc/libkelocapturecardid-dev")
endif()
set(files
    "${BINDIR}/kelo-query"
    "${library}"
    "${LIBDIR}/KeloCaptureCardID/libTabulor.so"
    "${INCLUDEDIR}/KeloCaptureCardID.h"
    "${INCLUDEDIR}/KeloDirectShow.h"
    "${DATADIR}/KeloCaptureCardID/devices.ini"
    "${docdir}/README.md"
    "${docdir}/docs/using.md"
    "${MANDIR}/man1/kelo-query.1"
    "${DATADIR}/bash-completion/completions/kelo-query"
    "${LIBDIR}/cmake/KeloCaptureCardID/KeloCaptureCardIDConfig.cmake"
    "${LIBDIR}/cmake/KeloCaptureCardID/KeloCaptureCardIDConfigVersion.cmake"
    "${LIBDIR}/cmake/KeloCaptureCardID/KeloCaptureCardIDTargets.cmake"
    "${LIBDIR}/pkgconfig/KeloCaptureCardID.pc")
foreach(file IN LISTS files)
    # The Debian package holds its manual pages compressed, as Debian does.
    if(ARTEFACT MATCHES "\\.deb$" AND file MATCHES "(^|/)man/man[^/]+/[^/]+$")
        string(APPEND file ".gz")
    endif()
    if(NOT EXISTS "${prefix}/${file}" OR IS_SYMLINK "${prefix}/${file}")
        message(SEND_ERROR "not installed as a file: ${file}")
    endif()
endforeach()

if(NOT debian)
    list(APPEND files "${DOCDIR}/LICENSE")
endif()
foreach(file "${LIBDIR}/Tabulor.ini" "${LIBDIR}/libTabulor.so")
    if(EXISTS "${prefix}/${file}" OR IS_SYMLINK "${prefix}/${file}")
        message(SEND_ERROR "${file} is in the system library folder; the store's files belong "
                           "in ${LIBDIR}/KeloCaptureCardID/")
    endif()
endforeach()

# link | the file it must lead to
set(links
    "${LIBDIR}/libKeloCaptureCardID.so|${LIBDIR}/libKeloCaptureCardID.so.${major}"
    "${LIBDIR}/libKeloCaptureCardID.so.${major}|${library}")
if(debian)
    if(EXISTS "${prefix}/${LIBDIR}/KeloCaptureCardID/Tabulor.ini")
        message(SEND_ERROR "the Debian packages hold a Tabulor.ini, which would hide the table "
                           "under /etc")
    endif()
else()
    list(APPEND links
         "${LIBDIR}/KeloCaptureCardID/Tabulor.ini|${DATADIR}/KeloCaptureCardID/devices.ini")
endif()
foreach(link IN LISTS links)
    string(REPLACE "|" ";" link "${link}")
    list(GET link 0 path)
    list(GET link 1 target)
    if(NOT IS_SYMLINK "${prefix}/${path}")
        message(SEND_ERROR "not installed as a link: ${path}")
        continue()
    endif()
    file(READ_SYMLINK "${prefix}/${path}" content)
    if(IS_ABSOLUTE "${content}")
        message(SEND_ERROR "${path} leads to an absolute path, ${content}; it breaks when the "
                           "prefix moves")
    endif()
    cmake_path(GET path PARENT_PATH directory)
    cmake_path(ABSOLUTE_PATH content BASE_DIRECTORY "${prefix}/${directory}" NORMALIZE
               OUTPUT_VARIABLE reached)
    cmake_path(SET wanted NORMALIZE "${prefix}/${target}")
    if(NOT reached STREQUAL wanted)
        message(SEND_ERROR "${path} leads to ${content}, not to ${target}")
    endif()
endforeach()

# readelf's dynamic section of an installed binary, fails the test on an error.
function(dynamic_section out file)
    execute_process(COMMAND "${READELF}" -d "${prefix}/${file}" OUTPUT_VARIABLE dynamic
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${dynamic}" PARENT_SCOPE)
endfunction()

dynamic_section(dynamic "${library}")
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libKeloCaptureCardID\\.so\\.${major}\\]")
    message(SEND_ERROR "${library}'s SONAME is not libKeloCaptureCardID.so.${major}:\n${dynamic}")
endif()
# A DT_RPATH would be searched before LD_LIBRARY_PATH, and so stop a host from putting
# its own store in place of ours; a path that is not $ORIGIN-relative would not move
# with the prefix, or would lead back into the build tree.
foreach(file "${library}" "${BINDIR}/kelo-query")
    dynamic_section(dynamic "${file}")
    if(dynamic MATCHES "\\(RPATH\\)")
        message(SEND_ERROR "${file} has a DT_RPATH, which LD_LIBRARY_PATH cannot override")
    endif()
    if(NOT dynamic MATCHES "\\(RUNPATH\\)[^\n]*\\[([^]\n]*)\\]")
        message(SEND_ERROR "${file} has no run path, so it does not find the installed libraries")
        continue()
    endif()
    string(REPLACE ":" ";" entries "${CMAKE_MATCH_1}")
    foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^\\$ORIGIN(/|$)")
            message(SEND_ERROR "${file}'s run path holds ${entry}, which is not $ORIGIN-relative")
        endif()
    endforeach()
endforeach()

set(kelo_query "${prefix}/${BINDIR}/kelo-query")
set(answer "GetStreamEngineName +\"")

# Nothing set: the library beside the tool, the store in its folder beside the library,
# the sample table beside the store (for the Debian tree, the table under /etc, named).
kelo_table_environment(table_environment "${prefix}")
kelo_run(output UNSET TABULOR_DEVICE_TABLE LD_LIBRARY_PATH ENV ${table_environment}
         COMMAND "${kelo_query}" "${KELO_SAMPLE_DEVICE}")
if(NOT output MATCHES "${answer}Example UVC Stream Engine\"")
    message(SEND_ERROR "kelo-query, with nothing set, did not answer from the sample "
                       "table:\n${output}")
endif()

# TABULOR_DEVICE_TABLE names a table of the user's own, which wins over Tabulor.ini.
file(WRITE "${WORK_DIR}/own.ini" "[USB\\VID_F1A0&PID_0101]\nStreamEngineName = Own Engine\n")
kelo_run(output UNSET LD_LIBRARY_PATH ENV "TABULOR_DEVICE_TABLE=${WORK_DIR}/own.ini"
         COMMAND "${kelo_query}" "${KELO_SAMPLE_DEVICE}")
if(NOT output MATCHES "${answer}Own Engine\"")
    message(SEND_ERROR "kelo-query did not answer from TABULOR_DEVICE_TABLE:\n${output}")
endif()

# Another libTabulor.so, put first on LD_LIBRARY_PATH, answers in place of ours.
kelo_run(output ENV "LD_LIBRARY_PATH=${SUBSTITUTE_STORE_DIR}"
         COMMAND "${kelo_query}" "${KELO_SAMPLE_DEVICE}")
if(NOT output MATCHES "${answer}substitute:StreamEngineName\"")
    message(SEND_ERROR "the installed kelo-query did not load the store on LD_LIBRARY_PATH:\n"
                       "${output}")
endif()
