#include "cli/UriListCommand.h"

#include "cli/GridRowOptions.h"
#include "store/SitemapExport.h"

#include <ostream>

namespace corvane::cli {

int UriListCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    GridRowOptions options;
    std::filesystem::path path = "urilist.txt";
    while (!args.Empty()) {
        if (options.Take(args))
            continue;
        if (auto file = args.TakeOption("-o"))
            path = *file;
        else
            args.RejectNext("urilist");
    }
    const CommandLineGrid grid(context, number, options);
    if (!SaveUriList(path, grid.Model().Rows()))
        throw CommandError { "cannot write the URI list " + path.string()
            + " (a URI may hold a character that Windows-1252 lacks)" };
    context.out << path.string() << '\n';
    return 0;
}

}  // namespace corvane::cli
