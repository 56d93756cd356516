#pragma once
// The settings store: named sections of key/value texts, read from and written to
// the settings text format (optionally in the compressed "ZV10" form).
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CIniFile {
public:
    CIniFile();
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // File operations. Load merges into what the store holds.
    int Load(const QString& path, int compressed = 0, int readOnly = 0);
    int Save();
    int SaveAs(const QString& path);
    void RemoveAll();
    void RemoveSection(const QString& name);
    bool RenameSection(const QString& oldName, const QString& newName);

    QString GetFileName() const;
    bool IsDirty() const;
    // Why the last Save wrote nothing ("" after a save that worked).
    QString LastError() const;
    bool IsWritable() const;
    bool IsCompressed() const;

    // String access. An empty value removes the key.
    int SetString(const QString& section, const QString& key, const QString& value, bool multiLine = false);
    int GetString(const QString& section, const QString& key, QString& out, bool multiLine = false) const;
    // Raw byte forms: values are kept as the bytes read from the file.
    int SetBytes(const QString& section, const QString& key, const QByteArray& value, bool multiLine = false);
    int GetBytes(const QString& section, const QString& key, QByteArray& out, bool multiLine = false) const;

    // Typed access; getters return false and leave out untouched when the key is missing.
    int SetInt(const QString& section, const QString& key, int value);
    bool GetInt(const QString& section, const QString& key, short& out) const;
    bool GetInt(const QString& section, const QString& key, int& out) const;
    // The value as GetInt reads it, or fallback when the key is missing.
    int GetIntOr(const QString& section, const QString& key, int fallback) const;
    int SetIndexedString(const QString& section, int index, const QString& value);
    bool GetIndexedString(const QString& section, int index, QString& out) const;
    int SetColor(const QString& section, const QString& key, COLORREF colour);
    bool GetColor(const QString& section, const QString& key, COLORREF& out) const;
    int SetRect(const QString& section, const QString& key, const CRect& rect);
    bool GetRect(const QString& section, const QString& key, CRect& out) const;
    int SetPosition(const QString& section, const QString& key, const CPoint& pos);
    bool GetPosition(const QString& section, const QString& key, CPoint& out) const;

    // Enumeration in the store's map order.
    QStringList GetSectionNames() const;
    QStringList GetKeyNames(const QString& section) const;
    bool HasSection(const QString& section) const;

    // Id-numbered item lists.
    int AddItem(const QString& base, const QString& name);
    int GetItems(const QString& base, QStringList& array, bool asNames) const;
    int FindItem(const QString& base, const QString& name) const;
    void RemoveItem(const QString& base, int id);
    void RemoveItemByName(const QString& base, const QString& name);
    void SetItemValue(const QString& base, int id, const QString& key, const QString& value);
    void SetItemValueByName(const QString& base, const QString& name, const QString& key, const QString& value);
    QString GetItemValue(const QString& base, int id, const QString& key) const;
    QString GetItemValueByName(const QString& base, const QString& name, const QString& key) const;
    void RenameItem(const QString& base, const QString& oldName, const QString& newName);

    // Current-section overloads of the item operations.
    void SetCurrentSection(const QString& name);
    QString GetCurrentSection() const;
    int AddItem(const QString& name);
    int GetItems(QStringList& array, bool asNames) const;
    int FindItem(const QString& name) const;
    void RemoveItem(int id);
    void RemoveItemByName(const QString& name);
    void SetItemValue(int id, const QString& key, const QString& value);
    void SetItemValueByName(const QString& name, const QString& key, const QString& value);
    QString GetItemValue(int id, const QString& key) const;
    QString GetItemValueByName(const QString& name, const QString& key) const;
    void RenameItem(const QString& oldName, const QString& newName);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// The name of a new, empty, uniquely named file in the user's temporary folder.
QString GetTempFilePath();
// Every text followed by the separator character.
QString JoinStrings(const QStringList& array, QChar separator);
// Removes trailing, then leading, blanks and tabs.
void TrimBlanks(QString& text);
