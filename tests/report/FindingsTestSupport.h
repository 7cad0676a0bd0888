// Two analysed crawls of one small site for the findings and diff tests: the previous crawl and the
// current one, which differ in every way a diff reports.
#pragma once

#include "PageChecksSupport.h"
#include "model/WebsiteSettings.h"

namespace corvane::test {

// Ids by URI order: / 0, /a 1, /b 2, /fixed 3, /removed 4.
inline PageTable PreviousCrawl()
{
    return MakeTable({
        {.uri = u"http://s/", .title = u"Home", .statusText = u"OK"},
        {.uri = u"http://s/a",
         .title = u"A",
         .description = u"old words",
         .statusText = u"OK",
         .linksIn = {0},
         .anchors = {u"#old||LF||0"}},
        {.uri = u"http://s/b", .statusCode = 404, .statusText = u"Not Found", .linksIn = {0}},
        {.uri = u"http://s/fixed", .statusCode = 404, .statusText = u"Not Found", .linksIn = {1}},
        {.uri = u"http://s/removed", .statusText = u"OK", .linksIn = {0}},
    });
}

// Ids by URI order: / 0, /a 1, /b 2, /fixed 3, /gone 4, /new 5.
inline PageTable CurrentCrawl()
{
    return MakeTable({
        {.uri = u"http://s/", .title = u"Home", .statusText = u"OK"},
        {.uri = u"http://s/a",
         .title = u"A2",
         .description = u"new words",
         .statusText = u"OK",
         .linksIn = {0},
         .anchors = {u"", u"#x||LF||0"}},
        {.uri = u"http://s/b", .statusCode = 410, .statusText = u"Gone", .linksIn = {0}},
        {.uri = u"http://s/fixed", .statusText = u"OK", .linksIn = {1}},
        {.uri = u"http://s/gone", .statusCode = 404, .statusText = u"Not Found", .linksIn = {1, 0}},
        {.uri = u"http://s/new", .statusText = u"OK", .linksIn = {0}},
    });
}

inline WebsiteSettings SmallSite()
{
    WebsiteSettings website;
    website.NAME = u"Small site";
    website.URI = u"http://s/";
    website.LAST = u"12/14/2026 01:02:03";
    return website;
}

}  // namespace corvane::test
