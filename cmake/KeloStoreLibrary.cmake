# kelo_add_store_library(<target> <sources>...)
#
# A shared library that presents itself as the store: it is named Tabulor, so it can
# stand in for any other store at load time, and it carries the platform's glue that
# turns its store_abi functions into CTabulor's virtual table: the Itanium layout of
# GCC on Linux, the Microsoft one on Windows.
function(kelo_add_store_library target)
    if(WIN32)
        add_library(${target} SHARED ${ARGN} "${PROJECT_SOURCE_DIR}/store_abi/msvc_vtable.cpp"
                                             "${PROJECT_SOURCE_DIR}/store_abi/msvc_vtable.def")
        set_target_properties(${target} PROPERTIES PREFIX "")
        kelo_version_info(${target} "Device-information store")
    else()
        add_library(${target} SHARED ${ARGN} "${PROJECT_SOURCE_DIR}/store_abi/itanium_vtable.cpp")
    endif()
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}"
                                                 "${PROJECT_SOURCE_DIR}/src")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME Tabulor)
    kelo_warnings(${target})
endfunction()
