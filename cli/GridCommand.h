// `corvane grid N [row options] [--format table|csv|tsv|json] [-o FILE] [--delimiter , | ;] [--charset NAME]`:
// the rows of website N's last crawl as the grid window shows them. Main thread only.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"

namespace corvane::cli {

int GridCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
