/*
 * Computes every rectangle of the crawl window from its client size in one pass: the progress bar
 * across the bottom, the button row above it, and the two lists filling the rest, split at the
 * statistics width. Start, Stop and Reset run left to right with a one-pixel gap that a separator
 * fills, and Close is pinned to the right edge.
 */
#include "desktop/CWorkDlgLayout.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int kOutcomeMargin = 8;

}  // namespace

CWorkDlgLayout LayOutCrawlWindow(QSize client, QSize button, QSize close, int progressHeight, int statisticsNeeds)
{
    const int width = client.width();
    // Example: a 600-pixel-high client with a 20-pixel bar and 40-pixel buttons puts the row at
    // 540; the lists end at 539, leaving pixel 539 for the horizontal separator.
    const int rowTop = client.height() - progressHeight - button.height();
    const int listHeight = rowTop - 1;
    // A 60-pixel button gives (60 + 9) * 6 = 414 pixels, unless statisticsNeeds asks for more.
    const int statisticsWidth = std::max((button.width() + 9) * 6, statisticsNeeds);
    const int step = button.width() + 1;

    CWorkDlgLayout layout;
    layout.progress = QRect(0, client.height() - progressHeight, width, progressHeight);
    layout.start = QRect(QPoint(0, rowTop), button);
    layout.stop = QRect(QPoint(step, rowTop), button);
    layout.reset = QRect(QPoint(2 * step, rowTop), button);
    layout.close = QRect(QPoint(width - close.width(), rowTop), close);
    layout.buttonRow = QRect(0, rowTop, width, button.height());
    // QRect::right() is the last pixel inside, so right() + 1 is Reset's separator and + 2 the
    // first free pixel. The width clamps at zero when a narrow window brings Close up against
    // Reset.
    const int outcomeLeft = layout.reset.right() + 2 + kOutcomeMargin;
    layout.outcome = QRect(outcomeLeft, rowTop, std::max(0, layout.close.left() - 1 - kOutcomeMargin - outcomeLeft),
                           button.height());
    layout.statistics = QRect(0, 0, statisticsWidth, listHeight);
    // Begins past the one-pixel separator at statisticsWidth and takes the rest of the width.
    layout.workers = QRect(statisticsWidth + 1, 0, width - statisticsWidth - 1, listHeight);
    layout.separators = {
        QRect(layout.start.right() + 1, rowTop, 1, button.height()),
        QRect(layout.stop.right() + 1, rowTop, 1, button.height()),
        QRect(layout.reset.right() + 1, rowTop, 1, button.height()),
        QRect(layout.close.left() - 1, rowTop, 1, button.height()),
        QRect(statisticsWidth, 0, 1, listHeight),
        QRect(0, rowTop - 1, width, 1),
    };
    return layout;
}

}  // namespace corvane
