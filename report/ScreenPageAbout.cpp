/*
 * Builds the about screen by loading its template from the program folder and filling each
 * placeholder with fixed product and version texts, language-file texts and values from
 * AboutPageOptions. The auto-update line gets a green or red span. The language line notes a
 * change that takes effect at the next start. The licence template for the running language is
 * inserted with its line breaks kept. The page comes back with the about button disabled and the
 * other two enabled.
 */
#include "report/PageTemplates.h"
#include "report/ScreenPages.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "text/Utf16Text.h"

namespace corvane {
namespace {

constexpr std::u16string_view kProductName = u"Vardel Corvane";
constexpr std::u16string_view kShortVersion = u" 1.21";
constexpr std::u16string_view kReleaseDate = u"08 / 2015";
constexpr std::u16string_view kFullVersion = u"1.2.1";

// Only the span's class and the language text differ between the two states.
std::u16string AutoUpdateState(bool on)
{
    if (on)
        return u"<span class=\"green\">" + LanguageText(45) + u"</span>";
    return u"<span class=\"red\">" + LanguageText(46) + u"</span>";
}

std::u16string LicenceText(UiLanguage language, std::u16string_view programFolder)
{
    // Any language other than German gets the English licence.
    const int number = language == UiLanguage::German ? kLicenceGermanTemplate : kLicenceEnglishTemplate;
    // The licence template is plain text; turning each newline into <br> keeps its line structure
    // once it sits inside the HTML page.
    return ReplaceAll(LoadPageTemplate(number, programFolder), u"\n", u"<br>");
}

}  // namespace

ScreenPage BuildAboutPage(const ApplicationPaths& paths, const AboutPageOptions& options)
{
    const std::u16string programFolder = TextFromPath(paths.programFolder);
    std::u16string page = LoadPageTemplate(kAboutTemplate, programFolder);
    FillPlaceholder(page, u"#TITLE#", kProductName);
    FillPlaceholder(page, u"#VERSION#", kShortVersion);
    FillPlaceholder(page, u"#RELEASE#", LanguageText(34));
    FillPlaceholder(page, u"#RELEASE2#", kReleaseDate);
    FillPlaceholder(page, u"#VER#", LanguageText(35));
    FillPlaceholder(page, u"#VER2#", kFullVersion);
    FillPlaceholder(page, u"#HOMEPAGE#", LanguageText(36));
    FillPlaceholder(page, u"#HOMEPAGE2#", LanguageText(21));
    FillPlaceholder(page, u"#HOMEPAGE3#", LanguageText(37));
    FillPlaceholder(page, u"#AUTOUPDATE#", LanguageText(44));
    FillPlaceholder(page, u"#AUTOUPDATE2#", AutoUpdateState(options.autoUpdate));
    FillPlaceholder(page, u"#AUTOUPDATE3#", LanguageText(47));
    FillPlaceholder(page, u"#LANGUAGE#", LanguageText(57));
    std::u16string language(options.languageDisplayName);
    // languageAfterRestart changes two things: a language-file text is appended after the display
    // name, and the third language placeholder takes a different text.
    if (options.languageAfterRestart)
        language += u", " + std::u16string(LanguageText(62));
    FillPlaceholder(page, u"#LANGUAGE2#", language);
    FillPlaceholder(page, u"#LANGUAGE3#", LanguageText(options.languageAfterRestart ? 61 : 58));
    FillPlaceholder(page, u"#EULA#", LicenceText(options.language, programFolder));
    return {std::move(page), PageButtons{.websiteList = true, .about = false, .reportList = true}};
}

}  // namespace corvane
