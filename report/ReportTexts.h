// The language texts of the report files, by their numbers in the language file.
// Constants only; any thread.
#pragma once

namespace corvane::report_text {

// Keys that the report code passes to LanguageText, so each value must equal the number of its
// text in the language file; renumbering one changes the text every report shows in that place.
inline constexpr int kReport = 12;
inline constexpr int kDate = 403;
inline constexpr int kInternal = 404;
inline constexpr int kExternal = 405;
inline constexpr int kRecheck = 406;
inline constexpr int kBrokenLinks = 407;
inline constexpr int kRedirects = 408;
inline constexpr int kDetails = 409;
inline constexpr int kStatusCode = 410;
inline constexpr int kUrl = 411;
// The report list screen titles its grid and sitemap icons with the literal numbers 412 and 466,
// not with kOpenGrid and kSitemap, so changing these two constants leaves those icons as they are.
inline constexpr int kOpenGrid = 412;
inline constexpr int kNoBrokenLinks = 413;  // also the all-right text of the redirects
inline constexpr int kClientError = 415;
inline constexpr int kServerError = 416;
inline constexpr int kNoClientErrors = 417;
inline constexpr int kNoServerErrors = 418;
inline constexpr int kContentType = 419;
inline constexpr int kTotalSize = 420;
inline constexpr int kNumberOfElements = 421;
inline constexpr int kBrokenLinksDetails = 423;
inline constexpr int kRedirectsDetails = 424;
inline constexpr int kClientErrorsDetails = 425;
inline constexpr int kServerErrorsDetails = 426;
inline constexpr int kLinkedFrom = 427;
inline constexpr int kRedirectsTo = 428;
inline constexpr int kSizeInBytes = 429;
inline constexpr int kDepth = 430;
// ContentTypeSummaryRows labels its closing totals row with this text.
inline constexpr int kTotal = 431;
inline constexpr int kMissingAnchors = 432;
inline constexpr int kMissingAnchor = 433;
inline constexpr int kNoMissingAnchors = 434;
inline constexpr int kSitemap = 466;
inline constexpr int kUnknownValue = 511;

}  // namespace corvane::report_text
