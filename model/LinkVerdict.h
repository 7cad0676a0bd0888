// The verdict on one checked record: ok, redirect, broken, or unverified (an external server that
// would not answer a robot, or did not answer in time), and excluded by robots.txt. Pure; any thread.
#pragma once

#include "model/PageRecord.h"

#include <cstdint>

namespace corvane {

enum class LinkVerdict : std::uint8_t {
    None,        // never requested (external while external links are not checked)
    Ok,          // status below 300
    Redirect,    // 300 to 399
    Broken,      // 400 or more, or an internal page without answer
    Unverified,  // external 401, 403, 429, 999, a bot challenge, or no answer
    Excluded,    // not requested: robots.txt disallows it
};

LinkVerdict VerdictOf(const PageRecord& record);

// A short stable name for scripts: "", "ok", "redirect", "broken", "unverified", "excluded".
const char* VerdictName(LinkVerdict verdict);

// Whether the status of an external answer says "not for robots" rather than "not here".
bool IsRobotRefusal(std::int32_t statusCode);

}  // namespace corvane
