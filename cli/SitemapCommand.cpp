/*
 * Writes a website's sitemap to a file. The arguments choose XML or text and an optional output
 * name. The website named by the selector is loaded, and its crawl result is read into a page
 * table. SaveSitemap then writes those pages under the site address. A missing crawl result only
 * warns on the error stream. A failed write throws a CommandError built from the save failure and
 * the kind's charset. On success, the written path is printed.
 */
#include "cli/SitemapCommand.h"

#include "cli/SaveFailureText.h"
#include "cli/WorkspaceAccess.h"
#include "store/CrawlResultFile.h"
#include "store/SitemapExport.h"

#include <ostream>

namespace corvane::cli {

int SitemapCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    std::optional<SitemapKind> kind;
    std::optional<std::string> output;
    // Options may come in any order, and a repeated --xml or --txt keeps the last one given.
    // Anything else is handed to RejectNext with the command's name.
    while (!args.Empty()) {
        if (args.TakeFlag("--xml")) {
            kind = SitemapKind::Xml;
        } else if (args.TakeFlag("--txt")) {
            kind = SitemapKind::Text;
        } else if (auto file = args.TakeOption("-o")) {
            output = std::move(file);
        } else {
            args.RejectNext("sitemap");
        }
    }
    if (!kind)
        throw CommandError{"say which sitemap: --xml or --txt"};

    WebsiteSettings settings;
    LoadWebsite(ListWebsites(OpenWorkspace(context)), number, settings);
    // Without a crawl result the sitemap holds the start URI alone, as the desktop writes it.
    PageTable table;
    if (!LoadCrawlResult(settings, table))
        context.err << "corvane: website " << number
                    << " has no crawl result yet; the sitemap holds only its start URI\n";
    // Without -o, the file goes in the current directory. For example, --txt alone writes
    // sitemap.txt.
    const std::filesystem::path path = output.value_or(*kind == SitemapKind::Xml ? "sitemap.xml" : "sitemap.txt");
    SaveFailure failure;
    if (!SaveSitemap(path, *kind, table, SiteAddress(settings), &failure))
        throw CommandError{"cannot write the sitemap " + path.string() + ": " +
                           SaveFailureText(failure, SitemapCharset(*kind))};
    context.out << path.string() << '\n';
    return 0;
}

}  // namespace corvane::cli
