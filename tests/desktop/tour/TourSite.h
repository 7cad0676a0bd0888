// The website the screenshot tour crawls: a small garden shop on 127.0.0.1 with titles, descriptions and
// the usual faults (a broken link, a redirect, a server error, a missing anchor, a duplicate and an overlong
// title), plus a partner site on "localhost" so that external links are checked without leaving the machine.
// Pages answer after a short delay so the crawl window can be seen at work; Release() ends the delays.
#pragma once

#include "support/FixtureSite.h"

#include <string>

namespace corvane::test {

class TourSite {
public:
    TourSite();

    std::u16string StartUri() const { return shop_.Url16("/"); }
    void Release() { shop_.Release(); }

private:
    FixtureSite partner_;
    FixtureSite shop_;
};

}  // namespace corvane::test
