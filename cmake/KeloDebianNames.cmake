# SPDX-License-Identifier: MIT
# The Debian packages, one for each install component of the release (KeloInstall.cmake),
# named as Debian names such packages: the runtime library for its SONAME, the files to
# build against as its -dev, the tool for itself, and the debug files as -dbg.
string(TOLOWER "${PROJECT_NAME}" kelo_lower_name)
set(KELO_DEBIAN_PACKAGE_runtime "lib${kelo_lower_name}${PROJECT_VERSION_MAJOR}")
set(KELO_DEBIAN_PACKAGE_development "lib${kelo_lower_name}-dev")
set(KELO_DEBIAN_PACKAGE_tool "kelo-query")
set(KELO_DEBIAN_PACKAGE_store "${kelo_lower_name}-stand-in-store")
set(KELO_DEBIAN_PACKAGE_debug "${kelo_lower_name}-dbg")
# Up to 1.1, a single package of this name held everything; now it is a transitional
# package, of the component "former", that holds nothing but its documentation folder.
set(KELO_DEBIAN_PACKAGE_former "${kelo_lower_name}")
set(KELO_DEBIAN_COMPONENTS runtime development tool store debug)
set(KELO_DEBIAN_DEVELOPMENT_PACKAGE "${KELO_DEBIAN_PACKAGE_development}")
set(KELO_DEBIAN_FORMER_PACKAGE "${KELO_DEBIAN_PACKAGE_former}")
