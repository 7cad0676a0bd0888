// Report pages that stand alone: the desktop form of a page refers to the program folder for its images
// and to command links that only the program understands; the portable form carries its images in its
// own style sheet, links the other report files of its folder by relative name and leaves out what only
// the program can do. Pure functions and a rewriter that belongs to one page on one thread.
#pragma once

#include "store/Workspace.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The name of a report file in a folder of portable reports: its suffix without the leading dot
// ("report.html", "report.404.html", ...).
std::u16string_view PortableReportName(WebsiteFile file);

// A style sheet with one class per report image of `programFolder` + "res/", each a data: URI, sized as
// the image; an image that cannot be read gets no class. Built once for all pages of a run.
std::u16string PortableImageStyle(std::u16string_view programFolder);

// Rewrites the pieces of one page, in order, into its portable form: the base address becomes the
// image style sheet, each image a span of its class, a command link to a report page a link to that
// file, and any other command link is unwrapped (its text stays, an image inside it goes). Everything
// outside these tags is copied as it is: crawled texts reach a page escaped, so every tag is the
// program's own.
class PortableReportRewriter {
public:
    explicit PortableReportRewriter(std::u16string_view imageStyle) : imageStyle_(imageStyle) {}

    void Rewrite(std::u16string_view piece, std::u16string& out);

private:
    void RewriteTag(std::u16string_view tag, std::u16string_view name, std::optional<std::u16string_view> command,
                    std::u16string& out);

    std::u16string_view imageStyle_;
    bool insideDroppedLink_ = false;
};

}  // namespace corvane
