// `corvane urilist N [row options] [-o FILE]`: the URI list export of the rows `grid` shows with the same
// options, one URI a line in Windows-1252. Main thread only.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"

namespace corvane::cli {

int UriListCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
