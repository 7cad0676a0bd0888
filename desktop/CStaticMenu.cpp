/*
 * Paints one of four held pictures (normal, hover, disabled, on), chosen from the hover, enabled
 * and toggle state, and shows its tip from its own single-shot timer. Enter, leave, press and
 * enable changes each pick a picture through Resting or Hover, and Show repaints only when the
 * choice changes. A press flips a toggle and emits Command with the id. SetCaption draws into the
 * pictures already held, so pictures must be loaded before it.
 */
#include "desktop/CStaticMenu.h"

#include "desktop/Resources.h"
#include "desktop/SharedLook.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace corvane {
namespace {

constexpr int kTipDelayMs = 500;

// A default, invalid colour leaves that picture without a caption, since DrawCaption returns on
// it; Toolbar thus captions only its normal and hover pictures.
struct CaptionColours {
    QColor normal;
    QColor hover;
    QColor disabled;
    QColor on;
};

CaptionColours ColoursOf(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::PageButton: return {{110, 110, 110}, {110, 110, 110}, {94, 94, 94}, {}};
    case CaptionStyle::CrawlClose: return {{94, 94, 94}, {94, 94, 94}, {202, 202, 202}, {}};
    case CaptionStyle::Toolbar: return {{64, 64, 64}, {64, 64, 64}, {}, {}};
    case CaptionStyle::ToolbarToggle: return {{64, 64, 64}, {64, 64, 64}, {}, {64, 64, 46}};
    }
    return {};
}

bool IsWide(CaptionStyle style)
{
    return style == CaptionStyle::PageButton || style == CaptionStyle::CrawlClose;
}

// Draws the caption over one picture with a transparent background; an empty picture stays empty.
void DrawCaption(QPixmap& picture, const QString& caption, CaptionStyle style, const QColor& colour)
{
    if (picture.isNull() || !colour.isValid())
        return;
    // Sizes in device-independent pixels: a 340 by 72 picture at ratio 2 gives w 170 and h 36.
    const qreal ratio = picture.devicePixelRatio();
    const int w = qRound(picture.width() / ratio);
    const int h = qRound(picture.height() / ratio);
    const CaptionFace face = CaptionFontFace();
    QFont font(face.family);
    font.setWeight(QFont::Normal);
    QRect area;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    if (IsWide(style)) {
        // With h 36 the font is 19 pixels for the preferred face (1980 / 100) and 18 otherwise;
        // the text starts h pixels in, leaving a square of the picture's height free at the left.
        font.setPixelSize(std::max(1, h * (face.preferred ? 55 : 50) / 100));
        area = QRect(h, 0, w - h, h);
        flags |= Qt::AlignLeft;
    } else {
        // One size for every face: a smaller fallback face drew captions of 8 pixels, too small to read.
        font.setPixelSize(std::max(1, h * 20 / 100));
        // The caption takes the bottom 35 percent: with h 36, top is 23, the area 13 pixels high,
        // the font 7 pixels.
        const int top = h * 65 / 100;
        area = QRect(0, top, w, h - top);
        flags |= Qt::AlignHCenter;
    }
    // Paints into the stored pixmap itself, so the caption stays part of the picture for every
    // later paint.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, flags, caption);
}

}  // namespace

CStaticMenu::CStaticMenu(int id, QWidget* parent) : QWidget(parent), id_(id)
{
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("button%1").arg(id));
    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(kTipDelayMs);
    connect(&tipTimer_, &QTimer::timeout, this, &CStaticMenu::ShowTip);
}

void CStaticMenu::LoadBitmaps(int normal, int hover, int disabled, int on)
{
    // Zero or a negative number gives an empty picture.
    const auto load = [](int number) { return number > 0 ? Bitmap(number) : QPixmap(); };
    SetPictures(load(normal), load(hover), load(disabled), load(on));
}

