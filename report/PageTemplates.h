// The page template engine: built-in templates by number, cut to the page proper with the shared
// head block put in, placeholder filling and HTML escaping. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Template numbers.
inline constexpr int kAboutTemplate = 141;
inline constexpr int kWebsiteListTemplate = 143;
inline constexpr int kWebsiteDetailsTemplate = 145;
inline constexpr int kReportListTemplate = 165;
inline constexpr int kMainReportTemplate = 166;
inline constexpr int kStatusDetailTemplate = 169;
inline constexpr int kFullListTemplate = 170;
inline constexpr int kLicenceGermanTemplate = 221;
inline constexpr int kLicenceEnglishTemplate = 222;

// The prepared page text of template `number`; empty when there is no such template.
// `programFolder` ends with "/"; the head block's base address is the file URL of programFolder + "res/".
std::u16string LoadPageTemplate(int number, std::u16string_view programFolder);

// The steps of LoadPageTemplate after the template's text was found (it includes its byte-order mark).
std::u16string PreparePageTemplate(std::u16string_view templateText, std::u16string_view programFolder);

// The head block that replaces "##HEAD##": meta lines, base address and the style sheet.
std::u16string HeadBlock(std::u16string_view programFolder);

// Replaces every occurrence of `placeholder` left to right; inserted values are not searched again.
void FillPlaceholder(std::u16string& page, std::u16string_view placeholder, std::u16string_view value);

// & < > " and space become &amp; &lt; &gt; &quot; &nbsp;, in that order; everything else stays.
std::u16string EscapeHtml(std::u16string_view text);

}  // namespace corvane
