// The main frame at the end of a session it cannot refuse (SIGTERM, SIGHUP, the
// session manager) and the texts such an end kept, offered back at the next start.
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/recoverystore.h"
#include "shell/ui/recoverykeeper.h"
#include "shell/shell_ids.h"

#include "foundation/app/companionbrowser.h"
#include "foundation/settings/appsettings.h"
#include "platform/instancechecker.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {
QList<CDocument*> AllDocuments()
{
    QList<CDocument*> docs;
    if (CWinApp* app = AfxGetApp())
        for (CDocTemplate* t : app->GetDocTemplates())
            docs += t->GetDocuments();
    return docs;
}

QString DocumentName(CDocument* doc) { return doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName(); }
}

CRecoveryKeeper& CMainFrame::RecoveryKeeper()
{
    if (!m_keeper)
        m_keeper = new CRecoveryKeeper(this);
    return *m_keeper;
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

    // What is kept now is what the next start offers: nothing is removed any more.
    CRecoveryKeeper& keeper = RecoveryKeeper();
    keeper.Stop();
    for (CDocument* doc : AllDocuments()) {
        bool declined = false;
        for (const QPointer<CDocument>& d : m_declinedAtCommit)
            declined = declined || d == doc;
        // Saved since its last copy, or the user chose not to save it: no copy stays.
        if (!doc->IsModified() || declined) {
            keeper.Forget(doc);
            continue;
        }
        // The document stays modified: a copy that could not be kept is not to be
        // reported as kept by a clean state.
        QByteArray bytes;
        QString problem = QStringLiteral("its text could not be read");
        const QString where = CRecoveryKeeper::DocumentBytes(doc, &bytes) ? keeper.Keep(doc, bytes, &problem) : QString();
        if (where.isEmpty())
            std::fprintf(stderr, "Quarn: the unsaved text of %s could not be kept anywhere (%s)\n",
                         DocumentName(doc).toLocal8Bit().constData(), problem.toLocal8Bit().constData());
        else if (!where.startsWith(CRecoveryStore::DefaultFolder()))
            std::fprintf(stderr, "Quarn: the unsaved text of %s was kept in %s (the recovery folder %s could not take it)\n",
                         DocumentName(doc).toLocal8Bit().constData(), where.toLocal8Bit().constData(),
                         CRecoveryStore::DefaultFolder().toLocal8Bit().constData());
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
    CEditMDIApp* app = GetEditApp();
    // Texts that could not go to the profile's folder were kept in the runtime folder
    // or beside their documents: those of the documents open now and of the recent files.
    QStringList documents;
    for (CDocument* doc : AllDocuments())
        documents << doc->GetPathName();
    if (app)
        for (int i = 0; i < app->RecentFiles().GetSize(); ++i)
            documents << app->RecentFiles()[i];
    QList<CRecoveryStore::Entry> entries;
    for (const CRecoveryStore& place : CRecoveryStore::Places(documents))
        entries += place.Entries();
    if (entries.isEmpty())
        return;
    QStringList names;
    for (const CRecoveryStore::Entry& e : entries)
        names << (e.originalPath.isEmpty() ? QStringLiteral("(untitled)") : e.originalPath);
    names.removeDuplicates();
    const QString text =
        QStringLiteral("Quarn was ended while these documents had changes that were not saved:\n\n%1\n\n"
                       "Restore the changes?")
            .arg(names.join('\n'));
    const bool restore = platform::MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    CRecoveryKeeper& keeper = RecoveryKeeper();
    for (const CRecoveryStore::Entry& e : entries) {
        if (!restore || !app) {
            CRecoveryStore::Remove(e);
            continue;
        }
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
            // The copy stays until the user saves the text or discards it.
            keeper.Adopt(doc, e);
            // What was brought back is what the user sees first.
            if (CView* view = doc->GetFirstView())
                if (CMDIChildWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
        }
        // A text nothing could show stays for the next start.
    }
}
