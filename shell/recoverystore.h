#pragma once
// Texts kept when the program had to end without asking (the session ended, it was
// told to terminate): each modified document's bytes, exactly as the document
// would have saved them, with the path it belonged to. The next start offers them
// back. Each entry is a data file and, written after it, a small file naming the
// original path; an entry counts only once both are there.
#include <QByteArray>
#include <QList>
#include <QString>

class CRecoveryStore {
public:
    struct Entry {
        QString dataFile;      // the kept bytes
        QString originalPath;  // empty for a document that was never saved
    };

    // The store in the given folder (created when the first entry is added).
    explicit CRecoveryStore(const QString& folder);
    // The folder in the per-user profile area.
    static QString DefaultFolder();

    QString Folder() const { return m_folder; }
    // False when the entry could not be written completely; nothing partial is left.
    bool Add(const QString& originalPath, const QByteArray& bytes);
    // Complete entries, oldest first.
    QList<Entry> Entries() const;
    QByteArray Read(const Entry& entry) const;
    void Remove(const Entry& entry);

private:
    QString m_folder;
};
