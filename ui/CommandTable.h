// The commands that page links can name, in the order in which their keys are tried, and how a
// link's URL selects one. Pure data and functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class Command {
    CheckUpdate,
    AutoUpdate,
    Language,
    AddWebsite,
    EditWebsite,
    RunWebsite,
    DeleteWebsite,
    ReportWebsite,
    EditDetails,
    RunDetails,
    EditHttpAndHttps,
    EditSkipExternal,
    EditThreads,
    EditTimeout,
    EditRetries,
    EditDepth,
    EditMaxTitle,
    EditMaxDescription,
    EditMaxKeywords,
    EditRate,
    EditHostConnections,
    EditRobots,
    EditBackoff,
    EditRecheck,
    EditIncludes,
    EditExcludes,
    EditBlacklist,
    EditHomePageNames,
    EditUserAgent,
    CloseDetails,
    OpenGridOf,
    OpenGrid,
    SitemapOf,
    Sitemap,
    ShowReport,
    CloseReport,
    ReportExternal,
    ReportInternal,
    RebuildReport,
    ReportBrokenLinks,
    ReportRedirects,
    ReportClientErrors,
    ReportServerErrors,
    ReportAnchors,
};

struct CommandEntry {
    std::u16string_view path;  // the indexed commands end in "?"
    Command command;
};

// Where one key is contained in another, the longer one stands first (opengrid? before opengrid).
inline constexpr std::array<CommandEntry, 44> kCommandTable{{
    {u"checkupdate", Command::CheckUpdate},
    {u"autoupdate", Command::AutoUpdate},
    {u"language", Command::Language},
    {u"addwebsite", Command::AddWebsite},
    {u"editwebsite?", Command::EditWebsite},
    {u"runwebsite?", Command::RunWebsite},
    {u"deletewebsite?", Command::DeleteWebsite},
    {u"reportwebsite?", Command::ReportWebsite},
    {u"editdetails", Command::EditDetails},
    {u"rundetails", Command::RunDetails},
    {u"edithttpands", Command::EditHttpAndHttps},
    {u"editskipexternal", Command::EditSkipExternal},
    {u"editthreads", Command::EditThreads},
    {u"edittimeout", Command::EditTimeout},
    {u"editretries", Command::EditRetries},
    {u"editdepth", Command::EditDepth},
    {u"editmaxtitle", Command::EditMaxTitle},
    {u"editmaxdesc", Command::EditMaxDescription},
    {u"editmaxkeywords", Command::EditMaxKeywords},
    {u"editrate", Command::EditRate},
    {u"edithostconnections", Command::EditHostConnections},
    {u"editrobots", Command::EditRobots},
    {u"editbackoff", Command::EditBackoff},
    {u"editrecheck", Command::EditRecheck},
    {u"editincludes", Command::EditIncludes},
    {u"editexcludes", Command::EditExcludes},
    {u"editblacklist", Command::EditBlacklist},
    {u"edithomepagenames", Command::EditHomePageNames},
    {u"edituseragent", Command::EditUserAgent},
    {u"closedetails", Command::CloseDetails},
    {u"opengrid?", Command::OpenGridOf},
    {u"opengrid", Command::OpenGrid},
    {u"sitemap?", Command::SitemapOf},
    {u"sitemap", Command::Sitemap},
    {u"showreport", Command::ShowReport},
    {u"closereport", Command::CloseReport},
    {u"reportexternal", Command::ReportExternal},
    {u"reportinternal", Command::ReportInternal},
    {u"rebuildreport", Command::RebuildReport},
    {u"reportbrokenlinks", Command::ReportBrokenLinks},
    {u"reportredirects", Command::ReportRedirects},
    {u"reportclienterror", Command::ReportClientErrors},
    {u"reportservererror", Command::ReportServerErrors},
    {u"reportanchors", Command::ReportAnchors},
}};

struct CommandCall {
    Command command;
    std::int64_t websiteIndex = 0;  // only for the indexed commands
};

// For a `url` that begins with "http://" + command host + "/": the first command whose path occurs
// anywhere in the rest of it, with case (so "editthreads5m" is editthreads); nullopt for any other URL
// or when no path occurs. The website index is the number after the URL's first "?".
std::optional<CommandCall> FindCommand(std::u16string_view url);

bool IsIndexedCommand(Command command);

}  // namespace corvane
