#include "shell/ui/recoverykeeper.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillaview.h"
#include "platform/archive.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/winapp.h"

#include <Qsci/qsciscintillabase.h>

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {
// How often the documents are looked at; a change after a pause is kept by the next look.
constexpr int kPollMs = 1000;
// The least time between two copies of one document, and the most: a text whose
// copy takes long is copied less often (the copies take at most 2 % of the time),
// but never less than twice a minute.
constexpr qint64 kMinIntervalMs = 2000;
constexpr qint64 kMaxIntervalMs = 25000;
constexpr qint64 kIntervalPerCopyMs = 50;

QList<CDocument*> AllDocuments()
{
    QList<CDocument*> docs;
    if (CWinApp* app = AfxGetApp())
        for (CDocTemplate* t : app->GetDocTemplates())
            docs += t->GetDocuments();
    return docs;
}
}

CRecoveryKeeper::CRecoveryKeeper(QObject* parent) : QObject(parent)
{
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &CRecoveryKeeper::Poll);
    m_timer.start(kPollMs);
}

CRecoveryKeeper::~CRecoveryKeeper()
{
    if (m_stopped)
        return;
    for (const Kept& kept : std::as_const(m_docs))
        if (!kept.entry.dataFile.isEmpty())
            CRecoveryStore::Remove(kept.entry);
}

bool CRecoveryKeeper::DocumentBytes(CDocument* doc, QByteArray* bytes)
{
    QBuffer buffer(bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    // No path: the document takes no note of a save (history, file watching).
    CArchive ar(&buffer, CArchive::store, QString());
    doc->Serialize(ar);
    return !ar.HasError();
}

CRecoveryKeeper::Kept& CRecoveryKeeper::Track(CDocument* doc)
{
    auto it = m_docs.find(doc);
    if (it != m_docs.end())
        return *it;
    Kept kept;
    kept.key = CRecoveryStore::NewKey();
    connect(doc, &QObject::destroyed, this, [this, doc] { Drop(doc); });
    return *m_docs.insert(doc, kept);
}

void CRecoveryKeeper::Drop(CDocument* doc)
{
    auto it = m_docs.find(doc);
    if (it == m_docs.end())
        return;
    // Closed without saving (or saved): its copy goes. At the end of a session the
    // copies are what the next start offers.
    if (!m_stopped && !it->entry.dataFile.isEmpty())
        CRecoveryStore::Remove(it->entry);
    m_docs.erase(it);
}

QString CRecoveryKeeper::Keep(CDocument* doc, const QByteArray& bytes, QString* problem)
{
    Kept& kept = Track(doc);
    const QString path = doc->GetPathName();
    QList<CRecoveryStore> places{CRecoveryStore(CRecoveryStore::DefaultFolder())};
    if (!CRecoveryStore::RuntimeFolder().isEmpty())
        places.append(CRecoveryStore(CRecoveryStore::RuntimeFolder()));
    if (!path.isEmpty() && QFileInfo(path).isAbsolute())
        places.append(CRecoveryStore::BesideDocument(path));
    QStringList reasons;
    for (CRecoveryStore& place : places) {
        QString dataFile, error;
        if (!place.Put(kept.key, path, bytes, &dataFile, &error)) {
            reasons << QStringLiteral("%1: %2").arg(place.Folder(), error);
            continue;
        }
        // The copy moved (a place that refused before takes it again, or the other way
        // round): one copy per document.
        if (!kept.entry.dataFile.isEmpty() && kept.entry.dataFile != dataFile)
            CRecoveryStore::Remove(kept.entry);
        kept.entry = {dataFile, path};
        kept.failed = false;
        kept.place = place.Folder();
        return dataFile;
    }
    kept.failed = true;
    if (problem)
        *problem = reasons.join(QStringLiteral("; "));
    return QString();
}

void CRecoveryKeeper::Adopt(CDocument* doc, const CRecoveryStore::Entry& entry)
{
    Kept& kept = Track(doc);
    if (!kept.entry.dataFile.isEmpty() && kept.entry.dataFile != entry.dataFile)
        CRecoveryStore::Remove(kept.entry);
    kept.entry = entry;
    // Its copy holds what the document shows now.
    kept.keptChanges = kept.changes;
}

void CRecoveryKeeper::Forget(CDocument* doc)
{
    auto it = m_docs.find(doc);
    if (it == m_docs.end())
        return;
    if (!it->entry.dataFile.isEmpty())
        CRecoveryStore::Remove(it->entry);
    it->entry = {};
}

void CRecoveryKeeper::Stop()
{
    m_stopped = true;
    m_timer.stop();
}

void CRecoveryKeeper::Poll()
{
    if (m_stopped)
        return;
    const QList<CDocument*> docs = AllDocuments();
    // Documents closed since the last look: closed without saving, their copies go.
    const QList<CDocument*> tracked = m_docs.keys();
    for (CDocument* doc : tracked)
        if (!docs.contains(doc))
            Drop(doc);
    for (CDocument* doc : docs) {
        // A designer page is kept when the session ends; only code documents while typing.
        auto* code = qobject_cast<CScintillaDoc*>(doc);
        CScintillaView* view = code ? code->GetView() : nullptr;
        if (!view)
            continue;
        Kept& kept = Track(doc);
        if (!kept.watched) {
            kept.watched = true;
            connect(&view->GetCtrl(), &QsciScintillaBase::SCN_MODIFIED, this, [this, doc](int, int type) {
                // The code view asks only for the reports before a change (after one
                // they would cost too much on large texts).
                constexpr int kTextChanges = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT |
                                             QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                             QsciScintillaBase::SC_MOD_BEFOREDELETE;
                if ((type & kTextChanges) == 0)
                    return;
                auto it = m_docs.find(doc);
                if (it != m_docs.end())
                    ++it->changes;
            });
            if (doc->IsModified() && kept.entry.dataFile.isEmpty())
                ++kept.changes;
        }
        if (!doc->IsModified()) {
            // Saved, or brought back to what was saved.
            if (!kept.entry.dataFile.isEmpty())
                CRecoveryStore::Remove(kept.entry);
            kept.entry = {};
            kept.keptChanges = kept.changes;
            continue;
        }
        if (kept.changes == kept.keptChanges)
            continue;
        if (kept.keptAt >= 0 && m_clock.elapsed() - kept.keptAt < kept.interval)
            continue;
        QByteArray bytes;
        if (!DocumentBytes(doc, &bytes))
            continue;
        const quint64 changes = kept.changes;
        QElapsedTimer took;
        took.start();
        const bool hadFailed = kept.failed;
        const QString before = kept.place;
        QString problem;
        const QString where = Keep(doc, bytes, &problem);
        Kept& now = m_docs[doc];
        now.keptAt = m_clock.elapsed();
        now.interval = std::clamp(took.elapsed() * kIntervalPerCopyMs, kMinIntervalMs, kMaxIntervalMs);
        if (!where.isEmpty())
            now.keptChanges = changes;
        // Said once when the copies change place or fail, not at every copy.
        const QString name = doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName();
        if (where.isEmpty() && !hadFailed)
            std::fprintf(stderr, "Quarn: no copy of the unsaved text of %s could be kept (%s)\n",
                         name.toLocal8Bit().constData(), problem.toLocal8Bit().constData());
        else if (!where.isEmpty() && now.place != CRecoveryStore::DefaultFolder() && now.place != before)
            std::fprintf(stderr, "Quarn: the unsaved text of %s is kept in %s\n", name.toLocal8Bit().constData(),
                         where.toLocal8Bit().constData());
    }
}
