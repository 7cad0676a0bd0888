// What the program's windows share: the fonts, the colours of the button bars and the painting of a
// bar's background. User-interface thread; the fonts are made once, on first use.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;
class QWidget;

namespace corvane {

// The title font (20 pt) for dialog headings, 16 pt (unused, as the original made it), 11 pt for texts,
// fields and buttons, and 9 pt for explanation lines and lists. Windows faces that the system lacks
// give way to the desktop's own user-interface font at the same size.
struct SharedFonts {
    QFont title;
    QFont large;
    QFont text;
    QFont small;
};
const SharedFonts& Fonts();

// The family that bitmap button captions are drawn in, and whether it is the first choice of the
// caption rules (which decides the caption's height).
struct CaptionFace {
    QString family;
    bool preferred = false;
};
CaptionFace CaptionFontFace();

inline const QColor kSeparatorColor{168, 168, 168};
inline constexpr int kMinimumWidth = 770;
inline constexpr int kMinimumHeight = 570;

// The background of a button bar: the top-left 100 x 80 pixels of bitmap 219, repeated every 100
// pixels across `bar` and stretched to its height.
void PaintBarBackground(QPainter& painter, const QRect& bar);

// A one-pixel separator line in the separator colour.
void PaintSeparator(QPainter& painter, const QRect& line);

}  // namespace corvane
