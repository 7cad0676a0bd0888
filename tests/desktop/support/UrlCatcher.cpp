/*
 * Registers this object as the desktop-services handler for each listed scheme, so URLs of those
 * schemes reach its Open method, and removes those handlers on destruction.
 */
#include "support/UrlCatcher.h"

#include <QDesktopServices>

namespace corvane::test {

UrlCatcher::UrlCatcher(QStringList schemes) : schemes_(std::move(schemes))
{
    for (const QString& scheme : schemes_)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlCatcher::~UrlCatcher()
{
    // Unregistering keeps QDesktopServices from calling a destroyed object.
    for (const QString& scheme : schemes_)
        QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace corvane::test
