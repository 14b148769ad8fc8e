# Every dependency comes from Debian's packages (scripts/setup.sh installs them).
# zelvor::deps bundles what the engine's .cpp files use; public headers include none of them but
# nlohmann-json's forward declarations.
find_package(PkgConfig REQUIRED)
# The pkg-config modules, as prefix:module. The installed package finds the same ones
# (cmake/ZelvorConfig.cmake.in) and zelvor.pc requires them.
set(ZELVOR_PKG_CONFIG_MODULES
    ZELVOR_BOTAN:botan-2 ZELVOR_SQLITE:sqlite3 ZELVOR_CURL:libcurl ZELVOR_ZIP:libzip
    ZELVOR_CLIPPER:polyclipping
    # The public interface's text helpers take Unicode's character classes and case mapping from ICU;
    # the screens' texts take the locale's hour cycle and measurement system from its i18n part.
    ZELVOR_ICU:icu-uc ZELVOR_ICU_I18N:icu-i18n
    # Property lists (the AR path configurations) in both forms: libplist reads the values, libxml2 first
    # checks the XML form and says where it is malformed.
    ZELVOR_PLIST:libplist-2.0 ZELVOR_LIBXML:libxml-2.0)
foreach(entry IN LISTS ZELVOR_PKG_CONFIG_MODULES)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 prefix)
    list(GET entry 1 module)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
endforeach()
# The drawing services' own modules (zelvor_platform_ui links them privately; zelvor_ui.pc requires
# them): Cairo draws the snapshots of view trees and Pango sets their texts; libpng, libjpeg-turbo and
# giflib decode images.
set(ZELVOR_UI_PKG_CONFIG_MODULES ZELVOR_CAIRO:cairo ZELVOR_PANGOCAIRO:pangocairo ZELVOR_PNG:libpng16
    ZELVOR_JPEG:libjpeg ZELVOR_GIF:libgif)
foreach(entry IN LISTS ZELVOR_UI_PKG_CONFIG_MODULES)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 prefix)
    list(GET entry 1 module)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
endforeach()
find_package(nlohmann_json 3 REQUIRED)
find_package(ZLIB REQUIRED)

add_library(zelvor_deps INTERFACE)
target_link_libraries(zelvor_deps INTERFACE
    PkgConfig::ZELVOR_BOTAN PkgConfig::ZELVOR_SQLITE PkgConfig::ZELVOR_CURL
    PkgConfig::ZELVOR_ZIP PkgConfig::ZELVOR_CLIPPER nlohmann_json::nlohmann_json ZLIB::ZLIB)
add_library(zelvor::deps ALIAS zelvor_deps)
