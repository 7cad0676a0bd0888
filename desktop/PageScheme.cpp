/*
 * Serves the program's URL scheme from memory and from the resource folder. RegisterPageScheme
 * declares the scheme with host syntax and as secure. The handler then answers each request either
 * with the page text set last or with a file found below the resource folder. SetPage bumps a
 * counter, so each new page gets a new address. A request for an earlier page number no longer
 * matches PageUrl, falls to the file lookup and fails there.
 */
#include "desktop/PageScheme.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace corvane {
namespace {

constexpr char kHost[] = "local";

// A requested path below the resource folder, or nullopt for anything that leads elsewhere.
std::optional<std::filesystem::path> ResourceFile(const std::filesystem::path& folder, const QString& urlPath)
{
    // Lexical normalising removes "." and ".." steps before the prefix test, so "/a/res/../etc/x"
    // becomes "/etc/x" and fails it.
    const std::filesystem::path requested = std::filesystem::path(urlPath.toStdString()).lexically_normal();
    const auto [folderEnd, requestedAt] =
        std::mismatch(folder.begin(), folder.end(), requested.begin(), requested.end());
    // Inside means every folder element matched, or only the empty element left by a trailing
    // separator remains, and at least one element follows. Example: folder "/a/res" and request
    // "/a/res/x.css" leave "x.css", so it passes; "/a/res" alone is refused.
    const bool inside = (folderEnd == folder.end() || folderEnd->empty()) && requestedAt != requested.end();
    if (!inside)
        return std::nullopt;
    std::error_code error;
    // canonical resolves links and fails for a missing file; is_regular_file then refuses folders
    // and special files.
    const std::filesystem::path real = std::filesystem::canonical(requested, error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return std::nullopt;
    // A link inside res/ must not lead out of it either.
    const std::filesystem::path realFolder = std::filesystem::canonical(folder, error);
    // The folder is resolved the same way, so both sides of this prefix test are real paths.
    if (error ||
        std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end()).first != realFolder.end())
        return std::nullopt;
    return real;
}

}  // namespace

void RegisterPageScheme()
{
    QWebEngineUrlScheme scheme(kPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

PageSchemeHandler::PageSchemeHandler(std::filesystem::path resourceFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), resourceFolder_(std::move(resourceFolder))
{
    // Normalised once, so its elements compare with requests normalised the same way in
    // ResourceFile.
    resourceFolder_ = resourceFolder_.lexically_normal();
}

QUrl PageSchemeHandler::SetPage(QByteArray utf8Html)
{
    page_ = std::move(utf8Html);
    // The address differs for each page, even for identical text; the first call gives
    // page-1.html.
    ++pageNumber_;
    return PageUrl();
}

QUrl PageSchemeHandler::PageUrl() const
{
    return QUrl(
        QStringLiteral("%1://%2/page-%3.html").arg(QLatin1String(kPageScheme), QLatin1String(kHost)).arg(pageNumber_));
}

QUrl PageSchemeHandler::ResourceUrl(const std::filesystem::path& file) const
{
    QUrl url;
    url.setScheme(QLatin1String(kPageScheme));
    url.setHost(QLatin1String(kHost));
    // Joining an empty file gives the folder with a trailing separator, which is the base address
    // of the pages.
    url.setPath(QString::fromStdString((resourceFolder_ / file).string()));
    return url;
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String(kHost)) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    if (url == PageUrl()) {
        // Parenting the buffer to the job ties its lifetime to the request.
        auto* buffer = new QBuffer(job);
        buffer->setData(page_);
        job->reply("text/html;charset=utf-8", buffer);
        return;
    }
    const std::optional<std::filesystem::path> file = ResourceFile(resourceFolder_, url.path());
    if (!file) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* device = new QFile(QString::fromStdString(file->string()), job);
    // A file that resolved but cannot be opened is reported as not found as well.
    if (!device->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The type comes from the file's extension only; the database is built on the first request.
    static const QMimeDatabase mimeTypes;
    job->reply(mimeTypes.mimeTypeForFile(device->fileName(), QMimeDatabase::MatchExtension).name().toUtf8(), device);
}

}  // namespace corvane
