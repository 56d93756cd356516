/*
 * Turns two colours and an optional font spec into the palette and font of a line edit. The
 * constructor applies the default colours, and SetLook stores new values before ApplyLook reads
 * them.
 */
#include "foundation/ui/eedit.h"
#include "foundation/ui/bmpbtn.h"

#include <QFont>
#include <QPalette>

namespace {
QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}

bool FontFromSpec(const QString& spec, QFont& font)
{
    // The edit keeps its own font for a spec that names no face.
    if (spec.count(QLatin1Char(',')) < 3)
        return false;
    font = CreateFontFromSpec(spec, font);
    return true;
}

CEEdit::CEEdit(QWidget* parent) : QLineEdit(parent) { ApplyLook(); }

void CEEdit::SetLook(const QString& fontSpec, COLORREF background, COLORREF text)
{
    m_fontSpec = fontSpec;
    m_backColor = background;
    m_textColor = text;
    ApplyLook();
}

void CEEdit::ApplyLook()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToColor(m_backColor));
    p.setColor(QPalette::Text, ToColor(m_textColor));
    setPalette(p);
    // With an empty or short spec setFont is not called, so the font of an earlier look stays.
    QFont f;
    if (!m_fontSpec.isEmpty() && FontFromSpec(m_fontSpec, f))
        setFont(f);
}
