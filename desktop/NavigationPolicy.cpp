/*
 * Decides each navigation in the web page: subframe navigations are refused, clicked links are
 * dispatched, and a typed navigation loads only when its URL equals the expected one; anything
 * else is refused.
 */
#include "desktop/NavigationPolicy.h"

namespace corvane {

NavigationAction DecideNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame,
                                  const QUrl& expected)
{
    if (!isMainFrame)
        return NavigationAction::Refuse;
    if (type == QWebEnginePage::NavigationTypeLinkClicked)
        return NavigationAction::Dispatch;
    if (type == QWebEnginePage::NavigationTypeTyped && url == expected)
        return NavigationAction::Load;
    return NavigationAction::Refuse;
}

}  // namespace corvane
