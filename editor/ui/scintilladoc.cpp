/*
 * Connects a document to the text, which lives in its view's editing control and not in the
 * document. The base class passes loading, saving, clearing and the modified state on to the first
 * matching view. The MDI class adds what concerns the file on disk: watching it, remembering the
 * last one used, and a stamp that reveals outside changes. During a save, Serialize() stops the
 * watch and OnSaveDocument() starts it again.
 */
#include "editor/ui/scintilladoc.h"

#include "editor/ui/scintillaview.h"
#include "foundation/settings/historylist.h"
#include "foundation/app/frameroles.h"
#include "platform/archive.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {
// Shared by all documents; empty until a file is first opened or stored.
QString& LastFileOfRun()
{
    static QString path;
    return path;
}

// Does nothing when the frame has provided no file watcher.
void WatchFile(const QString& path, bool add)
{
    if (IFileWatcher* watcher = FrameRoles().fileWatcher)
        watcher->WatchFile(path, add);
}
}

// Null while no matching view is attached; callers have to test for it.
CScintillaView* CScintillaDoc::GetView() const
{
    for (CView* view : GetViews())
        if (auto* v = qobject_cast<CScintillaView*>(view))
            return v;
    return nullptr;
}

bool CScintillaDoc::IsSingleByte() const
{
    const CScintillaView* view = GetView();
    return view && view->IsSingleByte();
}

// Either side can report a change: the document's own flag, or the control being away from its
// save point.
bool CScintillaDoc::IsModified()
{
    if (CDocument::IsModified())
        return true;
    CScintillaView* view = GetView();
    return view && view->GetCtrl().send(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

void CScintillaDoc::SetModifiedFlag(bool modified)
{
    // Clearing the flag must also move the save point, or IsModified() would still answer true
    // from the control. Setting it leaves the save point alone.
    if (!modified)
        if (CScintillaView* view = GetView())
            view->GetCtrl().send(QsciScintillaBase::SCI_SETSAVEPOINT);
    CDocument::SetModifiedFlag(modified);
}

void CScintillaDoc::DeleteContents()
{
    CScintillaView* view = GetView();
    if (!view)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    view->ClearText();
    QApplication::restoreOverrideCursor();
}

void CScintillaDoc::Serialize(CArchive& ar)
{
    if (CScintillaView* view = GetView())
        view->Serialize(ar);
}

bool CScintillaDoc::OnSaveDocument(const QString& path)
{
    const bool saved = CDocument::OnSaveDocument(path);
    // After a failed save the control keeps its old save point and so still counts as modified.
    if (saved)
        if (CScintillaView* view = GetView()) {
            view->GetCtrl().send(QsciScintillaBase::SCI_SETSAVEPOINT);
            // A read-only file saved under a new name becomes editable.
            view->GetCtrl().send(QsciScintillaBase::SCI_SETREADONLY, 0);
        }
    return saved;
}

void CScintillaMDIDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const QString path = ar.GetFilePath();
        if (!path.isEmpty()) {
            // The program's own write is no outside change.
            WatchFile(path, false);
            theMruHistory.Add(path, true);
            LastFileOfRun() = path;
        }
    }
    CScintillaDoc::Serialize(ar);
}

void CScintillaMDIDoc::SetModifiedFlag(bool modified)
{
    CScintillaDoc::SetModifiedFlag(modified);
    UpdateModifiedMark();
}

bool CScintillaMDIDoc::OnNewDocument() { return CScintillaDoc::OnNewDocument(); }

bool CScintillaMDIDoc::OnOpenDocument(const QString& path)
{
    // A failed open leaves stamp, watch and last file untouched.
    if (!CScintillaDoc::OnOpenDocument(path))
        return false;
    m_diskStamp = DiskStamp(path);
    WatchFile(path, true);
    LastFileOfRun() = path;
    return true;
}

QString CScintillaMDIDoc::LastFile() { return LastFileOfRun(); }

QString CScintillaMDIDoc::ProposedSavePath()
{
    if (!GetPathName().isEmpty())
        return CScintillaDoc::ProposedSavePath();
    // A new document titled "Script1 *" with the extension ".js" gives "Script1.js"; if the last
    // file was "/work/a.js", the proposal is "/work/Script1.js". A title with a dot in it, or no
    // extension set, falls back to the base proposal.
    QString name = GetTitle();
    if (name.endsWith(QLatin1String(" *")))
        name.chop(2);
    if (!m_newExtension.isEmpty() && !name.contains(QLatin1Char('.')))
        name += m_newExtension;
    else
        name = CScintillaDoc::ProposedSavePath();
    // Not the program's working folder: where the user last worked.
    const QString last = LastFile();
    return last.isEmpty() ? name : QFileInfo(last).absolutePath() + QLatin1Char('/') + QFileInfo(name).fileName();
}

// Joins device, inode, size and modification time, so a file swapped for another of equal size and
// time still differs by its inode. Made only to be compared for equality. Empty means unknown: no
// path, or stat failed.
QByteArray CScintillaMDIDoc::DiskStamp(const QString& path) const
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':' +
           QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

bool CScintillaMDIDoc::OnSaveDocument(const QString& path)
{
    // Another program's edit made since the file was read (kept when a reload was
    // declined) is not replaced without asking.
    if (!path.isEmpty() && path == GetPathName() && !m_diskStamp.isEmpty()) {
        // Asked only when saving over the document's own file. A file that has since vanished
        // gives an empty stamp and no question. Any answer but Yes returns before anything is
        // written.
        const QByteArray now = DiskStamp(path);
        if (!now.isEmpty() && now != m_diskStamp &&
            platform::MessageBox(QStringLiteral("%1 has been changed outside the editor since it was read. Save over "
                                                "it and lose those changes?")
                                     .arg(QDir::toNativeSeparators(path)),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    const bool saved = CScintillaDoc::OnSaveDocument(path);
    // Stamped anew after the program's own write, which the next save would otherwise take for an
    // outside change.
    if (saved)
        m_diskStamp = DiskStamp(path);
    // Watched again only now that the new file has replaced the old one; after a
    // failed save the old file is still there and is watched as before.
    if (!path.isEmpty() && (saved || path == GetPathName()))
        WatchFile(path, true);
    return saved;
}

void CScintillaMDIDoc::OnCloseDocument()
{
    // The watch ends first, while the path is at hand; nothing of this object is used after the
    // base call.
    WatchFile(GetPathName(), false);
    CScintillaDoc::OnCloseDocument();
}
