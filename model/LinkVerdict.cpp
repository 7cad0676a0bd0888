/*
 * Turns a record's robots note, status code, error count and external flag into a verdict, and
 * names verdicts for scripts.
 */
#include "model/LinkVerdict.h"

namespace corvane {

bool IsRobotRefusal(std::int32_t statusCode)
{
    // 999 is what some large social sites send to clients they take for robots.
    return statusCode == 401 || statusCode == 403 || statusCode == 429 || statusCode == 999;
}

LinkVerdict VerdictOf(const PageRecord& record)
{
    if (record.notes & kNoteRobotsExcluded)
        return LinkVerdict::Excluded;
    // Status 0 means no response: with no error it was never requested, and a failure is broken
    // only for an internal page.
    if (record.statusCode == 0) {
        if (record.errorCount == 0)
            return LinkVerdict::None;
        return record.external ? LinkVerdict::Unverified : LinkVerdict::Broken;
    }
    // Tested before the status ranges, so an external 403 is unverified rather than broken.
    if (record.external && (IsRobotRefusal(record.statusCode) || (record.notes & kNoteChallenge)))
        return LinkVerdict::Unverified;
    if (record.statusCode < 300)
        return LinkVerdict::Ok;
    if (record.statusCode < 400)
        return LinkVerdict::Redirect;
    return LinkVerdict::Broken;
}

const char* VerdictName(LinkVerdict verdict)
{
    switch (verdict) {
    case LinkVerdict::None: return "";
    case LinkVerdict::Ok: return "ok";
    case LinkVerdict::Redirect: return "redirect";
    case LinkVerdict::Broken: return "broken";
    case LinkVerdict::Unverified: return "unverified";
    case LinkVerdict::Excluded: return "excluded";
    }
    // Reached only for a value outside the enum's members.
    return "";
}

}  // namespace corvane
