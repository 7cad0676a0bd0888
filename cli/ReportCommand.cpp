/*
 * Runs the report command: it reads the arguments, loads website N and its crawl result, and
 * prepares language texts and the program folder. It then writes the report files and prints their
 * paths, optionally adds portable copies and findings outputs. All arguments are parsed before the
 * workspace is opened, so a bad option fails before any file is touched. Problems finding the
 * program folder or language file are only warnings on err.
 */
#include "cli/ReportCommand.h"

#include "cli/OutputRequests.h"
#include "cli/WorkspaceAccess.h"
#include "report/PortableReport.h"
#include "report/ReportFiles.h"
#include "store/Configuration.h"
#include "store/CrawlResultFile.h"
#include "store/PathText.h"
#include "store/StartUp.h"

#include <ostream>

namespace corvane::cli {

std::u16string PrepareReports(const std::filesystem::path& workspace, std::ostream& err)
{
    // Without a program folder an empty text is returned and report generation still goes ahead.
    const std::optional<std::filesystem::path> programFolder = RunningProgramFolder();
    if (!programFolder) {
        err << "corvane: cannot find the program folder; the reports will show no labels or images\n";
        return {};
    }
    // The language file is named by the workspace's config file but read from the program's
    // resource folder.
    const std::u16string name = ReadConfiguration(workspace / PathFromText(kConfigFileName)).languageFileName;
    const std::filesystem::path resources = *programFolder / PathFromText(kResourceFolderName);
    if (!LoadConfiguredLanguageFile(resources, name))
        err << "corvane: cannot read the language file " << (resources / PathFromText(name)).string()
            << "; report labels stay empty\n";
    // Returned as text because GenerateReportFiles and GeneratePortableReportFiles take the folder
    // that way.
    return TextFromPath(*programFolder);
}

void PrintDetailReports(std::ostream& out, const PageTable& table, const WebsiteSettings& website)
{
    // Only detail reports with entries are listed; an empty section prints the path alone.
    for (const DetailReportFile& file : DetailReportsWithEntries(table, website)) {
        if (!file.section.empty())
            out << ToUtf8(file.section) << ": ";
        out << ToUtf8(file.path) << '\n';
    }
}

bool TakePortableReportsFolder(Arguments& args, std::filesystem::path& folder)
{
    const std::optional<std::string> value = args.TakeOption("--portable-reports");
    if (!value)
        return false;
    // An empty value is refused, but the folder is not checked here; a failed write is reported
    // later by PrintPortableReports.
    if (value->empty())
        throw CommandError{"option --portable-reports needs a folder"};
    folder = *value;
    return true;
}

void PrintPortableReports(bool written, const std::filesystem::path& folder, std::ostream& out)
{
    if (!written)
        throw CommandError{"cannot write the portable reports into " + folder.string()};
    out << "portable reports: " << (folder / PathFromText(PortableReportName(WebsiteFile::MainReport))).string()
        << '\n';
}

int ReportCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    OutputRequests outputs;
    std::filesystem::path portableFolder;
    // Options may come in any order. A repeated --portable-reports keeps the last folder.
    while (!args.Empty()) {
        if (!TakeOutputRequest(args, outputs) && !TakePortableReportsFolder(args, portableFolder))
            args.RejectNext("report");
    }
    const std::filesystem::path workspace = OpenWorkspace(context);
    WebsiteSettings settings;
    LoadWebsite(ListWebsites(workspace), number, settings);
    PageTable table;
    // An existing but unreadable file is told apart from a website never crawled. Both return exit
    // code 1 instead of throwing.
    if (!LoadCrawlResult(settings, table) || table.empty()) {
        const std::u16string resultFile = WebsiteFilePath(settings.projectFilePath, WebsiteFile::CrawlResult);
        if (std::filesystem::exists(PathFromText(resultFile)))
            context.err << "corvane: cannot read the crawl result file " << ToUtf8(resultFile) << '\n';
        else
            context.err << "corvane: website " << number << " has no crawl result yet; run 'corvane crawl " << number
                        << "' first\n";
        return 1;
    }
    // The language must be loaded before the report files are generated, since their labels come
    // from it.
    const std::u16string programFolder = PrepareReports(workspace, context.err);
    if (!GenerateReportFiles(table, settings, programFolder))
        throw CommandError{"cannot write the report files beside " + ToUtf8(settings.projectFilePath)};
    context.out << ToUtf8(WebsiteFilePath(settings.projectFilePath, WebsiteFile::MainReport)) << '\n';
    PrintDetailReports(context.out, table, settings);
    if (!portableFolder.empty())
        PrintPortableReports(GeneratePortableReportFiles(table, settings, programFolder, portableFolder),
                             portableFolder, context.out);
    // Findings are built only when some output was asked for.
    if (!outputs.empty()) {
        FindingsReport findings = BuildFindings(table, settings);
        WriteOutputs(outputs, findings, context.out);
    }
    return 0;
}

}  // namespace corvane::cli
