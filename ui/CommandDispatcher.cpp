/*
 * Turns navigation requests from the embedded view into program actions. Dispatch lets only the
 * loading page through, runs any address that names a command, and hands every other address to
 * the shell; in both of those cases the navigation is cancelled. Run routes each command to a
 * page, a dialog or an edit, all working on shared session state, chiefly the current website
 * settings and the enumerated website list. Most edits follow one order: the dialog first, then
 * the workspace edit lock, a fresh load of the project file, the change and a save, and only after
 * the lock is released a redraw of the page.
 */
#include "ui/CommandDispatcher.h"

#include "report/ReportFiles.h"
#include "report/ScreenPages.h"
#include "store/Configuration.h"
#include "store/CrawlResultFile.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/SitemapExport.h"
#include "store/WorkspaceLock.h"
#include "ui/MainWindowPages.h"

namespace corvane {
namespace {

std::u16string_view Suffix(WebsiteFile file)
{
    // Looks the suffix up by the enum's numeric value, so kWebsiteFileSuffixes must list its
    // suffixes in WebsiteFile order.
    return kWebsiteFileSuffixes[static_cast<std::size_t>(file)];
}

// The report file a plain "show" command names.
std::optional<WebsiteFile> ShownReportFile(Command command)
{
    switch (command) {
    case Command::ShowReport: return WebsiteFile::MainReport;
    case Command::ReportExternal: return WebsiteFile::FullExternalList;
    case Command::ReportInternal: return WebsiteFile::FullInternalList;
    case Command::ReportBrokenLinks: return WebsiteFile::BrokenLinks;
    case Command::ReportRedirects: return WebsiteFile::Redirects;
    case Command::ReportClientErrors: return WebsiteFile::ClientErrors;
    case Command::ReportServerErrors: return WebsiteFile::ServerErrors;
    case Command::ReportAnchors: return WebsiteFile::MissingAnchors;
    default: return std::nullopt;
    }
}

// What the user reads when another process crawls in the workspace: the folder and, when known, the process.
std::u16string CrawlRunningText(const std::filesystem::path& workspaceFolder, const std::string& holder)
{
    // The holder arrives as UTF-8 and is shown on its own line only when it is non-empty.
    std::u16string text = LanguageText(821) + u"\n\n" + TextFromPath(workspaceFolder);
    if (!holder.empty())
        text += u"\n" + LanguageText(822) + u" " + FromUtf8(holder);
    return text;
}

}  // namespace

NavigationVerdict CommandDispatcher::Dispatch(std::u16string_view url)
{
    // Of all addresses only the program's own loading page may open inside the view.
    if (url == session_.LoadingPageUrl())
        return NavigationVerdict::Allow;
    // Whether a command runs or the address opens outside, the view itself never navigates away.
    if (const std::optional<CommandCall> call = FindCommand(url))
        Run(*call);
    else
        shell_.OpenUrl(url);
    return NavigationVerdict::Cancel;
}

void CommandDispatcher::ShowWebsiteListPage()
{
    ShowScreenPage(shell_, BuildWebsiteListPage(session_.application.paths, session_.websites, session_.website));
}

void CommandDispatcher::ShowReportListPage()
{
    ShowScreenPage(shell_, BuildReportListPage(session_.application.paths, session_.websites, session_.website));
}

void CommandDispatcher::ShowAboutPage()
{
    const UiLanguage running = session_.application.configuration.language;
    const AboutPageOptions options{session_.application.configuration.autoUpdate, session_.languageDisplayName, running,
                                   session_.languageDisplayName != LanguageDisplayName(running)};
    ShowScreenPage(shell_, BuildAboutPage(session_.application.paths, options));
}

void CommandDispatcher::ShowDetailsPage(std::u16string_view projectFilePath)
{
    const std::u16string path(projectFilePath);  // the page loads into the settings that may hold this path
    ShowScreenPage(shell_, BuildWebsiteDetailsPage(session_.application.paths, path, session_.website));
}

void CommandDispatcher::Run(const CommandCall& call)
{
    if (IsIndexedCommand(call.command)) {
        // An index outside the list as last enumerated: nothing of the command happens.
        if (call.websiteIndex < 0 || static_cast<std::uint64_t>(call.websiteIndex) >= session_.websites.size())
            return;
        // The index has been checked to be non-negative and in range, so the narrowing cast cannot
        // lose value.
        RunIndexed(call.command, static_cast<std::size_t>(call.websiteIndex));
        return;
    }
    // Plain show commands map to a fixed report file and need no state beyond the current website.
    if (const std::optional<WebsiteFile> file = ShownReportFile(call.command)) {
        ShowReportFile(shell_, session_.website, Suffix(*file));
        return;
    }
    switch (call.command) {
    case Command::CheckUpdate: CheckForUpdate(); break;
    case Command::AutoUpdate: ToggleAutoUpdate(); break;
    case Command::Language: SwitchLanguage(); break;
    case Command::AddWebsite: AddWebsite(); break;
    case Command::EditDetails: EditNameAndUri(); break;
    case Command::RunDetails: RunCrawl(true); break;
    case Command::EditHttpAndHttps: ToggleAndSave(&WebsiteSettings::HTTPANDS); break;
    case Command::EditSkipExternal: ToggleAndSave(&WebsiteSettings::SKIPEXTERNAL); break;
    case Command::EditThreads:
    case Command::EditTimeout:
    case Command::EditRetries:
    case Command::EditDepth:
    case Command::EditMaxTitle:
    case Command::EditMaxDescription:
    case Command::EditMaxKeywords:
    case Command::EditRate:
    // All nine numeric edits share one handler, which picks the setting from the command's
    // distance to EditThreads.
    case Command::EditHostConnections: EditNumericSetting(call.command); break;
    case Command::EditRobots: ToggleAndSave(&WebsiteSettings::ROBOTS); break;
    case Command::EditBackoff: ToggleAndSave(&WebsiteSettings::BACKOFF); break;
    case Command::EditRecheck: ToggleAndSave(&WebsiteSettings::RECHECK); break;
    case Command::EditIncludes: EditList(ListKind::Includes); break;
    case Command::EditExcludes: EditList(ListKind::Excludes); break;
    case Command::EditBlacklist: EditList(ListKind::BlackList); break;
    case Command::EditHomePageNames: EditList(ListKind::HomePageNames); break;
    case Command::EditUserAgent: EditUserAgent(); break;
    case Command::CloseDetails: ShowWebsiteListPage(); break;
    case Command::OpenGrid: shell_.RunGridWindow(session_.website); break;
    case Command::Sitemap: ExportSitemap(); break;
    case Command::CloseReport: ShowReportListPage(); break;
    case Command::RebuildReport: RebuildReports(); break;
    default: break;  // the indexed and the show commands are handled above
    }
}

void CommandDispatcher::RunIndexed(Command command, std::size_t index)
{
    // The path is copied, so it stays valid whatever the command does to the website list.
    const std::u16string path = session_.websites.paths[index];
    switch (command) {
    case Command::EditWebsite: ShowDetailsPage(path); break;
    case Command::RunWebsite:
        // Commands that act on a listed website first load its settings into session_.website,
        // replacing whatever was current.
        Load(session_.website, path);
        RunCrawl(false);
        break;
    case Command::DeleteWebsite: DeleteWebsite(index); break;
    case Command::ReportWebsite: ShowReportPage(shell_, session_.website, path); break;
    case Command::OpenGridOf:
        Load(session_.website, path);
        shell_.RunGridWindow(session_.website);
        break;
    case Command::SitemapOf:
        Load(session_.website, path);
        ExportSitemap();
        break;
    default: break;
    }
}

void CommandDispatcher::CheckForUpdate()
{
    UpdateInfo& info = session_.application.updateInfo;
    FetchUpdateInfo(info, session_.application.configuration.updateServer, kProductCode);
    // When no update is offered, a fixed information message is shown instead.
    if (!OfferUpdate(info, shell_))
        shell_.ShowInformation(LanguageText(41), LanguageText(40));
}

void CommandDispatcher::ToggleAutoUpdate()
{
    bool& autoUpdate = session_.application.configuration.autoUpdate;
    autoUpdate = !autoUpdate;
    // The toggle is written to the configuration file at once, and the About page is redrawn to
    // show it.
    WriteAutoUpdate(session_.application.paths.configFile, autoUpdate);
    ShowAboutPage();
}

void CommandDispatcher::SwitchLanguage()
{
    // Toggles between the two display names: English goes to German, and anything else goes to
    // English.
    const bool toGerman = session_.languageDisplayName == LanguageDisplayName(UiLanguage::English);
    const UiLanguage next = toGerman ? UiLanguage::German : UiLanguage::English;
    session_.languageDisplayName = LanguageDisplayName(next);
    // configuration.language is left as it is, so the check below still compares against the
    // running language.
    WriteLanguageFile(session_.application.paths.configFile, toGerman ? u"deutsch.lang" : u"english.lang");
    // Back to the running language needs no restart.
    if (next != session_.application.configuration.language)
        shell_.ShowInformation(LanguageText(59), LanguageText(60));
    ShowAboutPage();
}

WorkspaceLock CommandDispatcher::LockForEdit() const
{
    WorkspaceLock editLock;
    // The returned object carries the lock, and callers scope it to the smallest block that
    // touches the project file.
    WorkspaceLock::LockForEdit(session_.application.paths.workspaceFolder, editLock);
    return editLock;
}

void CommandDispatcher::ApplyEdit(const std::function<void(WebsiteSettings&)>& change)
{
    // The command line (`set`, `delete`, a crawl's completion) may have rewritten the project file since the
    // page was shown, so the change goes onto the file as it is now, and a website deleted meanwhile stays
    // deleted.
    bool deleted = false;
    {
        const WorkspaceLock editLock = LockForEdit();
        // If another process has removed the project file since the page was drawn, no change is
        // written.
        deleted = !ProjectFileExists(session_.website);
        if (!deleted) {
            WebsiteSettings onDisk;
            // If the file cannot be loaded, the change applies to the settings already in memory,
            // which are then saved over it.
            if (Load(onDisk, session_.website.projectFilePath))
                session_.website = std::move(onDisk);
            change(session_.website);
            Save(session_.website);
        }
    }
    // The page is redrawn only after the block ends, so the lock is never held while a page is
    // built.
    if (deleted)
        ShowWebsiteListPage();
    else
        ShowCurrentDetailsPage();
}

void CommandDispatcher::AddWebsite()
{
    // The dialog runs before the lock is taken, so the workspace is not locked while the user
    // types; cancelling creates nothing.
    const std::optional<WebsiteDialogState> entered = shell_.RunWebsiteDialog(OpenWebsiteDialog(u"", u""));
    if (!entered)
        return;
    {
        const WorkspaceLock editLock = LockForEdit();
        // A new website is set up in session_.website, filled from the dialog and saved, all under
        // the lock.
        CreateNew(session_.website, session_.application.paths.workspaceFolder);
        StoreWebsiteDialog(*entered, session_.website);
        Save(session_.website);
    }
    ShowCurrentDetailsPage();
}

void CommandDispatcher::EditNameAndUri()
{
    const std::optional<WebsiteDialogState> entered =
        shell_.RunWebsiteDialog(OpenWebsiteDialog(session_.website.NAME, session_.website.URI));
    if (!entered)
        return;
    ApplyEdit([&](WebsiteSettings& current) { StoreWebsiteDialog(*entered, current); });
}

void CommandDispatcher::RunCrawl(bool fromDetailsPage)
{
    // One crawl per workspace, shared with the command line: held while the crawl window is open. A folder
    // where no lock file can be made leaves the crawl unguarded, as it was before there was a lock.
    const std::filesystem::path& workspaceFolder = session_.application.paths.workspaceFolder;
    WorkspaceLock crawlLock;
    std::string holder;
    // Only Busy stops the crawl. crawlLock stays held until this function returns, which is after
    // the crawl window closes.
    if (WorkspaceLock::LockForCrawl(workspaceFolder, crawlLock, holder) == WorkspaceLock::Outcome::Busy) {
        shell_.ShowInformation(CrawlRunningText(workspaceFolder, holder), LanguageText(300));
        return;
    }
    // The path is kept beforehand so that the details page can reload exactly this website when
    // the crawl window returns false.
    const std::u16string remembered = session_.website.projectFilePath;
    // A true result shows the report page. A false result after a start from the website list
    // changes no page.
    if (shell_.RunCrawlWindow(session_.website)) {
        ShowReportPage(shell_, session_.website, session_.website.projectFilePath);
    } else if (fromDetailsPage) {
        Load(session_.website, remembered);
        ShowDetailsPage(remembered);
    }
}

void CommandDispatcher::DeleteWebsite(std::size_t index)
{
    // The edit lock is taken after the answer, so that a crawl's completion never waits for the question.
    WorkspaceLock editLock;
    const DeleteOutcome outcome = corvane::DeleteWebsite(
        session_.websites, index, session_.website, [this, &editLock](const WebsiteSettings& website) {
            const std::u16string text = LanguageText(118) + u"\n\n" + website.NAME + u"\n" + website.URI;
            // Answering no returns false and leaves the lock untaken.
            if (!shell_.AskYesNo(text, LanguageText(119)))
                return false;
            editLock = LockForEdit();
            return true;
        });
    editLock.Release();
    // A website whose project file could not be deleted is still listed, which shows that it failed.
    if (outcome == DeleteOutcome::Deleted || outcome == DeleteOutcome::ProjectFileKept)
        ShowWebsiteListPage();
}

void CommandDispatcher::EditNumericSetting(Command command)
{
    // This relies on EditThreads through EditHostConnections being consecutive enumerators in the
    // same order as NumericSettingUses(): the nth command after EditThreads picks entry n.
    const auto position = static_cast<std::size_t>(command) - static_cast<std::size_t>(Command::EditThreads);
    const NumericSettingUse& use = NumericSettingUses()[position];
    const std::optional<std::int32_t> value =
        shell_.RunNumericSettingDialog(OpenNumericSettingDialog(use, session_.website));
    if (!value)
        return;
    // The field is a pointer to member taken from the table entry, so one lambda writes any of the
    // nine settings.
    ApplyEdit([&](WebsiteSettings& current) { current.*use.field = *value; });
}

void CommandDispatcher::EditList(ListKind kind)
{
    // ListSetting maps the kind to a pointer to member, which is used both to seed the editor and
    // to store its result.
    std::optional<std::vector<std::u16string>> edited = shell_.RunListEditor(kind, session_.website.*ListSetting(kind));
    if (!edited)
        return;
    // The edited list is moved into the reloaded settings; edited is not used afterwards.
    ApplyEdit([&](WebsiteSettings& current) { current.*ListSetting(kind) = std::move(*edited); });
}

void CommandDispatcher::EditUserAgent()
{
    std::optional<std::u16string> agent = shell_.RunUserAgentDialog(session_.website.USERAGENT);
    if (!agent)
        return;
    ApplyEdit([&](WebsiteSettings& current) { current.USERAGENT = std::move(*agent); });
}

void CommandDispatcher::ToggleAndSave(bool WebsiteSettings::*flag)
{
    // The flag becomes the opposite of what the page showed, whatever the file holds now.
    const bool value = !(session_.website.*flag);
    // value is fixed before ApplyEdit reloads session_.website from disk, which would otherwise
    // replace what the page showed.
    ApplyEdit([&](WebsiteSettings& current) { current.*flag = value; });
}

void CommandDispatcher::ExportSitemap()
{
    // The crawl result is loaded into session_.table whatever the outcome, and the export then
    // works on the table as it stands.
    LoadCrawlResult(session_.website, session_.table);
    corvane::ExportSitemap(shell_, session_.website, session_.table);
}

void CommandDispatcher::RebuildReports()
{
    // Without a readable crawl result there is nothing to rebuild from; the reports on disk stay.
    if (LoadCrawlResult(session_.website, session_.table))
        GenerateReportFiles(session_.table, session_.website, session_.ProgramFolderText());
    // The report list is shown in both cases.
    ShowReportListPage();
}

}  // namespace corvane
