# The libraries of cmake/ZelvorLibraries.txt: one per row, made of the .cpp files of its folders (less
# those in a folder another row names), linking the libraries of its row. A library without sources yet
# is an interface target, so that programs can link it before its folders fill.

include(GNUInstallDirs)

set(ZELVOR_LIBRARY_TABLE ${CMAKE_CURRENT_LIST_DIR}/ZelvorLibraries.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVOR_LIBRARY_TABLE})

# Reads the table into ZELVOR_LIBRARIES (names in table order), ZELVOR_LIBRARY_<name>_LINKS and
# ZELVOR_LIBRARY_<name>_FOLDERS.
function(zelvor_read_library_table)
    file(STRINGS ${ZELVOR_LIBRARY_TABLE} rows REGEX "^[^#].*\\|")
    set(names)
    foreach(row IN LISTS rows)
        string(REPLACE "|" ";" fields "${row}")
        list(LENGTH fields count)
        if(NOT count EQUAL 3)
            message(FATAL_ERROR "${ZELVOR_LIBRARY_TABLE}: a row has library | links | folders: ${row}")
        endif()
        list(GET fields 0 name)
        list(GET fields 1 links)
        list(GET fields 2 folders)
        string(STRIP "${name}" name)
        separate_arguments(links UNIX_COMMAND "${links}")
        list(REMOVE_ITEM links "-")
        separate_arguments(folders UNIX_COMMAND "${folders}")
        list(APPEND names ${name})
        set(ZELVOR_LIBRARY_${name}_LINKS ${links} PARENT_SCOPE)
        set(ZELVOR_LIBRARY_${name}_FOLDERS ${folders} PARENT_SCOPE)
    endforeach()
    set(ZELVOR_LIBRARIES ${names} PARENT_SCOPE)
endfunction()

# The library owning `path` (a folder or file relative to the source root): the one naming the
# longest folder that holds it; empty when none does.
function(zelvor_library_of out path)
    set(best "")
    set(bestLength 0)
    foreach(name IN LISTS ZELVOR_LIBRARIES)
        foreach(folder IN LISTS ZELVOR_LIBRARY_${name}_FOLDERS)
            string(LENGTH "${folder}" length)
            string(FIND "${path}/" "${folder}/" at)
            if(at EQUAL 0 AND length GREATER bestLength)
                set(best ${name})
                set(bestLength ${length})
            endif()
        endforeach()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Files include each other from the source root; an installed application finds the same paths under
# include/zelvor.
set(ZELVOR_INCLUDE_DIRECTORIES
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zelvor>)

function(zelvor_add_libraries)
    foreach(name IN LISTS ZELVOR_LIBRARIES)
        set(sources)
        foreach(folder IN LISTS ZELVOR_LIBRARY_${name}_FOLDERS)
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
            foreach(src IN LISTS found)
                file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
                zelvor_library_of(owner ${rel})
                if(owner STREQUAL name)
                    list(APPEND sources ${src})
                endif()
            endforeach()
        endforeach()
        if(sources)
            add_library(${name} STATIC ${sources})
            target_include_directories(${name} PUBLIC ${ZELVOR_INCLUDE_DIRECTORIES})
            target_link_libraries(${name} PUBLIC ${ZELVOR_LIBRARY_${name}_LINKS})
            # Applications compile the headers as C++20 too.
            target_compile_features(${name} PUBLIC cxx_std_20)
            zelvor_set_warnings(${name})
            set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZELVOR_UNITY_BUILD}
                UNITY_BUILD_BATCH_SIZE ${ZELVOR_UNITY_BATCH_SIZE})
        else()
            add_library(${name} INTERFACE)
            target_include_directories(${name} INTERFACE ${ZELVOR_INCLUDE_DIRECTORIES})
            target_link_libraries(${name} INTERFACE ${ZELVOR_LIBRARY_${name}_LINKS})
            target_compile_features(${name} INTERFACE cxx_std_20)
        endif()
    endforeach()
endfunction()
