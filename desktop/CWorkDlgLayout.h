// Where the parts of the crawl progress window sit for a given client size, and where its separator
// lines run. Pure geometry, shared by the window's resize handling and its painting.
#pragma once

#include <QRect>
#include <QSize>

#include <array>

namespace corvane {

struct CWorkDlgLayout {
    QRect statistics;
    QRect workers;
    QRect start;
    QRect stop;
    QRect reset;
    QRect close;
    QRect progress;
    QRect outcome;    // between Reset and Close
    QRect buttonRow;  // the full width behind the buttons, painted with the bar background
    // One-pixel lines: right of Start, Stop and Reset, left of Close, right of the statistics list,
    // and along the top of the button row.
    std::array<QRect, 6> separators;
};

// `client` is the window's client size, `button` the size of the Start button (Stop and Reset share
// it), `close` the Close button's size and `progressHeight` the progress bar's height. The statistics
// list is six times the button's width and 9 pixels more, or `statisticsNeeds` when that is wider.
CWorkDlgLayout LayOutCrawlWindow(QSize client, QSize button, QSize close, int progressHeight, int statisticsNeeds);

}  // namespace corvane
