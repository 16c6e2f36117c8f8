# The vx30_web library: src/web/*.cpp and the page's files embedded into a
# generated source. The page's own files are in resources/web; uPlot comes
# from npm (scripts/fetch-web-deps, run by scripts/install-deps) into a cache
# outside the tree, and only its built files are embedded.
if(DEFINED ENV{VX30_CACHE_DIR})
    set(vx30_web_cache "$ENV{VX30_CACHE_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(vx30_web_cache "$ENV{XDG_CACHE_HOME}/vx30-remote")
else()
    set(vx30_web_cache "$ENV{HOME}/.cache/vx30-remote")
endif()
set(VX30_WEB_NODE_MODULES "${vx30_web_cache}/web-node/node_modules" CACHE PATH
    "node_modules with uplot (scripts/fetch-web-deps)")
set(vx30_uplot_js "${VX30_WEB_NODE_MODULES}/uplot/dist/uPlot.iife.min.js")
set(vx30_uplot_css "${VX30_WEB_NODE_MODULES}/uplot/dist/uPlot.min.css")
if(NOT EXISTS "${vx30_uplot_js}" OR NOT EXISTS "${vx30_uplot_css}")
    message(FATAL_ERROR "uPlot is missing in ${VX30_WEB_NODE_MODULES}: run scripts/install-deps "
                        "(or scripts/fetch-web-deps), or set VX30_WEB_NODE_MODULES")
endif()

find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)

file(GLOB vx30_web_pages CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/resources/web/*.html ${PROJECT_SOURCE_DIR}/resources/web/*.css
    ${PROJECT_SOURCE_DIR}/resources/web/*.js ${PROJECT_SOURCE_DIR}/resources/web/*.svg)
set(vx30_web_entries "")
foreach(page ${vx30_web_pages})
    get_filename_component(name ${page} NAME)
    list(APPEND vx30_web_entries "/${name}=${page}")
endforeach()
list(APPEND vx30_web_entries "/uplot.js=${vx30_uplot_js}" "/uplot.css=${vx30_uplot_css}")
set(vx30_web_files_cpp ${CMAKE_CURRENT_BINARY_DIR}/web/WebFiles.cpp)
add_custom_command(OUTPUT ${vx30_web_files_cpp}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${vx30_web_files_cpp} "-DENTRIES=${vx30_web_entries}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedWebFiles.cmake
    DEPENDS ${vx30_web_pages} ${vx30_uplot_js} ${vx30_uplot_css}
            ${PROJECT_SOURCE_DIR}/cmake/EmbedWebFiles.cmake
    COMMENT "Embedding the web page's files"
    VERBATIM)

vx30_core_library(web vx30_platform)
target_sources(vx30_web PRIVATE ${vx30_web_files_cpp})
target_link_libraries(vx30_web PRIVATE Boost::headers OpenSSL::SSL OpenSSL::Crypto
    nlohmann_json::nlohmann_json Threads::Threads)
