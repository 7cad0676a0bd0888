// The main window's web view: shows page texts from memory (the loading page first), hands every link the
// user clicks to a handler, and prints. JavaScript, plugins and storage are off; the pages need none.
// User-interface thread.
#pragma once

#include <QUrl>
#include <QWebEngineView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

class QPrinter;

namespace corvane {

class PageSchemeHandler;

class PageView : public QWebEngineView {
    Q_OBJECT

public:
    // `resourceFolder` is res/ beside the program; `onLinkClicked` gets every address the user clicks,
    // after the click's navigation was cancelled.
    PageView(const std::filesystem::path& resourceFolder, std::function<void(const QUrl&)> onLinkClicked,
             QWidget* parent = nullptr);
    ~PageView() override;

    // Replaces the shown page. The very first call shows the loading page before it.
    void ShowHtml(std::u16string_view html);

    // The address of the page shown or being loaded, and whether the loading page has been shown.
    QUrl ExpectedUrl() const { return expected_; }
    bool LoadingPageShown() const { return loadingPageShown_; }

    // Prints the shown page with Qt's print dialog; blank header and footer.
    void PrintWithDialog();

signals:
    // The page text last given to ShowHtml finished loading (for tests and measurements).
    void PageShown(bool ok);

private:
    class CommandPage;

    void LoadExpected(const QUrl& url);
    void HandOver(const QUrl& url);

    PageSchemeHandler* handler_;
    std::function<void(const QUrl&)> onLinkClicked_;
    QUrl expected_;
    QUrl loadingPageUrl_;
    QString fileBase_;    // the base element of the pages
    QString schemeBase_;  // the same folder through the program's scheme
    bool loadingPageShown_ = false;
    bool loadingPageDone_ = false;
    QUrl pendingPage_;
    std::unique_ptr<QPrinter> printer_;  // from the print dialog until the engine has printed
};

}  // namespace corvane
