/*
 * Loads and saves the place and state of two tool windows as keys in a CIniFile that the caller
 * supplies and writes to disk. The resource browser keeps two rectangles, and m_small decides
 * which one SaveRect writes. When the size is switched, SaveRect therefore has to run before
 * m_small changes, or the rectangle of the size being left is not stored.
 */
#include "shell/toolwindowsettings.h"

#include "foundation/settings/sectionnames.h"
#include "foundation/settings/windowplace.h"

namespace {
const QString kQuickHelp = QStringLiteral("QuickHelp");
QString ResBws() { return QString::fromLatin1(kSecResBws); }
const QString kKeySmall = QStringLiteral("Small");
const QString kKeyVisible = QStringLiteral("Visible");
const QString kKeyClip = QStringLiteral("Clip");
const QString kKeySmallRect = QStringLiteral("s");
const QString kKeyBigRect = QStringLiteral("b");

CWindowPlace SmallPlace() { return CWindowPlace(CWindowPlace::Form::RectText, ResBws(), kKeySmallRect); }
CWindowPlace BigPlace() { return CWindowPlace(CWindowPlace::Form::RectText, ResBws(), kKeyBigRect); }

bool HasKey(const CIniFile& store, const QString& key)
{
    QByteArray value;
    return store.GetBytes(ResBws(), key, value) != 0;
}
} // namespace

void CQuickHelpSettings::Load(const CIniFile& store)
{
    CWindowPlace(CWindowPlace::Form::FourKeys, kQuickHelp).Load(store, m_rect);
    QByteArray x, y;
    // Both keys are needed: with "x" alone the flag is false. Save leaves the flag as it is.
    m_placeStored = store.GetBytes(kQuickHelp, QStringLiteral("x"), x) && store.GetBytes(kQuickHelp, QStringLiteral("y"), y);
}

void CQuickHelpSettings::Save(CIniFile& store) const
{
    CWindowPlace(CWindowPlace::Form::FourKeys, kQuickHelp).Save(store, m_rect);
}

void CResourceBrowserSettings::Load(const CIniFile& store)
{
    // The origin is replaced on each load, from locals that start at zero, so the earlier m_origin
    // does not survive.
    short x = 0, y = 0;
    store.GetInt(ResBws(), QStringLiteral("x"), x);
    store.GetInt(ResBws(), QStringLiteral("y"), y);
    m_origin = QPoint(x, y);
    SmallPlace().Load(store, m_smallRect);
    BigPlace().Load(store, m_bigRect);
    m_hasSmallRect = HasKey(store, kKeySmallRect);
    m_hasBigRect = HasKey(store, kKeyBigRect);
    short small = 0;
    // A missing "Small" keeps the value the object already has, and any nonzero number means
    // small. "Visible" below differs: when missing it goes back to true.
    if (store.GetInt(ResBws(), kKeySmall, small))
        m_small = small != 0;
    m_visible = store.GetIntOr(ResBws(), kKeyVisible, 1) != 0;
    store.GetString(ResBws(), kKeyClip, m_clip);
}

void CResourceBrowserSettings::SaveRect(CIniFile& store) const
{
    if (m_small)
        SmallPlace().Save(store, m_smallRect);
    else
        BigPlace().Save(store, m_bigRect);
}

void CResourceBrowserSettings::Save(CIniFile& store) const
{
    SaveRect(store);
    SaveSettingInt(store, ResBws(), kKeyVisible, m_visible ? 1 : 0, 1);
    SaveSettingInt(store, ResBws(), kKeySmall, m_small ? 1 : 0);
    SaveSettingText(store, ResBws(), kKeyClip, m_clip);
}

bool CResourceBrowserSettings::operator==(const CResourceBrowserSettings& other) const
{
    // Compares every member, also the origin and the two flags that Save does not write. A new
    // member must be added here, or a change to it alone goes unnoticed.
    return m_origin == other.m_origin && m_smallRect == other.m_smallRect && m_bigRect == other.m_bigRect &&
           m_hasSmallRect == other.m_hasSmallRect && m_hasBigRect == other.m_hasBigRect && m_small == other.m_small &&
           m_visible == other.m_visible && m_clip == other.m_clip;
}
