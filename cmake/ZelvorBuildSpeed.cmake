# What keeps the build fast as the code grows: a compiler cache when one is installed, precompiled
# headers, and an optional unity build of the libraries.

option(ZELVOR_UNITY_BUILD "Compile the libraries as unity units (several .cpp files per compiler run)" OFF)
set(ZELVOR_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity unit")
option(ZELVOR_PRECOMPILED_HEADERS "Use precompiled headers" ON)

find_program(ZELVOR_CCACHE ccache)
if(ZELVOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # Precompiled headers are cached too, given these sloppiness settings.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${ZELVOR_CCACHE})
endif()

# The library files that read or write JSON with nlohmann-json share one precompiled header; the
# others do not pay for it.
function(zelvor_json_precompiled_header target)
    if(NOT ZELVOR_PRECOMPILED_HEADERS)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(json_users 0)
    foreach(src IN LISTS sources)
        file(STRINGS ${src} includes REGEX "^#include <nlohmann/")
        if(includes)
            math(EXPR json_users "${json_users} + 1")
        else()
            set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    if(json_users GREATER 0)
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/ZelvorJsonPch.h)
    endif()
endfunction()

# Every test program uses GoogleTest and much of the standard library: one precompiled header, built
# once by the first test program and reused by the others.
function(zelvor_test_precompiled_header target)
    if(NOT ZELVOR_PRECOMPILED_HEADERS)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY ZELVOR_TEST_PCH_OWNER)
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/ZelvorTestPch.h)
        set_property(GLOBAL PROPERTY ZELVOR_TEST_PCH_OWNER ${target})
    endif()
endfunction()
