# What the Windows cross build (cmake/mingw-w64-x86_64.cmake) takes from this
# Debian machine instead of from MinGW packages, which do not exist for it:
#  - CLI11 and nlohmann-json, header-only: their folders, and nothing else of
#    /usr/include, on the cross compiler's include path, behind the same
#    package names and targets as in the native build;
#  - GoogleTest, built from Debian's source package with the cross compiler;
#  - SQLite, built from the amalgamation that scripts/fetch-sqlite unpacks,
#    as the target SQLite::SQLite3 that FindSQLite3 gives the native build.

set(VX30_HOST_INCLUDE_DIR "/usr/include" CACHE PATH
    "Where the host's header-only CLI11 and nlohmann-json live")
set(VX30_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources to build with the cross compiler")
if(DEFINED ENV{VX30_CACHE_DIR})
    set(vx30_cache_default "$ENV{VX30_CACHE_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(vx30_cache_default "$ENV{XDG_CACHE_HOME}/vx30-remote")
else()
    set(vx30_cache_default "$ENV{HOME}/.cache/vx30-remote")
endif()
set(VX30_SQLITE_SOURCE_DIR "${vx30_cache_default}/sqlite" CACHE PATH
    "Folder with sqlite3.c and sqlite3.h (scripts/fetch-sqlite puts them there)")

# Header-only packages: a folder of links to just their headers, and a
# package configuration of our own for each, found by find_package as usual.
set(vx30_host_headers "${CMAKE_BINARY_DIR}/host-headers")
set(vx30_host_packages "${CMAKE_BINARY_DIR}/host-packages")
function(vx30_host_header_package package target header_folder version_file)
    if(NOT EXISTS "${VX30_HOST_INCLUDE_DIR}/${header_folder}")
        message(FATAL_ERROR "${VX30_HOST_INCLUDE_DIR}/${header_folder} is missing: run scripts/install-deps")
    endif()
    file(MAKE_DIRECTORY "${vx30_host_headers}")
    file(CREATE_LINK "${VX30_HOST_INCLUDE_DIR}/${header_folder}"
         "${vx30_host_headers}/${header_folder}" SYMBOLIC)
    set(folder "${vx30_host_packages}/${package}")
    file(WRITE "${folder}/${package}Config.cmake"
        "if(NOT TARGET ${target})\n"
        "    add_library(${target} INTERFACE IMPORTED)\n"
        "    set_target_properties(${target} PROPERTIES\n"
        "        INTERFACE_INCLUDE_DIRECTORIES \"${vx30_host_headers}\")\n"
        "endif()\n")
    configure_file("${version_file}" "${folder}/${package}ConfigVersion.cmake" COPYONLY)
    set(${package}_DIR "${folder}" CACHE PATH "" FORCE)
endfunction()
vx30_host_header_package(CLI11 CLI11::CLI11 CLI /usr/share/cmake/CLI11/CLI11ConfigVersion.cmake)
vx30_host_header_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann
    /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)

# SQLite: a static library from the amalgamation. FindSQLite3 takes the two
# cache entries as found and leaves the existing SQLite::SQLite3 alone, so
# find_package(SQLite3) works unchanged in the cross build.
if(NOT EXISTS "${VX30_SQLITE_SOURCE_DIR}/sqlite3.c")
    message(FATAL_ERROR "No SQLite amalgamation in ${VX30_SQLITE_SOURCE_DIR}: run scripts/fetch-sqlite")
endif()
enable_language(C)
add_library(vx30_sqlite3 STATIC "${VX30_SQLITE_SOURCE_DIR}/sqlite3.c")
target_include_directories(vx30_sqlite3 SYSTEM PUBLIC "${VX30_SQLITE_SOURCE_DIR}")
target_compile_definitions(vx30_sqlite3 PRIVATE
    SQLITE_THREADSAFE=1 SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_FOREIGN_KEYS=1)
# Upstream's code, upstream's warnings: not ours to fix.
target_compile_options(vx30_sqlite3 PRIVATE -w)
set_target_properties(vx30_sqlite3 PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
add_library(SQLite::SQLite3 ALIAS vx30_sqlite3)
set(SQLite3_INCLUDE_DIR "${VX30_SQLITE_SOURCE_DIR}" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY vx30_sqlite3 CACHE STRING "" FORCE)

# GoogleTest with the cross compiler, without our warning flags.
function(vx30_cross_googletest)
    if(NOT EXISTS "${VX30_GTEST_SOURCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR "${VX30_GTEST_SOURCE_DIR} is missing: run scripts/install-deps")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    # It names its targets GTest::gtest, GTest::gmock and so on, as the
    # installed package does.
    add_subdirectory("${VX30_GTEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL SYSTEM)
endfunction()
