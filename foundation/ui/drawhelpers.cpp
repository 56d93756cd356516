/*
 * Draws frames, bevels, captions and text lines with QPainter from Windows-style rectangles and
 * COLORREF colours. DrawFramedBox is the main entry: it reads a ButtonLook and layers face, frame,
 * caption and outline, using the smaller helpers for each. Those rest on Segment, which leaves out
 * the last pixel of horizontal and vertical lines, so the corner arithmetic counts on that.
 * Helpers that take a colour leave the painter's pen and brush as they found them; DrawLine,
 * DrawRectangle and DrawTextLines use whatever the caller has set.
 */
#include "foundation/ui/drawhelpers.h"

#include <QPainter>
#include <QStringList>

namespace {

QColor ToColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Draws the segment without its end point, as GDI's LineTo does.
void Segment(QPainter& dc, int x1, int y1, int x2, int y2)
{
    // A line of no length must draw nothing; Qt would set one pixel for it.
    if (x1 == x2 && y1 == y2)
        return;
    // The step is the direction of travel, and the end is pulled back by it: from x = 2 to 6 draws
    // 2 to 5, and from 6 to 2 draws 6 to 3.
    const int dx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
    const int dy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    if (dx == 0 || dy == 0) {
        dc.drawLine(x1, y1, x2 - dx, y2 - dy);
        return;
    }
    dc.drawLine(x1, y1, x2, y2);
}

// Saves the painter's state and restores it at the end of the scope, which keeps save and restore
// paired on each way out. The painter must outlive it.
class CSavedPainter {
public:
    explicit CSavedPainter(QPainter& dc) : m_dc(dc) { m_dc.save(); }
    ~CSavedPainter() { m_dc.restore(); }

private:
    QPainter& m_dc;
};

} // namespace

// Right and bottom are exclusive here: left 10 and right 14 fill four columns. An empty or
// reversed rectangle draws nothing.
void FillRectSolid(QPainter& dc, const CRect& rect, COLORREF color)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    dc.fillRect(rect.left, rect.top, rect.Width(), rect.Height(), ToColor(color));
}

