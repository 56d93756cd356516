#pragma once
// Texts kept for the next start: each modified document's bytes, exactly as the
// document would have saved them, with the path it belonged to. They are kept while
// the user types (so that a crash or a power cut loses at most a few seconds) and
// when the program has to end without asking; the next start offers them back.
// Each entry is a data file and, written after it, a small file naming the
// original path; an entry counts only once both are there. Both are created 0600.
#include <QByteArray>
#include <QList>
#include <QString>

class CRecoveryStore {
public:
    struct Entry {
        QString dataFile;      // the kept bytes
        QString originalPath;  // empty for a document that was never saved
    };

    // The store in the given folder. The program's own folders are created 0700
    // when the first entry is added; in a folder of the user's (ownFolder false) the
    // entries are hidden files whose names start with prefix, and the folder is left
    // as it is.
    explicit CRecoveryStore(const QString& folder, const QString& prefix = QString(), bool ownFolder = true);
    // The folder in the per-user profile area.
    static QString DefaultFolder();
    // Where texts go when the profile area cannot take them: a folder in the
    // per-user runtime folder (empty when there is none).
    static QString RuntimeFolder();
    // The last place for a saved document's text: beside the document itself.
    static CRecoveryStore BesideDocument(const QString& documentPath);
    // Every place the next start looks in: the profile's folder, the runtime one and
    // beside each of the documents named.
    static QList<CRecoveryStore> Places(const QStringList& documentPaths);

    QString Folder() const { return m_folder; }
    // A new entry. False when the entry could not be written completely (error says
    // why); nothing partial is left.
    bool Add(const QString& originalPath, const QByteArray& bytes, QString* error = nullptr);
    // Writes the entry named key, replacing an earlier one of that key; dataFile
    // receives its data file. On failure the earlier entry is left as it was.
    bool Put(const QString& key, const QString& originalPath, const QByteArray& bytes, QString* dataFile = nullptr,
             QString* error = nullptr);
    // Complete entries, oldest first.
    QList<Entry> Entries() const;
    QByteArray Read(const Entry& entry) const;
    static void Remove(const Entry& entry);
    // A new key: entries sort in the order they were first kept.
    static QString NewKey();

private:
    QString m_folder;
    QString m_prefix;
    bool m_ownFolder = true;
};
