// The workspace subcommands: add, list, show, set, delete. Main thread only; each returns the exit
// code and throws CommandError for mistakes and failures.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"

namespace corvane::cli {

int AddCommand(Arguments& args, const CommandContext& context);
int ListCommand(Arguments& args, const CommandContext& context);
int ShowCommand(Arguments& args, const CommandContext& context);
int SetCommand(Arguments& args, const CommandContext& context);
int DeleteCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
