/*
 * Builds the website details screen. It first loads the project file into the caller's current
 * website, where it stays, then fills the details template with the website's name, address and
 * each setting. Each setting fills three placeholders (label, value, button text) through
 * FillSettingRow. A flag shows one of two language texts, a number shows its value over a hint,
 * and a list shows each entry on its own line, or a text for none, followed by a hint. Values read
 * from the project file are escaped for HTML; language texts are inserted as they are.
 */
#include "report/PageTemplates.h"
#include "report/ScreenPages.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"

#include <vector>

namespace corvane {
namespace {

// The four agent codes by their texts; anything else is a custom agent, typed by the user or written
// into the project file by hand, and shown as text.
std::u16string UserAgentLabel(std::u16string_view userAgent)
{
    // An empty agent field is shown with the same text as code "N".
    if (userAgent.empty() || userAgent == u"N")
        return LanguageText(700);
    if (userAgent == u"M")
        return LanguageText(701);
    if (userAgent == u"GB")
        return LanguageText(702);
    if (userAgent == u"GBM")
        return LanguageText(703);
    // A custom agent is text from the user or the project file, so it is escaped before it goes
    // into the page.
    return EscapeHtml(userAgent);
}

// Each entry is escaped and followed by <br>, then the hint is appended: entries {"a", "b"} give
// "a<br>b<br>" plus the hint text. With no entries the loop adds nothing, and the value becomes
// the empty text, <br>, then the hint.
std::u16string ListValue(const std::vector<std::u16string>& entries, int emptyText, int hintText)
{
    std::u16string value;
    for (const std::u16string& entry : entries)
        value += EscapeHtml(entry) + u"<br>";
    // The hint goes on a line of its own, after the entries or after the text that says there are none.
    if (entries.empty())
        value = LanguageText(emptyText) + u"<br>";
    value += LanguageText(hintText);
    return value;
}

std::u16string ValueAndHint(std::u16string_view value, int hintText)
{
    return std::u16string(value) + u"<br>" + LanguageText(hintText);
}

std::u16string NumberAndHint(std::int32_t value, int hintText)
{
    return ValueAndHint(ToText(value), hintText);
}

// Fills "#KEY#", "#KEY2#" and "#KEY3#": a setting's label, value and button text.
void FillSettingRow(std::u16string& page, std::u16string_view key, int labelText, std::u16string_view value,
                    int buttonText)
{
    // The key is the placeholder stem, for example "THREADS" fills "#THREADS#", "#THREADS2#" and
    // "#THREADS3#".
    const std::u16string placeholder = u"#" + std::u16string(key);
    FillPlaceholder(page, placeholder + u"#", LanguageText(labelText));
    FillPlaceholder(page, placeholder + u"2#", value);
    FillPlaceholder(page, placeholder + u"3#", LanguageText(buttonText));
}

}  // namespace

ScreenPage BuildWebsiteDetailsPage(const ApplicationPaths& paths, std::u16string_view projectFilePath,
                                   WebsiteSettings& current)
{
    // Load writes into the caller's `current`, so the website stays loaded after the page is
    // built; everything below reads it only through the const reference.
    Load(current, projectFilePath);
    const WebsiteSettings& website = current;
    // The name is escaped once and used twice, for the heading placeholder and for the first
    // details row.
    const std::u16string name = EscapeHtml(website.NAME);

    std::u16string page = LoadPageTemplate(kWebsiteDetailsTemplate, TextFromPath(paths.programFolder));
    FillPlaceholder(page, u"#WEBSITE#", LanguageText(10));
    FillPlaceholder(page, u"#WEBSITE7#", name);
    FillPlaceholder(page, u"#WEBSITE6#", LanguageText(106));
    FillPlaceholder(page, u"#WEBSITE2#", LanguageText(200));
    FillPlaceholder(page, u"#WEBSITE3#", LanguageText(201));
    FillPlaceholder(page, u"#WEBSITE4#", LanguageText(202));
    FillPlaceholder(page, u"#WEBSITE5#", LanguageText(203));
    FillPlaceholder(page, u"#WSDETAIL3#", LanguageText(204));
    FillPlaceholder(page, u"#WSDETAIL4#", LanguageText(205));
    FillPlaceholder(page, u"#WSDETAIL#", name);
    FillPlaceholder(page, u"#WSDETAIL2#", EscapeHtml(website.URI));
    // HTTPANDS selects between two language texts for the first of its placeholders; the second
    // always shows the same text.
    FillPlaceholder(page, u"#HTTPANDS1#", LanguageText(website.HTTPANDS ? 219 : 220));
    FillPlaceholder(page, u"#HTTPANDS2#", LanguageText(221));
    FillPlaceholder(page, u"#OPTIONS#", LanguageText(210));
    FillPlaceholder(page, u"#OPTIONS2#", LanguageText(211));
    FillPlaceholder(page, u"#OPTIONS3#", LanguageText(212));

    FillSettingRow(page, u"SKIPEXTERNAL", 206, LanguageText(website.SKIPEXTERNAL ? 207 : 208), 209);
    // A number is shown as ToText writes it, with no range check here: THREADS 8 gives "8<br>"
    // followed by language text 215.
    FillSettingRow(page, u"THREADS", 213, NumberAndHint(website.THREADS, 215), 214);
    FillSettingRow(page, u"TIMEOUT", 284, NumberAndHint(website.TIMEOUT, 286), 285);
    FillSettingRow(page, u"RETRIES", 216, NumberAndHint(website.MAXRETRIES, 218), 217);
    FillSettingRow(page, u"DEPTH", 222, NumberAndHint(website.MAXDEPTH, 224), 223);
    // The agent label is already escaped or is a language text, so ValueAndHint appends it
    // unchanged.
    FillSettingRow(page, u"USERAGENT", 289, ValueAndHint(UserAgentLabel(website.USERAGENT), 291), 290);
    FillSettingRow(page, u"HPNAMES", 225, ListValue(website.HPNAMES, 231, 236), 226);
    FillSettingRow(page, u"INCLUDES", 227, ListValue(website.INCLUDES, 232, 234), 228);
    FillSettingRow(page, u"EXCLUDES", 229, ListValue(website.EXCLUDES, 233, 235), 230);
    FillSettingRow(page, u"BLACKLIST", 277, ListValue(website.BLACKLIST, 278, 279), 280);
    FillSettingRow(page, u"MAXTITLE", 268, NumberAndHint(website.MAXTITLE, 269), 270);
    FillSettingRow(page, u"MAXDESC", 271, NumberAndHint(website.MAXDESC, 272), 273);
    FillSettingRow(page, u"MAXKEYWORDS", 274, NumberAndHint(website.MAXKEYWORDS, 275), 276);
    FillSettingRow(page, u"RATE", 930, NumberAndHint(website.RATE, 932), 931);
    FillSettingRow(page, u"HOSTCONNECTIONS", 933, NumberAndHint(website.HOSTCONNECTIONS, 935), 934);
    FillSettingRow(page, u"ROBOTS", 936, LanguageText(website.ROBOTS ? 937 : 940), 941);
    FillSettingRow(page, u"BACKOFF", 944, LanguageText(website.BACKOFF ? 945 : 946), 947);
    FillSettingRow(page, u"RECHECK", 948, LanguageText(website.RECHECK ? 949 : 950), 951);
    return {std::move(page), PageButtons{.websiteList = true, .about = true, .reportList = true}};
}

}  // namespace corvane
