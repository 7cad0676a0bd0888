// A Shell for tests: records what the program showed and asked, and answers dialogs from a script.
#pragma once

#include "text/Utf16Text.h"
#include "ui/Shell.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace corvane::test {

// Each override first appends one line to `calls`, so a test can assert the whole order of
// interactions. Overrides that return an answer then pop it from their queue through Take.
class ScriptedShell : public Shell {
public:
    // Every call, in order, as a short line: "html", "buttons 011", "info T41|T40", "ask ...", "open URL",
    // "website-dialog", "numeric-dialog TITLE", "list-editor KIND", "user-agent-dialog", "crawl", "grid".
    std::vector<std::string> calls;
    std::vector<std::u16string> pages;  // every text given to ShowHtml
    // The last PageButtons given to SetPageButtons, replaced whole on each call.
    PageButtons buttons;

    // Answers, taken from the front; an empty queue answers Cancel / No.
    std::deque<bool> yesNoAnswers;
    // Each element answers one website dialog, and a nullopt element answers Cancel just as an
    // empty queue does.
    std::deque<std::optional<WebsiteDialogState>> websiteAnswers;
    std::deque<std::optional<std::int32_t>> numericAnswers;
    std::deque<std::optional<std::vector<std::u16string>>> listAnswers;
    std::deque<std::optional<std::u16string>> userAgentAnswers;
    std::deque<bool> crawlResults;
    // Runs after the crawl has been recorded in `calls` and `crawledNames` and before the result
    // is taken, so it can still push answers onto `crawlResults`.
    std::function<void()> whileCrawlWindowIsOpen;  // runs inside each crawl window, when set

    // What the dialogs were opened with.
    std::vector<NumericSettingDialogState> numericOpened;
    std::vector<WebsiteDialogState> websiteOpened;
    std::vector<std::u16string> crawledNames;  // NAME of the website each crawl window ran on
    std::vector<std::u16string> gridNames;

    // Returns a function-local empty static when no page has been shown, so callers need not check
    // `pages` first. The reference to pages.back() is invalidated by the next ShowHtml, because
    // the vector may reallocate.
    const std::u16string& LastPage() const
    {
        static const std::u16string none;
        return pages.empty() ? none : pages.back();
    }

    void ShowHtml(std::u16string_view html) override
    {
        calls.push_back("html");
        pages.emplace_back(html);
    }
    void SetPageButtons(const PageButtons& shown) override
    {
        buttons = shown;
        // The three flags become digits in the order websiteList, reportList, about; for example,
        // only reportList set gives "buttons 010".
        calls.push_back(std::string("buttons ") + (shown.websiteList ? "1" : "0") + (shown.reportList ? "1" : "0") +
                        (shown.about ? "1" : "0"));
    }
    void ShowInformation(std::u16string_view text, std::u16string_view caption) override
    {
        calls.push_back("info " + ToUtf8(text) + "|" + ToUtf8(caption));
    }
    bool AskYesNo(std::u16string_view text, std::u16string_view caption) override
    {
        calls.push_back("ask " + ToUtf8(text) + "|" + ToUtf8(caption));
        return Take(yesNoAnswers, false);
    }
    void OpenUrl(std::u16string_view url) override { calls.push_back("open " + ToUtf8(url)); }
    std::optional<std::filesystem::path> AskSaveFilePath(const SaveFileRequest& request) override
    {
        calls.push_back("save-dialog " + ToUtf8(request.defaultFileName));
        // Never yields a path, so the scripted save dialog always acts as if the user cancelled.
        return std::nullopt;
    }
    // The caption is dropped; only the text is recorded.
    void ShowError(std::u16string_view text, std::u16string_view) override { calls.push_back("error " + ToUtf8(text)); }
    void OpenFile(const std::filesystem::path& file) override { calls.push_back("open-file " + file.string()); }

    std::optional<WebsiteDialogState> RunWebsiteDialog(const WebsiteDialogState& initial) override
    {
        calls.push_back("website-dialog");
        websiteOpened.push_back(initial);
        // The initial state is recorded before the answer is taken, so `websiteOpened` grows even
        // when `websiteAnswers` is empty.
        return Take(websiteAnswers, std::optional<WebsiteDialogState>());
    }
    std::optional<std::int32_t> RunNumericSettingDialog(const NumericSettingDialogState& initial) override
    {
        calls.push_back("numeric-dialog " + ToUtf8(initial.title));
        numericOpened.push_back(initial);
        return Take(numericAnswers, std::optional<std::int32_t>());
    }
    std::optional<std::vector<std::u16string>> RunListEditor(ListKind kind, const std::vector<std::u16string>&) override
    {
        // The kind is recorded as its underlying integer, and the list passed in is not looked at.
        calls.push_back("list-editor " + std::to_string(static_cast<int>(kind)));
        return Take(listAnswers, std::optional<std::vector<std::u16string>>());
    }
    std::optional<std::u16string> RunUserAgentDialog(std::u16string_view stored) override
    {
        calls.push_back("user-agent-dialog " + ToUtf8(stored));
        return Take(userAgentAnswers, std::optional<std::u16string>());
    }
    bool RunCrawlWindow(WebsiteSettings& website) override
    {
        calls.push_back("crawl");
        crawledNames.push_back(website.NAME);
        if (whileCrawlWindowIsOpen)
            whileCrawlWindowIsOpen();
        return Take(crawlResults, false);
    }
    void RunGridWindow(WebsiteSettings& website) override
    {
        calls.push_back("grid");
        gridNames.push_back(website.NAME);
    }

private:
    // Moves the front element out and pops it, so each scripted answer is used once; on an empty
    // queue it returns `none` and leaves the queue unchanged.
    template <typename T>
    static T Take(std::deque<T>& queue, T none)
    {
        if (queue.empty())
            return none;
        T front = std::move(queue.front());
        queue.pop_front();
        return front;
    }
};

}  // namespace corvane::test
