# SPDX-License-Identifier: MIT
# Run by cpack on the Debian package's staging tree, before it is packed: Debian keeps
# manual pages compressed with gzip -9n (lintian's uncompressed-manual-page), whatever
# install() rule installed them.
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER pages INCLUDE REGEX "/share/man/[^/]+/[^/]+$")
list(FILTER pages EXCLUDE REGEX "\\.gz$")
foreach(page IN LISTS pages)
    if(NOT IS_SYMLINK "${page}")
        execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
