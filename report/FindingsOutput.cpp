/*
 * Maps a format name to an OutputFormat, builds the matching document for a findings report
 * through the per-format writers, and writes that document to a file in one atomic write.
 */
#include "report/FindingsOutput.h"

#include "store/AtomicFile.h"

namespace corvane {

// The match is exact and case-sensitive: "json" gives Json, but "JSON" or " json" gives nullopt.
std::optional<OutputFormat> ParseOutputFormat(std::string_view name)
{
    if (name == "json")
        return OutputFormat::Json;
    if (name == "junit")
        return OutputFormat::Junit;
    if (name == "sarif")
        return OutputFormat::Sarif;
    if (name == "markdown")
        return OutputFormat::Markdown;
    if (name == "github")
        return OutputFormat::Github;
    return std::nullopt;
}

std::string FindingsAs(OutputFormat format, const FindingsReport& report)
{
    switch (format) {
    case OutputFormat::Json: return FindingsAsJson(report);
    case OutputFormat::Junit: return FindingsAsJunit(report);
    case OutputFormat::Sarif: return FindingsAsSarif(report);
    case OutputFormat::Markdown: return FindingsAsMarkdown(report);
    case OutputFormat::Github: return FindingsAsGithub(report);
    }
    // Reached only for a value outside the five enumerators, which then yields an empty document.
    return {};
}

bool WriteFindingsFile(const std::filesystem::path& path, OutputFormat format, const FindingsReport& report)
{
    return WriteFileAtomically(path, FindingsAs(format, report));
}

}  // namespace corvane
