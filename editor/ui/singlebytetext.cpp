#include "editor/ui/singlebytetext.h"

#include "foundation/text/cp1252.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <Qsci/qsciscintillabase.h>

namespace singlebyte {
namespace {
using B = QsciScintillaBase;

long Send(const QsciScintillaBase& c, unsigned msg, unsigned long w = 0, long l = 0)
{
    return c.SendScintilla(msg, w, l);
}

// The component's own selection colour: the program sets none, and the component
// has no message that tells it.
const QColor kSelectionBack(0xC0, 0xC0, 0xC0);

QColor ColourOf(long bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont StyleFont(const QsciScintillaBase& c, int style)
{
    char name[256] = {};
    c.SendScintilla(B::SCI_STYLEGETFONT, static_cast<unsigned long>(style), name);
    QFont font(QString::fromUtf8(name));
    font.setPointSizeF(Send(c, B::SCI_STYLEGETSIZEFRACTIONAL, static_cast<unsigned long>(style)) / 100.0);
    font.setBold(Send(c, B::SCI_STYLEGETBOLD, static_cast<unsigned long>(style)) != 0);
    font.setItalic(Send(c, B::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)) != 0);
    return font;
}
}

// The x of a position to a fraction of a pixel: the display line's start plus
// the widths of the text before it, run by run in their styles. Far into a long
// line the control's whole pixel will do.
qreal PreciseX(const QsciScintillaBase& c, long pos, int roughX)
{
    const int y = int(Send(c, B::SCI_POINTYFROMPOSITION, 0, pos));
    long start = Send(c, B::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(0), y + 1);
    const long lineStart = Send(c, B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(Send(c, B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))));
    start = qMax(start, lineStart);
    if (pos - start > 400 || pos <= start)
        return roughX;
    const int startX = int(Send(c, B::SCI_POINTXFROMPOSITION, 0, start));
    QByteArray bytes(int(pos - start) + 1, '\0');
    c.SendScintilla(B::SCI_GETTEXTRANGE, int(start), int(pos), bytes.data());
    qreal x = startX;
    long runStart = start;
    while (runStart < pos) {
        const int style = int(Send(c, B::SCI_GETSTYLEAT, static_cast<unsigned long>(runStart)));
        long runEnd = runStart + 1;
        while (runEnd < pos && int(Send(c, B::SCI_GETSTYLEAT, static_cast<unsigned long>(runEnd))) == style)
            ++runEnd;
        const QByteArray run = bytes.mid(int(runStart - start), int(runEnd - runStart));
        if (run.contains('\t'))
            return roughX;
        x += QFontMetricsF(StyleFont(c, style)).horizontalAdvance(QString::fromLatin1(run));
        runStart = runEnd;
    }
    return qAbs(x - roughX) < 2 ? x : roughX;
}

bool IsSingleByte(const QsciScintillaBase& ctrl) { return Send(ctrl, B::SCI_GETCODEPAGE) != B::SC_CP_UTF8; }

void PaintHighCharacters(const QsciScintillaBase& c, QPainter& painter, const QRect& area)
{
    const long length = Send(c, B::SCI_GETLENGTH);
    const int lineHeight = int(Send(c, B::SCI_TEXTHEIGHT, 0));
    if (length == 0 || lineHeight <= 0)
        return;
    // The text area starts right of the margins.
    int left = int(Send(c, B::SCI_GETMARGINLEFT));
    for (int m = 0; m < 5; ++m)
        left += int(Send(c, B::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(m)));
    const QRect text = area.intersected(QRect(left, 0, c.viewport()->width() - left, c.viewport()->height()));
    if (text.isEmpty())
        return;
    const long selStart = Send(c, B::SCI_GETSELECTIONSTART);
    const long selEnd = Send(c, B::SCI_GETSELECTIONEND);
    const long caretLine = Send(c, B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(Send(c, B::SCI_GETCURRENTPOS)));
    const bool caretLineShown = Send(c, B::SCI_GETCARETLINEVISIBLE) != 0;
    painter.save();
    painter.setClipRect(text);
    // Rows of the viewport, each looked at only where it is visible: a long line
    // (a minified script) is not read whole for every paint.
    for (int top = text.top() - text.top() % lineHeight; top <= text.bottom(); top += lineHeight) {
        const int middle = top + lineHeight / 2;
        const long from = Send(c, B::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(text.left()), middle);
        const long to = qMin(length, Send(c, B::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(text.right()), middle) + 1);
        if (to <= from)
            continue;
        QByteArray bytes(int(to - from) + 1, '\0');
        c.SendScintilla(B::SCI_GETTEXTRANGE, int(from), int(to), bytes.data());
        for (long i = 0; i < to - from; ++i) {
            const auto byte = static_cast<unsigned char>(bytes.at(int(i)));
            if (byte < 0x80 || byte > 0x9F)
                continue;
            const long pos = from + i;
            const int y = int(Send(c, B::SCI_POINTYFROMPOSITION, 0, pos));
            if (y < top - lineHeight / 2 || y > top + lineHeight / 2)
                continue;  // another row (a wrapped or folded line)
            const int x = int(Send(c, B::SCI_POINTXFROMPOSITION, 0, pos));
            const int x2 = int(Send(c, B::SCI_POINTXFROMPOSITION, 0, pos + 1));
            const int style = int(Send(c, B::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
            const long line = Send(c, B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
            QColor back = ColourOf(Send(c, B::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
            if (pos >= selStart && pos < selEnd)
                back = kSelectionBack;
            else if (caretLineShown && line == caretLine)
                back = ColourOf(Send(c, B::SCI_GETCARETLINEBACK));
            const QFont font = StyleFont(c, style);
            const QFontMetricsF metrics(font);
            // Where the component draws: at the fractional place its widths give
            // (it measures the byte as its Latin-1 character, drawn as a box that
            // this covers), on its baseline.
            const qreal left = PreciseX(c, pos, x);
            const qreal right = qMax(left + metrics.horizontalAdvance(QChar(char16_t(byte))), qreal(x2));
            const int cellLeft = int(std::floor(left));
            painter.fillRect(QRect(cellLeft, y, qMax(1, int(std::ceil(right)) - cellLeft), lineHeight), back);
            painter.setFont(font);
            painter.setPen(ColourOf(Send(c, B::SCI_STYLEGETFORE, static_cast<unsigned long>(style))));
            const qreal baseline = y + std::floor(metrics.ascent());
            painter.drawText(QPointF(left, baseline), QString(QChar(cp1252::CharOf(byte))));
        }
    }
    painter.restore();
}

bool ToBytes(const QString& text, QByteArray& bytes, QString* missing)
{
    qsizetype at = -1;
    bytes = cp1252::Encode(text, &at);
    if (at < 0)
        return true;
    if (missing)
        *missing = text.mid(at, text.at(at).isHighSurrogate() ? 2 : 1);
    return false;
}
}
