// `corvane sitemap N (--xml | --txt) [-o FILE]`: the sitemap of website N from its crawl result file.
// Main thread only.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"

namespace corvane::cli {

int SitemapCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
