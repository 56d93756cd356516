// The main frame at the end of a session it cannot refuse (SIGTERM, SIGHUP, the
// session manager) and the texts such an end kept, offered back at the next start.
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/recoverystore.h"
#include "shell/shell_ids.h"

#include "foundation/app/companionbrowser.h"
#include "foundation/settings/appsettings.h"
#include "platform/archive.h"
#include "platform/instancechecker.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace {
// The bytes the document would save, in its own encoding; false when it cannot give them.
bool DocumentBytes(CDocument* doc, QByteArray* bytes)
{
    QBuffer buffer(bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    // No path: the document takes no note of a save (history, file watching).
    CArchive ar(&buffer, CArchive::store, QString());
    doc->Serialize(ar);
    return !ar.HasError();
}

QList<CDocument*> AllDocuments()
{
    QList<CDocument*> docs;
    if (CWinApp* app = AfxGetApp())
        for (CDocTemplate* t : app->GetDocTemplates())
            docs += t->GetDocuments();
    return docs;
}
}

void CMainFrame::EndSession()
{
    if (m_endingSession)
        return;
    m_endingSession = true;
    m_timers.StopAll();
    m_options.closing = true;
    m_watcher->Stop();
    SaveWorkspace();
    theSettings.Save();
    SaveRecentFiles();

    CRecoveryStore store(CRecoveryStore::DefaultFolder());
    for (CDocument* doc : AllDocuments()) {
        if (!doc->IsModified())
            continue;
        bool declined = false;
        for (const QPointer<CDocument>& d : m_declinedAtCommit)
            declined = declined || d == doc;
        QByteArray bytes;
        if (!declined && DocumentBytes(doc, &bytes))
            store.Add(doc->GetPathName(), bytes);
        // Nothing may ask about it any more.
        doc->SetModifiedFlag(false);
    }

    // What this copy made in the runtime folder: its endpoint, the instance lock
    // and the file that names the endpoint for later starts.
    m_link.Close();
    platform::ReleaseFirstInstance();
    // A debug session's browser ends with the session: its port and sockets go with it.
    EndStartedCompanionBrowsers();
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool CMainFrame::AnswerSessionCommit()
{
    m_declinedAtCommit.clear();
    CWinApp* app = AfxGetApp();
    if (!app || !app->SaveAllModified())
        return false;
    // What is still modified now, the user chose not to save.
    for (CDocument* doc : AllDocuments())
        if (doc->IsModified())
            m_declinedAtCommit.append(doc);
    return true;
}

void CMainFrame::OfferRecoveredDocuments()
{
    CRecoveryStore store(CRecoveryStore::DefaultFolder());
    const QList<CRecoveryStore::Entry> entries = store.Entries();
    if (entries.isEmpty())
        return;
    QStringList names;
    for (const CRecoveryStore::Entry& e : entries)
        names << (e.originalPath.isEmpty() ? QStringLiteral("(untitled)") : e.originalPath);
    const QString text =
        QStringLiteral("Quarn was ended while these documents had changes that were not saved:\n\n%1\n\n"
                       "Restore the changes?")
            .arg(names.join('\n'));
    const bool restore = platform::MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    CEditMDIApp* app = GetEditApp();
    for (const CRecoveryStore::Entry& e : entries) {
        if (restore && app) {
            CDocument* doc = nullptr;
            if (!e.originalPath.isEmpty()) {
                doc = app->FindOpenDocument(e.originalPath);
                if (!doc && QFileInfo(e.originalPath).isFile())
                    doc = app->OpenDocumentFile(e.originalPath);
            }
            if (!doc)
                if (CDocTemplate* code = app->FindTemplate(QString::fromLatin1(kCodeDocName)))
                    doc = code->OpenDocumentFile(QString(), true);
            if (doc && doc->OnOpenDocument(e.dataFile)) {
                // The kept file is only where the text came from; the document stays the original's.
                WatchFile(e.dataFile, false);
                if (!e.originalPath.isEmpty() && doc->GetPathName() != e.originalPath)
                    doc->SetPathName(e.originalPath, false);
                doc->SetModifiedFlag(true);
            }
        }
        store.Remove(e);
    }
}
