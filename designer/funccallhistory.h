#pragma once
// The call history "History.ini": per page, the script functions called there,
// each with its declared parameter list and the values last entered.
#include "foundation/settings/inifile.h"

#include <QString>
#include <QStringList>

class CFunCallHistory {
public:
    // Reads the file; a missing file is an empty history.
    void Load(const QString& path);

    QStringList GetFunctions(const QString& page) const;
    QString GetDeclaredParameters(const QString& page, const QString& name) const;
    QString GetValues(const QString& page, const QString& name) const;

    // Adds the function to the page's list (once) and keeps its texts; an empty
    // text removes what was kept.
    void Record(const QString& page, const QString& name, const QString& declared, const QString& values);
    // Writes the file; false when it cannot be written.
    bool Save();
    // Deletes the file (a missing file is no error) and empties the history;
    // false with the reason when the file stays.
    bool Clear(QString* error = nullptr);

private:
    CIniFile m_store;
    QString m_path;
};
