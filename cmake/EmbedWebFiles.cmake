# Writes a C++ source that holds the web page's files as byte arrays
# (web/WebFiles.h). Run at build time as
#   cmake -DOUTPUT=file.cpp -DENTRIES="/url=path;..." -P EmbedWebFiles.cmake
# so an edited page file is rebuilt into the program without any Node step.
set(types_html "text/html; charset=utf-8")
set(types_css "text/css; charset=utf-8")
set(types_js "text/javascript; charset=utf-8")
set(types_svg "image/svg+xml")

set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS ENTRIES)
    string(FIND "${entry}" "=" equals)
    string(SUBSTRING "${entry}" 0 ${equals} url)
    math(EXPR from "${equals} + 1")
    string(SUBSTRING "${entry}" ${from} -1 path)
    get_filename_component(extension "${path}" LAST_EXT)
    string(SUBSTRING "${extension}" 1 -1 extension)
    if(NOT DEFINED types_${extension})
        message(FATAL_ERROR "EmbedWebFiles: no content type for ${path}")
    endif()
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
    string(APPEND arrays "const unsigned char file${index}[] = {\n${bytes}0};\n")
    string(APPEND table "    {\"${url}\", \"${types_${extension}}\", {reinterpret_cast<const char*>(file${index}), ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()

set(content "// Written by cmake/EmbedWebFiles.cmake at build time; not to be edited.
#include \"web/WebFiles.h\"

namespace vx30::web {
namespace {
${arrays}
const WebFile files[] = {
${table}};
} // namespace

const WebFile* FindWebFile(std::string_view path) {
    for (const WebFile& file : files) {
        if (file.Path == path) {
            return &file;
        }
    }
    return nullptr;
}

const WebFile* WebFilesBegin() { return files; }
const WebFile* WebFilesEnd() { return files + sizeof files / sizeof files[0]; }

} // namespace vx30::web
")
# Only a changed content touches the file, so nothing rebuilds needlessly.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL content)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
