// The findings of a crawl, or the diff of two, in the formats other programs read: one small writer per
// format over the one model of Findings.h. Every document is UTF-8 without a byte-order mark.
// Pure functions (WriteFindingsFile aside); any thread.
#pragma once

#include "report/Findings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class OutputFormat { Json, Junit, Sarif, Markdown, Github };

// "json", "junit", "sarif", "markdown", "github"; nullopt for any other name.
std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// The schema version of the JSON document; raised when a field changes meaning or goes away.
inline constexpr int kFindingsJsonSchemaVersion = 2;

// One document with the website, settings, statistics, findings and (for a diff) changes.
std::string FindingsAsJson(const FindingsReport& report);
// One test case per internal page, failing when the page or a link on it is broken (in a diff: newly).
std::string FindingsAsJunit(const FindingsReport& report);
// SARIF 2.1.0: one result per link problem and referring page, located at that page: its source file,
// as a relative reference, for a website read from a folder (SourceFiles.h), else its address.
std::string FindingsAsSarif(const FindingsReport& report);
// A short summary and the top findings, for a pull-request comment or a job summary.
std::string FindingsAsMarkdown(const FindingsReport& report);
// GitHub workflow commands: one annotation per failing link (and redirect) and referring page, at the
// line and column where the page writes the link (in a diff, fixed ones left out). The file is the
// page's source file for a website read from a folder (SourceFiles.h), else the page's address.
std::string FindingsAsGithub(const FindingsReport& report);

std::string FindingsAs(OutputFormat format, const FindingsReport& report);

// Writes the document atomically; false when it cannot be written.
bool WriteFindingsFile(const std::filesystem::path& path, OutputFormat format, const FindingsReport& report);

}  // namespace corvane
