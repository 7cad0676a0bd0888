/*
 * Exports a website's rows as a URI list. Row options are taken by GridRowOptions, and the grid is
 * built with them. SaveUriList writes the model's rows to the file, which is urilist.txt by
 * default. A write failure throws, citing the text charset; success prints the path.
 */
#include "cli/UriListCommand.h"

#include "cli/GridRowOptions.h"
#include "cli/SaveFailureText.h"
#include "store/SitemapExport.h"

#include <ostream>

namespace corvane::cli {

int UriListCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    GridRowOptions options;
    std::filesystem::path path = "urilist.txt";
    while (!args.Empty()) {
        // Row options are offered first, so -o is only read when GridRowOptions does not claim the
        // argument.
        if (options.Take(args))
            continue;
        if (auto file = args.TakeOption("-o"))
            path = *file;
        else
            args.RejectNext("urilist");
    }
    const CommandLineGrid grid(context, number, options);
    SaveFailure failure;
    if (!SaveUriList(path, grid.Model().Rows(), &failure))
        throw CommandError{"cannot write the URI list " + path.string() + ": " +
                           SaveFailureText(failure, SitemapCharset(SitemapKind::Text))};
    context.out << path.string() << '\n';
    return 0;
}

}  // namespace corvane::cli
