# The package through which an application links the library from an installation: the libraries as
# one exported set in the namespace Zelvor::, ZelvorConfig.cmake with its version file, pkg-config
# files, and the public headers under include/zelvor. Applications name Zelvor::zelvor and
# Zelvor::zelvor_ui; the other libraries are in the set because static libraries carry their links.
include(CMakePackageConfigHelpers)

set(ZELVOR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zelvor)

install(TARGETS ${ZELVOR_LIBRARIES} zelvor_deps EXPORT ZelvorTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT ZelvorTargets NAMESPACE Zelvor:: DESTINATION ${ZELVOR_PACKAGE_DIR})
# The screens' resources (string tables, images, animations): resources/ as the folder
# ZelvorViewAssets.bundle, less the sample program's site. ZelvorConfig.cmake names the installed folder
# Zelvor_VIEW_ASSETS_DIR, zelvor_ui.pc its variable viewassetsdir (ui/kit/ZLVViewAssets.h).
set(ZELVOR_VIEW_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/zelvor/ZelvorViewAssets.bundle)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${ZELVOR_VIEW_ASSETS_DIR}
    PATTERN sample-site EXCLUDE)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZelvorConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/ZelvorConfig.cmake INSTALL_DESTINATION ${ZELVOR_PACKAGE_DIR}
    PATH_VARS ZELVOR_VIEW_ASSETS_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ZelvorConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/ZelvorConfig.cmake
    ${PROJECT_BINARY_DIR}/package/ZelvorConfigVersion.cmake DESTINATION ${ZELVOR_PACKAGE_DIR})

# The headers an application includes: those of the two libraries it links, the main loop it runs
# the library on, the toolkit it hosts the screens in, and every header they include
# (cmake/ZelvorInstallHeaders.cmake follows the includes when installing, so a new header or include
# needs no rule here). The toolkit's part is what a host application and its tests use: the window, the
# view controllers and the navigation controller that present or push the widget, the snapshot canvas
# that writes a window as a picture, and the input they send (touches, taps, pans, typing, alert
# actions) with the recorder of what the toolkit presented and opened.
set(ZELVOR_HEADER_FOLDERS ${ZELVOR_LIBRARY_zelvor_FOLDERS} ${ZELVOR_LIBRARY_zelvor_ui_FOLDERS}
    platform/mainloop)
set(ZELVOR_HEADER_FILES
    platform/ui/views/ZLVWindow.h
    platform/ui/controllers/ZLVViewController.h
    platform/ui/controllers/ZLVNavigationController.h
    platform/ui/controllers/ZLVAlertController.h
    platform/ui/graphics/ZLVSnapshotCanvas.h
    platform/ui/input/ZLVTouch.h
    platform/ui/input/ZLVTapGestureRecognizer.h
    platform/ui/input/ZLVPanGestureRecognizer.h
    platform/ui/controls/ZLVTextField.h
    platform/ui/views/ZLVUIRecorder.h)
install(CODE "
    set(ZELVOR_HEADER_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(ZELVOR_HEADER_FOLDERS \"${ZELVOR_HEADER_FOLDERS}\")
    set(ZELVOR_HEADER_FILES \"${ZELVOR_HEADER_FILES}\")
    set(ZELVOR_HEADER_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}/zelvor\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/ZelvorInstallHeaders.cmake\")")

# `name` followed by every library it links, each after all those that link it (the order a static
# link needs).
function(zelvor_link_order out name)
    set(order ${name})
    foreach(link IN LISTS ZELVOR_LIBRARY_${name}_LINKS)
        zelvor_link_order(linked ${link})
        list(APPEND order ${linked})
    endforeach()
    # The last place of each library is after every library linking it.
    list(REVERSE order)
    list(REMOVE_DUPLICATES order)
    list(REVERSE order)
    set(${out} ${order} PARENT_SCOPE)
endfunction()

# `-l` flags of the static libraries in `name`'s link order, less those of `required` (a library whose
# pkg-config file this one requires).
function(zelvor_pkg_config_libs out name required)
    zelvor_link_order(order ${name})
    set(skip)
    if(required)
        zelvor_link_order(skip ${required})
    endif()
    set(flags "")
    foreach(library IN LISTS order)
        get_target_property(type ${library} TYPE)
        if(type STREQUAL "STATIC_LIBRARY" AND NOT library IN_LIST skip)
            string(APPEND flags " -l${library}")
        endif()
    endforeach()
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# The prefix relative to the pkg-config folder, so that the files hold wherever the tree is installed.
file(RELATIVE_PATH ZELVOR_PC_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" ZELVOR_PC_PREFIX ${ZELVOR_PC_PREFIX})
set(ZELVOR_PC_REQUIRES_PRIVATE)
foreach(entry IN LISTS ZELVOR_PKG_CONFIG_MODULES)
    string(REGEX REPLACE "^[^:]*:" "" module ${entry})
    list(APPEND ZELVOR_PC_REQUIRES_PRIVATE ${module})
endforeach()
list(APPEND ZELVOR_PC_REQUIRES_PRIVATE zlib)
list(JOIN ZELVOR_PC_REQUIRES_PRIVATE " " ZELVOR_PC_REQUIRES_PRIVATE)

set(ZELVOR_PC_VARIABLES "")
set(ZELVOR_PC_NAME Zelvor)
set(ZELVOR_PC_DESCRIPTION "Indoor positioning and wayfinding")
set(ZELVOR_PC_REQUIRES nlohmann_json)
zelvor_pkg_config_libs(ZELVOR_PC_LIBS zelvor "")
set(ZELVOR_PC_LIBS_PRIVATE -pthread)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZelvorPkgConfig.pc.in ${PROJECT_BINARY_DIR}/package/zelvor.pc @ONLY)

set(ZELVOR_PC_VARIABLES "viewassetsdir=\${prefix}/${ZELVOR_VIEW_ASSETS_DIR}")
set(ZELVOR_PC_NAME "Zelvor screens")
set(ZELVOR_PC_DESCRIPTION "Ready-made screens of the Zelvor indoor positioning and wayfinding library")
set(ZELVOR_PC_REQUIRES zelvor)
set(ZELVOR_PC_REQUIRES_PRIVATE)
foreach(entry IN LISTS ZELVOR_UI_PKG_CONFIG_MODULES)
    string(REGEX REPLACE "^[^:]*:" "" module ${entry})
    list(APPEND ZELVOR_PC_REQUIRES_PRIVATE ${module})
endforeach()
list(JOIN ZELVOR_PC_REQUIRES_PRIVATE " " ZELVOR_PC_REQUIRES_PRIVATE)
zelvor_pkg_config_libs(ZELVOR_PC_LIBS zelvor_ui zelvor)
set(ZELVOR_PC_LIBS_PRIVATE "")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZelvorPkgConfig.pc.in ${PROJECT_BINARY_DIR}/package/zelvor_ui.pc @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/package/zelvor.pc ${PROJECT_BINARY_DIR}/package/zelvor_ui.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
