/*
 * Builds the shared fonts and the caption face once, on first use. Each picks a family by what the
 * font database has installed. Also paints a button bar's background from a tiled bitmap, with a
 * flat grey fill when the bitmap is missing.
 */
#include "desktop/SharedLook.h"

#include "desktop/Resources.h"

#include <QFontDatabase>
#include <QPainter>

namespace corvane {
namespace {

bool Installed(const QString& family)
{
    return QFontDatabase::hasFamily(family);
}

QFont MakeFont(const QString& preferred, const QString& second, int points)
{
    // Starting from the system font keeps the desktop's family when neither named family is
    // installed; size and weight are always overridden.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (Installed(preferred))
        font.setFamily(preferred);
    else if (Installed(second))
        font.setFamily(second);
    font.setPointSize(points);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

const SharedFonts& Fonts()
{
    // The order follows the struct's fields: title, large, text, small.
    static const SharedFonts fonts{
        MakeFont(QStringLiteral("Segoe UI Light"), QStringLiteral("Calibri"), 20),
        MakeFont(QStringLiteral("Segoe UI"), QStringLiteral("Calibri"), 16),
        MakeFont(QStringLiteral("Segoe UI"), QStringLiteral("Calibri"), 11),
        MakeFont(QStringLiteral("Segoe UI"), QStringLiteral("Calibri"), 9),
    };
    return fonts;
}

CaptionFace CaptionFontFace()
{
    static const CaptionFace face = [] {
        // The test is for the light face, but the family returned is the regular one, marked as
        // preferred.
        if (Installed(QStringLiteral("Segoe UI Light")))
            return CaptionFace{QStringLiteral("Segoe UI"), true};
        if (Installed(QStringLiteral("Arial")))
            return CaptionFace{QStringLiteral("Arial"), false};
        // Arial's widths, which the captions are laid out for, on systems that have no Arial.
        if (Installed(QStringLiteral("Liberation Sans")))
            return CaptionFace{QStringLiteral("Liberation Sans"), false};
        // Neither Windows face: the desktop's font, at the size the first choice would have had.
        return CaptionFace{QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), true};
    }();
    return face;
}

void PaintBarBackground(QPainter& painter, const QRect& bar)
{
    // Loaded once; a missing bitmap gives a flat light grey instead.
    static const QPixmap background = Bitmap(219);
    if (background.isNull()) {
        painter.fillRect(bar, QColor(240, 240, 240));
        return;
    }
    const qreal ratio = background.devicePixelRatio();
    // The source rectangle is in device pixels. At ratio 2 it takes 200 by 160 pixels of the @2x
    // file, the same 100 by 80 logical area.
    const QRectF source(0, 0, 100 * ratio, 80 * ratio);
    // Tiles start at the bar's left edge, one every 100 pixels, each stretched to the bar's full
    // height.
    for (int x = bar.left(); x <= bar.right(); x += 100)
        painter.drawPixmap(QRectF(x, bar.top(), 100, bar.height()), background, source);
}

void PaintSeparator(QPainter& painter, const QRect& line)
{
    painter.fillRect(line, kSeparatorColor);
}

}  // namespace corvane
