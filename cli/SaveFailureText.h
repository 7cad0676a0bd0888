// The cause of a failed export in the command line's words: a character that the set lacks, or the
// system's reason. Main thread only.
#pragma once

#include "store/CharsetWriter.h"

#include <string>
#include <string_view>

namespace corvane::cli {

std::string SaveFailureText(const SaveFailure& failure, std::string_view charset);

}  // namespace corvane::cli
