/*
 * Builds the toolbar from a table of button descriptions. Each entry becomes a CStaticMenu with
 * its pictures, caption and tip, and its Command signal is forwarded as the toolbar's own. The ids
 * in kToggleIds are filter toggles: they start as a default-constructed GridFilter has them, and
 * ShowFilter later sets them from any filter. The buttons are placed by hand in a single row at
 * the first button's size, without a layout.
 */
#include "desktop/GridToolbar.h"

#include "desktop/QtText.h"
#include "desktop/SharedLook.h"

#include <QPainter>

namespace corvane {
namespace {

struct ButtonInfo {
    int id;
    int caption;
    int tip;
    int normal;
    int hover;
    int on;  // 0 for a button that is no toggle
};

// Table order is screen order, because button i is moved to x = i * (width + gap).
constexpr std::array<ButtonInfo, GridToolbar::kButtonCount> kButtons{{
    {1008, 514, 620, 178, 177, 179},
    {1009, 515, 621, 175, 174, 176},
    {1010, 516, 622, 185, 184, 186},
    {1011, 517, 623, 188, 187, 189},
    {1013, 518, 624, 182, 181, 183},
    {1015, 519, 625, 191, 190, 192},
    {1021, 549, 631, 206, 205, 207},
    {kGridSearch, 521, 627, 198, 197, 0},
    {kGridLinksIn, 524, 628, 200, 199, 0},
    {kGridLinksOut, 525, 629, 202, 201, 0},
    {kGridCloseSearch, 522, 630, 194, 193, 0},
    {kGridUriList, 554, 632, 210, 211, 0},
    {kGridCsv, 558, 633, 213, 212, 0},
    {kGridSitemap, 560, 634, 215, 214, 0},
    {kGridReset, 520, 626, 196, 195, 0},
}};

// Every id here must also appear in kButtons, because ShowFilter uses the result of Button(id)
// directly.
constexpr std::array<std::pair<int, GridToggle>, kGridToggleCount> kToggleIds{{
    {1008, GridToggle::Internal},
    {1009, GridToggle::External},
    {1010, GridToggle::StatusBelow300},
    {1011, GridToggle::Status3xx},
    {1013, GridToggle::Status4xx},
    {1015, GridToggle::Status5xx},
    {1021, GridToggle::HtmlOnly},
}};

const QSize kMissingPictureSize{62, 56};
constexpr int kGap = 1;

}  // namespace

std::optional<GridToggle> ToggleOfButton(int id)
{
    // Returns nullopt for any id that is not a filter toggle.
    for (const auto& [toggleId, toggle] : kToggleIds) {
        if (toggleId == id)
            return toggle;
    }
    return std::nullopt;
}

GridToolbar::GridToolbar(QWidget* parent) : QWidget(parent)
{
    const GridFilter opening;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonInfo& info = kButtons[i];
        auto* button = new CStaticMenu(info.id, this);
        button->LoadBitmaps(info.normal, info.hover, 0, info.on);
        const std::optional<GridToggle> toggle = ToggleOfButton(info.id);
        if (toggle)
            button->SetToggle(opening.IsOn(*toggle));
        button->SetCaption(Text(info.caption), toggle ? CaptionStyle::ToolbarToggle : CaptionStyle::Toolbar);
        button->SetTip(Text(info.tip));
        connect(button, &CStaticMenu::Command, this, &GridToolbar::Command);
        buttons_[i] = button;
    }
    // An empty size hint on the first button means its picture is missing, so all buttons take the
    // 62 by 56 size.
    buttonSize_ = buttons_[0]->sizeHint().isEmpty() ? kMissingPictureSize : buttons_[0]->sizeHint();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFixedSize(buttonSize_);
        // With 62-pixel buttons and a one-pixel gap, the buttons sit at x = 0, 63, 126 and so on.
        buttons_[i]->move(static_cast<int>(i) * (buttonSize_.width() + kGap), 0);
    }
    // The toolbar never becomes narrower than its full row, so no button is clipped.
    setMinimumSize(sizeHint());
}

QSize GridToolbar::sizeHint() const
{
    // At the 62 by 56 size, this is 15 * 62 + 14 * 1 = 944 by 56.
    return {kButtonCount * buttonSize_.width() + (kButtonCount - 1) * kGap, buttonSize_.height()};
}

CStaticMenu* GridToolbar::Button(int id) const
{
    for (CStaticMenu* button : buttons_) {
        if (button->Id() == id)
            return button;
    }
    return nullptr;
}

void GridToolbar::ShowFilter(const GridFilter& filter)
{
    for (const auto& [id, toggle] : kToggleIds)
        Button(id)->SetOn(filter.IsOn(toggle));
}

void GridToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the background is painted here; the buttons paint themselves as child widgets.
    PaintBarBackground(painter, rect());
}

}  // namespace corvane
