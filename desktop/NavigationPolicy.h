// What the web view does with a navigation it is about to make. Only a click of the user on a link in
// the shown page reaches the command dispatcher; meta refreshes, scripts, frames, redirects, forms and
// history steps never do, so a page cannot start a command by itself.
#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace corvane {

enum class NavigationAction {
    Load,      // the view opens it: a page or file the window itself asked for
    Dispatch,  // the user clicked a link: the command dispatcher decides
    Refuse,    // nothing happens
};

// `expected` is the address the window itself is loading now (a page from memory or the loading page).
NavigationAction DecideNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame,
                                  const QUrl& expected);

}  // namespace corvane
