/*
 * Moves one window rectangle between a QRect and the settings store, in the form fixed at
 * construction. Load and Save switch on the same m_form, so what Save writes is what Load reads
 * back. The text form goes through ParseRectText and RectText, the other two straight through the
 * store's number and rectangle calls.
 */
#include "foundation/settings/windowplace.h"

#include "foundation/settings/inifile.h"
#include "foundation/settings/settingsowner.h"

#include <QStringList>

namespace {
// Far beyond any screen: a larger number is a damaged value.
constexpr int kMaxExtent = 100000;

// In the order of the v arrays in Load and Save: left, top, width, height.
const char* const kFourKeys[] = {"x", "y", "Width", "Height"};
} // namespace

CWindowPlace::CWindowPlace(Form form, const QString& section, const QString& key)
    : m_form(form), m_section(section), m_key(key)
{
}

bool CWindowPlace::ParseRectText(const QString& text, QRect* rect)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    // *rect is written only after all four numbers pass: "10, 20, 300, 200" is accepted, blanks
    // included, while "10,20,0,200" fails on its width and leaves *rect alone.
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < -kMaxExtent || v[i] > kMaxExtent)
            return false;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return false;
    *rect = QRect(v[0], v[1], v[2], v[3]);
    return true;
}

QString CWindowPlace::RectText(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool CWindowPlace::Load(const CIniFile& store, QRect& rect) const
{
    switch (m_form) {
    case Form::RectText: {
        QString text;
        return store.GetString(m_section, m_key, text) && ParseRectText(text, &rect);
    }
    case Form::FourKeys: {
        int v[4] = {rect.x(), rect.y(), rect.width(), rect.height()};
        bool any = false;
        // GetInt stands before "|| any" so that it runs for each key; the other way round, the
        // first key found would stop the reading of the rest.
        for (int i = 0; i < 4; ++i)
            any = store.GetInt(m_section, QString::fromLatin1(kFourKeys[i]), v[i]) || any;
        rect = QRect(v[0], v[1], v[2], v[3]);
        return any;
    }
    case Form::RectValue: {
        CRect stored;
        if (!store.GetRect(m_section, m_key, stored) || stored.Width() <= 0 || stored.Height() <= 0)
            return false;
        rect = QRect(stored.left, stored.top, stored.Width(), stored.Height());
        return true;
    }
    }
    return false;
}

void CWindowPlace::Save(CIniFile& store, const QRect& rect) const
{
    switch (m_form) {
    case Form::RectText: SaveSettingText(store, m_section, m_key, RectText(rect)); break;
    case Form::FourKeys: {
        const int v[4] = {rect.x(), rect.y(), rect.width(), rect.height()};
        for (int i = 0; i < 4; ++i)
            SaveSettingInt(store, m_section, QString::fromLatin1(kFourKeys[i]), v[i]);
        break;
    }
    case Form::RectValue: {
        // QRect's right() is left + width - 1, while the stored right edge lies one past the last
        // column. With x 10 and width 300, right() is 309 and 310 is stored, which Load turns back
        // into 310 - 10 = 300.
        CRect wanted(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        CRect stored;
        if (store.GetRect(m_section, m_key, stored) && stored == wanted)
            break;
        store.SetRect(m_section, m_key, wanted);
        break;
    }
    }
}
