// The program's own URL scheme, through which the web view shows pages from memory: the page text that
// the window holds now, and the files of res/ that the pages' base element points at. Nothing else is
// served, and nothing is ever written to disk for showing.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <filesystem>

namespace corvane {

inline constexpr char kPageScheme[] = "corvane-page";

// Before the QApplication is created.
void RegisterPageScheme();

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    // Serves the files below `resourceFolder` (absolute), under their own absolute paths.
    PageSchemeHandler(std::filesystem::path resourceFolder, QObject* parent = nullptr);

    // The text `url` answers with from now on; the previous page is dropped. Returns that address.
    QUrl SetPage(QByteArray utf8Html);
    QUrl PageUrl() const;
    // The address of a file of res/ (the loading page).
    QUrl ResourceUrl(const std::filesystem::path& file) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::filesystem::path resourceFolder_;
    QByteArray page_;
    quint64 pageNumber_ = 0;
};

}  // namespace corvane
