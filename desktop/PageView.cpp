#include "desktop/PageView.h"

#include "desktop/NavigationPolicy.h"
#include "desktop/PageScheme.h"
#include "desktop/QtText.h"
#include "report/FileUrl.h"
#include "store/PathText.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <memory>

namespace corvane {

// The view's page: every navigation passes the policy; a click goes to the handler, later, outside the
// engine's call.
class PageView::CommandPage : public QWebEnginePage {
public:
    CommandPage(QWebEngineProfile* profile, PageView* view) : QWebEnginePage(profile, view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // A catcher loads nothing of its own: it passes its one click on and goes.
        if (catchesOnly_)
            deleteLater();
        switch (DecideNavigation(url, type, isMainFrame, catchesOnly_ ? QUrl() : view_->ExpectedUrl())) {
        case NavigationAction::Load: return true;
        case NavigationAction::Dispatch: view_->HandOver(url); return false;
        case NavigationAction::Refuse: return false;
        }
        return false;
    }

    // A link with a target opens no window: its click is caught by a page that is never shown.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        auto* catcher = new CommandPage(profile(), view_);
        catcher->catchesOnly_ = true;
        return catcher;
    }

private:
    PageView* view_;
    bool catchesOnly_ = false;
};

PageView::PageView(const std::filesystem::path& resourceFolder, std::function<void(const QUrl&)> onLinkClicked,
                   QWidget* parent)
    : QWebEngineView(parent), onLinkClicked_(std::move(onLinkClicked))
{
    // An own profile in memory: no cookies, cache or history on disk, and the program's scheme.
    auto* profile = new QWebEngineProfile(this);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    handler_ = new PageSchemeHandler(resourceFolder, this);
    profile->installUrlSchemeHandler(kPageScheme, handler_);

    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);

    setPage(new CommandPage(profile, this));
    loadingPageUrl_ = handler_->ResourceUrl("kvelload.html");
    // The pages name res/ by its file URL, which a page from memory may not read; the view reaches the
    // same files through the program's scheme.
    fileBase_ = QStringLiteral("<base href=\"%1\">").arg(ToQString(FileUrl(TextFromPath(resourceFolder))));
    schemeBase_ = QStringLiteral("<base href=\"%1\">").arg(handler_->ResourceUrl("").toString(QUrl::FullyEncoded));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWebEngineView::printFinished, this, [this] { printer_.reset(); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(pageAction(QWebEnginePage::Copy));
        menu.addAction(pageAction(QWebEnginePage::SelectAll));
        menu.exec(mapToGlobal(at));
    });
    // The finished load's own address tells it from an earlier load that a newer one replaced.
    connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus || loading.url() != expected_)
            return;
        if (expected_ == loadingPageUrl_) {
            loadingPageDone_ = true;
            if (pendingPage_.isValid())
                LoadExpected(std::exchange(pendingPage_, QUrl()));
            return;
        }
        emit PageShown(loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
}

PageView::~PageView()
{
    // The page goes before its profile, which is the older child.
    delete page();
}

void PageView::HandOver(const QUrl& url)
{
    // The dispatcher may open modal windows; the engine's call returns first.
    QMetaObject::invokeMethod(
        this, [this, url] { onLinkClicked_(url); }, Qt::QueuedConnection);
}

void PageView::ShowHtml(std::u16string_view html)
{
    const QUrl page = handler_->SetPage(ToQString(html).replace(fileBase_, schemeBase_).toUtf8());
    if (!loadingPageShown_) {
        loadingPageShown_ = true;
        pendingPage_ = page;
        LoadExpected(loadingPageUrl_);
        return;
    }
    if (!loadingPageDone_) {
        pendingPage_ = page;
        return;
    }
    LoadExpected(page);
}

void PageView::LoadExpected(const QUrl& url)
{
    expected_ = url;
    load(url);
}

void PageView::PrintWithDialog()
{
    if (printer_)
        return;  // the engine still prints the previous page with it
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted) {
        printer_.reset();
        return;
    }
    print(printer_.get());
}

}  // namespace corvane
