// The page templates built into the program from report/templates/ ("<number>-<name>.html", UTF-8).
// Immutable data; any thread.
#pragma once

#include <span>
#include <string_view>

namespace corvane {

struct EmbeddedTemplate {
    int number;
    std::string_view utf8;
};

// Every built-in template, in ascending order of number.
std::span<const EmbeddedTemplate> EmbeddedTemplates();

}  // namespace corvane
