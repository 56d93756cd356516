#include "foundation/ui/eedit.h"

#include <QFont>
#include <QPalette>

namespace {
QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}

bool FontFromSpec(const QString& spec, QFont& font)
{
    const QStringList items = spec.split(QLatin1Char(','));
    if (items.size() < 4)
        return false;
    const int height = items[0].trimmed().toInt();
    // The face name is the rest of the text, commas and all.
    const QString face = spec.section(QLatin1Char(','), 3);
    font = QFont(face);
    if (height != 0)
        font.setPixelSize(qAbs(height));
    font.setBold(items[1].trimmed() != QLatin1String("0"));
    font.setItalic(items[2].trimmed() != QLatin1String("0"));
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
    QFont f;
    if (!m_fontSpec.isEmpty() && FontFromSpec(m_fontSpec, f))
        setFont(f);
}
