// The grid window's row of fifteen bitmap buttons: the seven filter toggles, search, links in and out,
// close search, the three exports and reset, each with its caption drawn into its pictures and its tip.
// User-interface thread.
#pragma once

#include "desktop/CStaticMenu.h"
#include "ui/GridFilter.h"

#include <QWidget>

#include <array>
#include <optional>

namespace corvane {

// Command ids of the buttons that are no toggles.
enum GridCommandId {
    kGridSearch = 1016,
    kGridCloseSearch = 1017,
    kGridReset = 1018,
    kGridLinksIn = 1019,
    kGridLinksOut = 1020,
    kGridUriList = 1022,
    kGridCsv = 1023,
    kGridSitemap = 1024,
};

// The filter toggle that button `id` is, if it is one.
std::optional<GridToggle> ToggleOfButton(int id);

class GridToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kButtonCount = 15;

    explicit GridToolbar(QWidget* parent = nullptr);

    // Every button has the size of the first one's picture (62 x 56 while the pictures are missing).
    QSize ButtonSize() const { return buttonSize_; }
    // The row of buttons with their one-pixel gaps.
    QSize sizeHint() const override;

    CStaticMenu* Button(int id) const;
    // Shows the toggles as the filter has them.
    void ShowFilter(const GridFilter& filter);

signals:
    void Command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<CStaticMenu*, kButtonCount> buttons_{};
    QSize buttonSize_;
};

}  // namespace corvane
