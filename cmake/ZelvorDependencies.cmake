# Every dependency comes from Debian's packages (scripts/setup.sh installs them).
# zelvor::deps bundles what the engine's .cpp files use; public headers include none of them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZELVOR_BOTAN REQUIRED IMPORTED_TARGET botan-2)
pkg_check_modules(ZELVOR_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ZELVOR_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ZELVOR_ZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZELVOR_CLIPPER REQUIRED IMPORTED_TARGET polyclipping)
find_package(nlohmann_json 3 REQUIRED)
find_package(ZLIB REQUIRED)

add_library(zelvor_deps INTERFACE)
target_link_libraries(zelvor_deps INTERFACE
    PkgConfig::ZELVOR_BOTAN PkgConfig::ZELVOR_SQLITE PkgConfig::ZELVOR_CURL
    PkgConfig::ZELVOR_ZIP PkgConfig::ZELVOR_CLIPPER nlohmann_json::nlohmann_json ZLIB::ZLIB)
add_library(zelvor::deps ALIAS zelvor_deps)
