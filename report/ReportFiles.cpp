/*
 * Writes a website's report pages to files. GenerateReportFiles and GeneratePortableReportFiles
 * differ only in the path each file gets and in the image style they pass to WriteReportPages.
 * That function builds the main report and then each detail page of kDetailFiles, writing each one
 * at once, so only one built page exists at a time. WriteReportFile encodes a page's pieces as
 * UTF-16LE through a buffer into an AtomicFileWriter and commits only at the end.
 */
#include "report/ReportFiles.h"

#include "report/DetailReports.h"
#include "report/MainReport.h"
#include "report/PortableReport.h"
#include "store/AtomicFile.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/Workspace.h"

#include <array>
#include <functional>
#include <utility>

namespace corvane {

namespace {

// The detail pages in the order they are written; DetailReportsWithEntries lists them in the same
// order.
constexpr std::array<std::pair<DetailReport, WebsiteFile>, 7> kDetailFiles{{
    {DetailReport::BrokenLinks, WebsiteFile::BrokenLinks},
    {DetailReport::Redirects, WebsiteFile::Redirects},
    {DetailReport::ClientErrors, WebsiteFile::ClientErrors},
    {DetailReport::ServerErrors, WebsiteFile::ServerErrors},
    {DetailReport::MissingAnchors, WebsiteFile::MissingAnchors},
    {DetailReport::FullInternalList, WebsiteFile::FullInternalList},
    {DetailReport::FullExternalList, WebsiteFile::FullExternalList},
}};

// Written through a small buffer, so the bytes of a large full list never exist beside its text.
constexpr std::size_t kBufferBytes = 128 * 1024;

void AppendUnit(std::string& bytes, char16_t c)
{
    // Low byte first: u'A' (0x0041) gives 41 00. Surrogate pairs pass through as two units, so
    // characters above the basic plane stay intact.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
}

}  // namespace

bool WriteReportFile(const std::filesystem::path& path, const ReportPage& page, PortableReportRewriter* portable)
{
    AtomicFileWriter writer(path);
    if (!writer.Open())
        return false;
    std::string bytes = EncodeUtf16LeWithBom(u"");
    // Up to four bytes (a CR and the unit) are added before the size check, so this capacity is
    // never exceeded.
    bytes.reserve(kBufferBytes + 4);
    // Reused for every piece to keep its capacity; `piece` views it only until the next clear.
    std::u16string rewritten;
    for (std::u16string_view piece : page.Pieces()) {
        if (portable) {
            rewritten.clear();
            portable->Rewrite(piece, rewritten);
            piece = rewritten;
        }
        for (const char16_t c : piece) {
            if (c == u'\n')
                AppendUnit(bytes, u'\r');
            AppendUnit(bytes, c);
            if (bytes.size() >= kBufferBytes) {
                if (!writer.Append(bytes))
                    return false;
                bytes.clear();
            }
        }
    }
    return writer.Append(bytes) && writer.Commit();
}

namespace {

// The eight pages in their order, each written to the path `pathOf` gives its file.
bool WriteReportPages(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder,
                      const std::function<std::filesystem::path(WebsiteFile)>& pathOf,
                      std::u16string_view portableImageStyle)
{
    const auto write = [&](WebsiteFile file, const ReportPage& page) {
        if (portableImageStyle.empty())
            return WriteReportFile(pathOf(file), page);
        // A new rewriter for each page, so a dropped link left open at the end of one page cannot
        // affect the next.
        PortableReportRewriter rewriter(portableImageStyle);
        return WriteReportFile(pathOf(file), page, &rewriter);
    };
    if (!write(WebsiteFile::MainReport, BuildMainReport(table, website, programFolder)))
        return false;
    for (const auto& [report, file] : kDetailFiles) {
        if (!write(file, BuildDetailReport(report, table, website, programFolder)))
            return false;
    }
    return true;
}

}  // namespace

bool GenerateReportFiles(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder)
{
    // Without a project file the names would land in the working folder.
    if (website.projectFilePath.empty())
        return false;
    return WriteReportPages(
        table, website, programFolder,
        [&](WebsiteFile file) { return PathFromText(WebsiteFilePath(website.projectFilePath, file)); }, {});
}

bool GeneratePortableReportFiles(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder,
                                 const std::filesystem::path& folder)
{
    std::error_code error;
    // The error is ignored; whether the folder is usable shows only when the first file is
    // written.
    std::filesystem::create_directories(folder, error);
    // Built once for all eight pages. Each rewriter holds a view of it, so it must live until the
    // last page is written.
    const std::u16string imageStyle = PortableImageStyle(programFolder);
    return WriteReportPages(
        table, website, programFolder,
        [&](WebsiteFile file) { return folder / PathFromText(PortableReportName(file)); }, imageStyle);
}

std::vector<DetailReportFile> DetailReportsWithEntries(const PageTable& table, const WebsiteSettings& website)
{
    std::vector<DetailReportFile> files;
    for (const auto& [report, file] : kDetailFiles) {
        // Lists only detail pages for which ListsEntries holds. The path is the one
        // GenerateReportFiles writes, beside the project file.
        if (ListsEntries(report, table, website))
            files.push_back({LanguageText(SectionTitleText(report)), WebsiteFilePath(website.projectFilePath, file)});
    }
    return files;
}

}  // namespace corvane
