# Writes a C++ source that holds every page template of TEMPLATE_DIR (files named "<number>-<name>.html")
# as UTF-8 bytes, looked up by number. Run as a script: cmake -DTEMPLATE_DIR=... -DOUTPUT=... -P EmbedTemplates.cmake
file(GLOB templates "${TEMPLATE_DIR}/*.html")
list(SORT templates)
set(arrays "")
set(entries "")
list(LENGTH templates templateCount)
foreach(template IN LISTS templates)
    get_filename_component(name "${template}" NAME)
    if(NOT name MATCHES "^([0-9]+)-")
        message(FATAL_ERROR "page template ${name} does not start with its number")
    endif()
    set(number "${CMAKE_MATCH_1}")
    file(READ "${template}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR byteCount "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND arrays "constexpr char kTemplate${number}[] = {${bytes} 0};\n")
    string(APPEND entries "    {${number}, std::string_view(kTemplate${number}, ${byteCount})},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from report/templates by cmake/EmbedTemplates.cmake; do not edit.
#include \"report/EmbeddedTemplates.h\"

#include <array>

namespace corvane {
namespace {
${arrays}
constexpr std::array<EmbeddedTemplate, ${templateCount}> kTemplates{{
${entries}}};
}  // namespace

std::span<const EmbeddedTemplate> EmbeddedTemplates() { return kTemplates; }

}  // namespace corvane
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
