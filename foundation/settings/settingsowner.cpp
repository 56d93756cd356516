/*
 * Writes a setting only when it differs from what the store holds, so unchanged values cause no
 * store calls beyond the read.
 */
#include "foundation/settings/settingsowner.h"

void SaveSettingText(CIniFile& store, const QString& section, const QString& key, const QString& text)
{
    QString stored;
    const bool found = store.GetString(section, key, stored) != 0;
    // A missing key counts as empty text, so saving "" does not create it.
    if (found ? stored == text : text.isEmpty())
        return;
    store.SetString(section, key, text);
}

void SaveSettingInt(CIniFile& store, const QString& section, const QString& key, int value)
{
    short stored = 0;
    if (store.GetInt(section, key, stored) && stored == static_cast<short>(value))
        return;
    store.SetInt(section, key, value);
}

// A missing key is not created while value equals whenMissing; an existing key is compared as
// usual.
void SaveSettingInt(CIniFile& store, const QString& section, const QString& key, int value, int whenMissing)
{
    QByteArray stored;
    if (!store.GetBytes(section, key, stored) && value == whenMissing)
        return;
    SaveSettingInt(store, section, key, value);
}
