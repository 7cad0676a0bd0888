// Takes the place of the system's default programs for the schemes a test names: every address the
// program hands to QDesktopServices::openUrl lands in `opened` instead.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace corvane::test {

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("mailto"), QStringLiteral("ftp"), QStringLiteral("file"),
                                               QStringLiteral("javascript")});
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }

private:
    QStringList schemes_;
};

}  // namespace corvane::test