// With a pen one pixel wide, Qt's drawRect covers one pixel more than the width it is given, so
// the right and bottom edges are drawn too: 0 to 10 spans 11 pixels.
void FrameRectInclusive(QPainter& dc, const CRect& rect, COLORREF color)
{
    CSavedPainter saved(dc);
    dc.setPen(QPen(ToColor(color), 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void DrawLine(QPainter& dc, int x1, int y1, int x2, int y2)
{
    Segment(dc, x1, y1, x2, y2);
}

// Draws one ring per step of width, each a pixel further in. For a box from 0 to 10 and width 1,
// the light lines run along row 1 and column 1, the dark ones along row 9 and column 9. Dark comes
// second and so takes the two corners they share.
void DrawBevel(QPainter& dc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark, int width)
{
    CSavedPainter saved(dc);
    const QPen lightPen(ToColor(light), 1);
    const QPen darkPen(ToColor(dark), 1);
    dc.setPen(lightPen);
    for (int i = 0; i < width; ++i) {
        Segment(dc, left + i + 1, top + i + 1, right - i, top + i + 1);
        Segment(dc, left + i + 1, top + i + 1, left + i + 1, bottom - i);
    }
    dc.setPen(darkPen);
    for (int i = 0; i < width; ++i) {
        const int x = right - 1 - i;
        const int y = bottom - 1 - i;
        Segment(dc, left + i + 1, y, x + 1, y);
        Segment(dc, x, top + i + 1, x, y);
    }
}

void DrawFramedBox(QPainter& dc, const ButtonLook& look, const CRect& rect, int frameStyle, const QString& caption,
                   int format)
{
    const auto colorOf = [&](int field) { return static_cast<COLORREF>(look[field]); };
    // The box includes its right and bottom edges while FillRectSolid leaves them out, hence the
    // added 1.
    if (look[ButtonLook::Face] != ButtonLook::kNone)
        FillRectSolid(dc, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), colorOf(ButtonLook::Face));
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    switch (frameStyle) {
    case 0: {
        CSavedPainter saved(dc);
        const int w = look[ButtonLook::FrameWidth];
        // The inner frame lies w pixels inside the outer one with its colours swapped: a box from
        // 0 to 20 with w = 3 has it from 3 to 17, black at the top and left, white at the bottom
        // and right.
        const CRect inner(rect.left + w, rect.top + w, rect.right - w, rect.bottom - w);
        dc.setPen(ToColor(white));
        Segment(dc, rect.left + 1, rect.top + 1, rect.left + 1, rect.bottom - 1);
        Segment(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.top + 1);
        Segment(dc, inner.left + 1, inner.bottom, inner.right, inner.bottom);
        Segment(dc, inner.right, inner.bottom, inner.right, inner.top);
        dc.setPen(ToColor(black));
        Segment(dc, rect.left + 1, rect.bottom - 1, rect.right, rect.bottom - 1);
        Segment(dc, rect.right - 1, rect.top + 1, rect.right - 1, rect.bottom + 1);
        Segment(dc, inner.left, inner.top, inner.right + 1, inner.top);
        Segment(dc, inner.left, inner.top + 1, inner.left, inner.bottom + 1);
        FrameRectInclusive(dc, rect, black);
        break;
    }
    // Two frames one pixel apart give an etched line; the grey one is drawn last and wins where
    // they cross.
    case 1:
        FrameRectInclusive(dc, CRect(rect.left + 1, rect.top + 1, rect.right, rect.bottom), white);
        FrameRectInclusive(dc, CRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1), RGB(128, 128, 128));
        break;
    case 2: {
        const int w = look[ButtonLook::FrameWidth];
        if (look[ButtonLook::Highlight] != ButtonLook::kNone)
            DrawBevel(dc, rect.left, rect.top, rect.right, rect.bottom, colorOf(ButtonLook::Highlight),
                      colorOf(ButtonLook::Shadow), w);
        // The inner bevel starts after the outer width and the gap: 2 and 3 put it 5 pixels in on
        // each side. Either bevel can be left out through its own highlight colour.
        const int in = w + look[ButtonLook::FrameGap];
        if (look[ButtonLook::InnerHighlight] != ButtonLook::kNone)
            DrawBevel(dc, rect.left + in, rect.top + in, rect.right - in, rect.bottom - in,
                      colorOf(ButtonLook::InnerHighlight), colorOf(ButtonLook::InnerShadow),
                      look[ButtonLook::InnerFrameWidth]);
        break;
    }
    case 3:
        DrawBevel(dc, rect.left, rect.top, rect.right, rect.bottom, colorOf(ButtonLook::Highlight),
                  colorOf(ButtonLook::Shadow), look[ButtonLook::FrameWidth]);
        break;
    default:
        break;
    }
    if (!caption.isEmpty())
        DrawLookText(dc, look, rect, caption, format);
    // Drawn last so that it lies over the face, the frame and the caption.
    if (look[ButtonLook::Outline] != 0)
        FrameRectInclusive(dc, rect, black);
}

void DrawShadowText(QPainter& dc, const QString& caption, COLORREF color, int left, int top, int right, int bottom,
                    int format, int xOffset, int yOffset, COLORREF shadowColor, int shadowX, int shadowY)
{
    CSavedPainter saved(dc);
    const QRect box(left + xOffset, top + yOffset, right - left, bottom - top);
    // One positive offset is enough for a shadow, so 2 and -1 draws it to the right and upwards.
    // It goes first so that the caption covers it.
    if (shadowX > 0 || shadowY > 0) {
        dc.setPen(ToColor(shadowColor));
        dc.drawText(box.translated(shadowX, shadowY), format, caption);
    }
    dc.setPen(ToColor(color));
    dc.drawText(box, format, caption);
}

void DrawLookText(QPainter& dc, const ButtonLook& look, const CRect& rect, const QString& caption, int format)
{
    DrawShadowText(dc, caption, static_cast<COLORREF>(look[ButtonLook::CaptionColor]), rect.left, rect.top,
                   rect.right, rect.bottom, format, look[ButtonLook::CaptionX], look[ButtonLook::CaptionY],
                   static_cast<COLORREF>(look[ButtonLook::CaptionShadowColor]), look[ButtonLook::CaptionShadowX],
                   look[ButtonLook::CaptionShadowY]);
}

// Negative amounts enlarge the rectangle. Nothing stops the sides from crossing: 0 to 10 deflated
// by 6 becomes 6 to 4, which FillRectSolid treats as empty.
void DeflateRectBy(CRect& rect, int dx, int dy)
{
    rect.left += dx;
    rect.right -= dx;
    rect.top += dy;
    rect.bottom -= dy;
}

// Takes one off each side because drawRect covers an extra pixel, so right and bottom stay
// outside, unlike in FrameRectInclusive.
void DrawRectangle(QPainter& dc, const CRect& rect)
{
    dc.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
}

void DrawTextLines(QPainter& dc, int x, int y, const QString& text, int lineHeight)
{
    const int ascent = dc.fontMetrics().ascent();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        // A final line break adds no line of its own: "a\r\nb\r\n" splits into three parts and the
        // empty third is dropped. Empty lines in the middle still move y down.
        if (last && (lines[i].isEmpty() || text.endsWith(QLatin1Char('\r'))))
            break;
        QString line = lines[i];
        line.remove(QLatin1Char('\r'));
        // y is the top of the line, but drawText wants the baseline, so the ascent is added.
        dc.drawText(x, y + ascent, line);
        y += lineHeight;
    }
}