void CStaticMenu::SetPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& disabled, const QPixmap& on)
{
    normal_ = normal;
    hover_ = hover;
    disabled_ = disabled;
    onPicture_ = on;
    // An empty normal picture leaves the size alone and makes sizeHint empty, which callers can
    // test to set a fallback size.
    if (!normal_.isNull())
        setFixedSize(normal_.deviceIndependentSize().toSize());
    update();
}

void CStaticMenu::SetToggle(bool on)
{
    toggle_ = true;
    SetOn(on);
}

void CStaticMenu::SetOn(bool on)
{
    on_ = on;
    // While hovered or disabled only the state is kept; the picture follows on leave or on
    // enabling.
    if (!hovering_ && isEnabled())
        Show(Resting());
}

void CStaticMenu::SetCaption(const QString& caption, CaptionStyle style)
{
    caption_ = caption;
    const CaptionColours colours = ColoursOf(style);
    DrawCaption(normal_, caption, style, colours.normal);
    DrawCaption(hover_, caption, style, colours.hover);
    DrawCaption(disabled_, caption, style, colours.disabled);
    DrawCaption(onPicture_, caption, style, colours.on);
    setAccessibleName(caption);
    update();
}

QSize CStaticMenu::sizeHint() const
{
    return normal_.deviceIndependentSize().toSize();
}

CStaticMenu::Picture CStaticMenu::Resting() const
{
    // The on picture only for a toggle that is on and has one; otherwise the normal picture.
    return toggle_ && on_ && !onPicture_.isNull() ? Picture::On : Picture::Normal;
}

void CStaticMenu::Show(Picture picture)
{
    if (current_ == picture)
        return;
    current_ = picture;
    update();
}

const QPixmap& CStaticMenu::PixmapOf(Picture picture) const
{
    switch (picture) {
    // Missing hover and disabled pictures fall back to the normal one; On needs none, since
    // Resting never picks it without a picture.
    case Picture::Hover: return hover_.isNull() ? normal_ : hover_;
    case Picture::Disabled: return disabled_.isNull() ? normal_ : disabled_;
    case Picture::On: return onPicture_;
    case Picture::Normal: break;
    }
    return normal_;
}

void CStaticMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, PixmapOf(current_));
}

void CStaticMenu::enterEvent(QEnterEvent*)
{
    hovering_ = true;
    // Qt sends enter and leave to disabled widgets too.
    if (!isEnabled())
        return;
    Show(Picture::Hover);
    if (!tip_.isEmpty())
        tipTimer_.start();
}

void CStaticMenu::leaveEvent(QEvent*)
{
    hovering_ = false;
    tipTimer_.stop();
    QToolTip::hideText();
    if (isEnabled())
        Show(Resting());
}

void CStaticMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Flipped before Resting is asked, so a pressed toggle shows its new state at once, in place
    // of the hover picture.
    if (toggle_)
        on_ = !on_;
    Show(Resting());
    tipTimer_.stop();
    emit Command(id_);
}

void CStaticMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            // Enabled again under the mouse, the button shows hover, as if just entered.
            Show(hovering_ && underMouse() ? Picture::Hover : Resting());
        } else {
            tipTimer_.stop();
            // Hides the tip only when it is this button's, not another widget's.
            if (QToolTip::isVisible() && QToolTip::text() == tip_)
                QToolTip::hideText();
            // Without the flag a disabled button keeps its resting picture.
            Show(showsDisabledPicture_ ? Picture::Disabled : Resting());
        }
    }
    QWidget::changeEvent(event);
}

bool CStaticMenu::event(QEvent* event)
{
    // Tips come from the button's own timer, after its own delay.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

void CStaticMenu::ShowTip()
{
    // The timer may fire after the mouse left or the button was disabled, so the state is checked
    // again.
    if (hovering_ && underMouse() && isEnabled())
        QToolTip::showText(QCursor::pos(), tip_, this);
}

}  // namespace corvane
