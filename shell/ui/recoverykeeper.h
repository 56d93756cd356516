#pragma once
// Keeps a copy of every modified code document for the next start while the user
// works, the way swap files do: within a second or two of a change after a pause,
// then at most every few seconds while the typing goes on (longer for texts that
// take long to write). A document's copy goes when it is saved, brought back to its
// saved state or closed without saving. When the profile's folder cannot take a
// copy it goes to the runtime folder, then beside the document.
#include "shell/recoverystore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CDocument;

class CRecoveryKeeper : public QObject {
    Q_OBJECT
public:
    explicit CRecoveryKeeper(QObject* parent = nullptr);
    // Gone with its window while the documents were not closed (no session end, no
    // crash): the copies of its documents go too.
    ~CRecoveryKeeper() override;

    // Where the copy of doc's bytes went now (its data file), or empty when no place
    // took it (problem says why).
    QString Keep(CDocument* doc, const QByteArray& bytes, QString* problem = nullptr);
    // The document's text came from this kept entry: it stays until the document is
    // saved or discarded.
    void Adopt(CDocument* doc, const CRecoveryStore::Entry& entry);
    // The user chose not to keep the document's changes.
    void Forget(CDocument* doc);
    // From now on nothing is removed and nothing is kept on its own (the session ends).
    void Stop();
    // One look at the documents (the timer's work; tests call it).
    void Poll();

    // The bytes the document would save, in its own encoding; false when it cannot give them.
    static bool DocumentBytes(CDocument* doc, QByteArray* bytes);

private:
    struct Kept {
        QString key;
        CRecoveryStore::Entry entry;  // where the copy is now; empty data file when none
        quint64 changes = 0;          // changes seen
        quint64 keptChanges = 0;      // changes the copy holds
        qint64 keptAt = -1;           // m_clock time of the last copy
        qint64 interval = 0;          // the least time between two copies
        bool watched = false;
        bool failed = false;          // the last try found no place
        QString place;                // the folder of the last copy
    };
    Kept& Track(CDocument* doc);
    void Drop(CDocument* doc);

    QHash<CDocument*, Kept> m_docs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_stopped = false;
};
