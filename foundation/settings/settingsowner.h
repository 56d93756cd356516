#pragma once
// The form every settings group takes: a value that loads itself from the store and
// saves itself into it (only the keys whose value changed), and an owner holding the
// program's value that announces each change. A window or command reads the owner's
// value; it assigns a whole new value with Set and, when the group's keys are to
// reach the disk at once, lets the owner save.
#include "foundation/settings/inifile.h"

#include <QObject>
#include <QString>

class CSettingsOwnerBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The value changed; the owner's Previous() is what it was, Get() what it is now.
    void Changed();
};

// T has a default constructor (the built-in defaults), Load(const CIniFile&),
// Save(CIniFile&) const and operator==.
template <class T>
class TSettingsOwner : public CSettingsOwnerBase {
public:
    using CSettingsOwnerBase::CSettingsOwnerBase;

    const T& Get() const { return m_value; }
    const T& Previous() const { return m_previous; }
    // Takes the value and, when it differs, announces it with Changed.
    void Set(const T& value)
    {
        if (value == m_value)
            return;
        m_previous = m_value;
        m_value = value;
        emit Changed();
    }
    // Reads the group from the store (start-up).
    void Load(const CIniFile& store)
    {
        T value;
        value.Load(store);
        Set(value);
    }
    // Writes the group's changed keys and the store's file; false when the file
    // could not be written.
    bool Save(CIniFile& store) const
    {
        m_value.Save(store);
        return store.Save() != 0;
    }

private:
    T m_value;
    T m_previous;
};

// Writes a key only when the store does not hold that value already, so that an
// unchanged save leaves the file as it was (a number stored as "01" stays so).
// An empty text removes the key, as the store's SetString does.
void SaveSettingText(CIniFile& store, const QString& section, const QString& key, const QString& text);
// A 16-bit number, as the store's SetInt writes it.
void SaveSettingInt(CIniFile& store, const QString& section, const QString& key, int value);
// The same for a key the reader takes as whenMissing when it is not there: a
// missing key holding that value already is not added.
void SaveSettingInt(CIniFile& store, const QString& section, const QString& key, int value, int whenMissing);
