// Writing the eight report files of a website beside its project file: the main report, then the
// seven detail pages. Each file is UTF-16LE with a byte-order mark and CR LF line ends, and replaces
// the old one atomically. Runs on the thread that owns the table (the crawl thread at completion,
// or the caller of a rebuild); nothing is locked.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "report/ReportPage.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Writes the files in order: ".report.html", ".report.404.html", ".report.3xx.html", ".report.4xx.html",
// ".report.5xx.html", ".report.anchors.html", ".report.full.internal.html", ".report.full.external.html".
// A file that cannot be written ends the run with false: the files before it are complete, the ones
// after it keep their old contents. False at once without a project file path. Sorts every record's anchors (see
// BuildMainReport). `programFolder` ends with "/"; the pages' images resolve against its "res/".
bool GenerateReportFiles(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder);

// The same eight pages as files that stand alone, for a browser on any machine: written into `folder`
// (created when missing) under the names of PortableReportName, with their images inside and links
// between them. The files beside the project file stay as they are. False when a file cannot be written.
bool GeneratePortableReportFiles(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder,
                                 const std::filesystem::path& folder);

class PortableReportRewriter;

// `page` as a report file: every LF written as CR LF, UTF-16LE with a byte-order mark; in its portable
// form when a rewriter is given.
bool WriteReportFile(const std::filesystem::path& path, const ReportPage& page,
                     PortableReportRewriter* portable = nullptr);

// A detail page beside the main report, named by the title of the main report section that leads to it.
struct DetailReportFile {
    std::u16string section;  // language text; empty while no language file is loaded
    std::u16string path;
};

// The detail pages that GenerateReportFiles writes and that list something, in the order they are
// written: for a reader who cannot follow the main report's command links to them.
std::vector<DetailReportFile> DetailReportsWithEntries(const PageTable& table, const WebsiteSettings& website);

}  // namespace corvane
