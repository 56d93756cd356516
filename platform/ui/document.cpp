/*
 * Takes a document through new, open, save and close, and keeps its views and window captions in
 * step with its state. Opening empties the contents and lets Serialize read the file through an
 * archive; saving runs Serialize into a memory buffer and hands the bytes to the file writer. Both
 * save commands meet in DoSave, which settles the path, calls OnSaveDocument and then adopts the
 * new path and title. The modified mark is part of the stored title, so code that needs the plain
 * name strips it first. OnCloseDocument asks nothing, so SaveModified has to run before it.
 */
#include "platform/ui/document.h"

#include "platform/afxres.h"
#include "platform/archive.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Two characters long; SaveModified and ProposedSavePath cut it off with a literal 2, so a mark of
// another length needs changes there too.
const char* const kModifiedMark = " *";
// As the desktop's editors mark a file the user may not write.
const char* const kReadOnlyMark = " [Read-Only]";

QString FileNameForMessage(const QString& path) { return QDir::toNativeSeparators(path); }
}

CDocument::CDocument()
{
    MapCommand(afx::ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(afx::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    MapCommand(afx::ID_FILE_CLOSE, [this] { OnFileClose(); });
}

CDocument::~CDocument()
{
    // Views may outlive the document, so their back pointers are cleared. After OnCloseDocument
    // the list is empty and the template null, and both steps here do nothing.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// The title may carry the modified mark. Captions are updated before the signal goes out, so a
// slot already finds them current.
void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    UpdateFrameTitles();
    emit titleChanged(title);
}

// Takes the mark off the title, then puts number, read-only mark and modified mark behind the name
// in that order. A read-only "a.txt *" in two windows gives "a.txt:1 [Read-Only] *" and "a.txt:2
// [Read-Only] *".
void CDocument::UpdateFrameTitles()
{
    const QList<CMDIChildWnd*> frames = GetFrames();
    const QString mark = QString::fromLatin1(kModifiedMark);
    QString base = m_strTitle;
    const bool marked = base.endsWith(mark);
    if (marked)
        base.chop(mark.size());
    const QString tail = (m_bReadOnly ? QString::fromLatin1(kReadOnlyMark) : QString()) + (marked ? mark : QString());
    if (frames.size() < 2) {
        for (CMDIChildWnd* frame : frames)
            frame->setWindowTitle(base + tail);
        return;
    }
    for (int i = 0; i < frames.size(); ++i)
        frames[i]->setWindowTitle(base + QLatin1Char(':') + QString::number(i + 1) + tail);
}

// The flag only shapes the captions; DoFileSave asks the disk again before it writes.
void CDocument::SetReadOnly(bool readOnly)
{
    if (m_bReadOnly == readOnly)
        return;
    m_bReadOnly = readOnly;
    UpdateFrameTitles();
}

void CDocument::SetPathName(const QString& path, bool addToMru)
{
    const QFileInfo info(path);
    m_strPathName = QDir::cleanPath(info.absoluteFilePath());
    // The bare file name replaces the whole title, a modified mark included; UpdateModifiedMark
    // adds it again if the document is still modified.
    SetTitle(info.fileName());
    if (addToMru && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

bool CDocument::IsModified() { return m_bModified; }

// Changes the flag alone. The title follows when UpdateModifiedMark is called.
void CDocument::SetModifiedFlag(bool modified) { m_bModified = modified; }

// Calls SetTitle only when mark and state disagree, so repeated calls send no needless
// titleChanged.
void CDocument::UpdateModifiedMark()
{
    const QString mark = QString::fromLatin1(kModifiedMark);
    QString title = GetTitle();
    const bool marked = title.endsWith(mark);
    if (IsModified()) {
        if (!marked)
            SetTitle(title + mark);
    } else if (marked) {
        title.chop(mark.size());
        SetTitle(title);
    }
}

void CDocument::AddView(CView* view)
{
    if (!view || m_viewList.contains(view))
        return;
    m_viewList.append(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    // A view that is not in the list keeps its pointer, as it may belong to another document.
    if (m_viewList.removeOne(view))
        view->m_pDocument = nullptr;
}

// A null sender reaches every view. OnUpdate must not add or remove views of this document,
// because the loop walks the live list.
void CDocument::UpdateAllViews(CView* sender, long hint)
{
    for (CView* view : m_viewList)
        if (view != sender)
            view->OnUpdate(sender, hint);
}

// Frames come in the order of their views, and that order gives the ":1", ":2" numbers in the
// captions.
QList<CMDIChildWnd*> CDocument::GetFrames() const
{
    QList<CMDIChildWnd*> frames;
    for (CView* view : m_viewList)
        if (CMDIChildWnd* f = view->GetParentFrame(); f && !frames.contains(f))
            frames.append(f);
    return frames;
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

// Leaves path and title to the caller. A file that cannot be opened returns before anything is
// emptied, so the present contents survive; a read error later leaves the document empty.
bool CDocument::OnOpenDocument(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        QString text;
        if (!info.exists())
            text = QStringLiteral("%1 was not found.").arg(FileNameForMessage(path));
        else if (info.isDir() || !info.isReadable())
            text = QStringLiteral("Unable to read from %1, it is opened by someone else.").arg(FileNameForMessage(path));
        else
            text = QStringLiteral("Failed to open document.");
        platform::MessageBox(text, MB_ICONEXCLAMATION);
        return false;
    }
    DeleteContents();
    // The document counts as modified while Serialize runs; the failure and success paths below
    // both clear the flag.
    SetModifiedFlag(true);
    // An empty file never reaches Serialize, so the document stays as DeleteContents left it.
    if (file.size() != 0) {
        CArchive ar(&file, CArchive::load, info.absoluteFilePath());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Serialize(ar);
        QApplication::restoreOverrideCursor();
        // Serialize returns nothing, so a failed read shows only in the archive. What was read up
        // to then is thrown away.
        if (ar.HasError()) {
            DeleteContents();
            SetModifiedFlag(false);
            platform::MessageBox(
                QStringLiteral("Unable to read from %1, it is opened by someone else.").arg(FileNameForMessage(path)),
                MB_ICONEXCLAMATION);
            return false;
        }
    }
    SetModifiedFlag(false);
    SetReadOnly(!platform::WriteAccessProblem(path).isEmpty());
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    const QFileInfo info(path);
    const QString shown = FileNameForMessage(path);
    if (const QString problem = platform::WriteAccessProblem(path); !problem.isEmpty()) {
        platform::MessageBox(QStringLiteral("Unable to write to %1, it is read-only or opened by someone else.\n%2")
                                 .arg(shown, problem),
                             MB_ICONEXCLAMATION);
        return false;
    }
    // The text is gathered first and then written by the checked writer: a
    // temporary file beside the target that replaces it only when every byte
    // reached the disk (or, in a folder that takes no new file, the file rewritten
    // in place with its old bytes put back on failure).
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store, info.absoluteFilePath());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Serialize(ar);
    QApplication::restoreOverrideCursor();
    // Only the buffer has been written so far, so returning here leaves the target file untouched
    // and the modified flag as it was.
    if (ar.HasError()) {
        platform::MessageBox(QStringLiteral("Failed to save document.\n%1\n%2").arg(shown, ar.ErrorString()),
                             MB_ICONEXCLAMATION);
        return false;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = platform::WriteFileAtomically(path, buffer.data(), &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        platform::MessageBox(QStringLiteral("Failed to save document.\n%1\n%2").arg(shown, error), MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    if (m_bClosing)
        return;
    // Set before any frame is destroyed, so a second call made during the teardown returns at
    // once.
    m_bClosing = true;
    // Must come before the views are detached, since GetFrames finds the frames through
    // m_viewList. With the views detached, DestroyFrame sees no document and skips its own
    // RemoveView and caption update.
    const QList<CMDIChildWnd*> frames = GetFrames();
    // The views go with their frames; detach them first so that emptying the
    // contents does not work on windows that are about to disappear.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    m_viewList.clear();
    for (CMDIChildWnd* frame : frames)
        frame->DestroyFrame();
    DeleteContents();
    if (m_pDocTemplate) {
        m_pDocTemplate->RemoveDocument(this);
        m_pDocTemplate = nullptr;
    }
    // Deferred because callers such as OnFileClose are still running inside this object.
    deleteLater();
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = m_strPathName;
    if (name.isEmpty()) {
        name = m_strTitle;
        if (name.endsWith(QString::fromLatin1(kModifiedMark)))
            name.chop(2);
    }
    switch (platform::MessageBox(QStringLiteral("Save changes to %1?").arg(FileNameForMessage(name)),
                                 MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // A cancelled Save As or a failed write returns false here, which keeps the document open.
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoFileSave()
{
    if (m_strPathName.isEmpty())
        return DoSave(QString());
    if (const QString problem = platform::WriteAccessProblem(m_strPathName); !problem.isEmpty()) {
        platform::MessageBox(QStringLiteral("Unable to write to %1, it is read-only or opened by someone else.\n%2")
                                 .arg(FileNameForMessage(m_strPathName), problem),
                             MB_ICONEXCLAMATION);
        // The empty path brings up the dialog, which still proposes the old path.
        return DoSave(QString());
    }
    return DoSave(m_strPathName);
}

QString CDocument::ProposedSavePath()
{
    QString proposed = m_strPathName;
    if (proposed.isEmpty()) {
        proposed = m_strTitle;
        if (proposed.endsWith(QString::fromLatin1(kModifiedMark)))
            proposed.chop(2);
        if (m_pDocTemplate) {
            const QString ext = m_pDocTemplate->GetDocString(CDocTemplate::filterExt);
            // With the extension ".txt", "Text1 *" becomes "Text1.txt", while a title such as
            // "v1.2" already has a dot and stays.
            if (!ext.isEmpty() && !proposed.contains(QLatin1Char('.')))
                proposed += ext;
        }
    }
    return proposed;
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        const QString proposed = ProposedSavePath();
        const QString filter = m_pDocTemplate ? m_pDocTemplate->GetFileFilter() : QString();
        target = platform::Prompt().GetSaveFileName(QStringLiteral("Save As"), proposed, filter);
        if (target.isEmpty())
            return false;
        // With "old.log" proposed, "notes" becomes "notes.log"; a proposal without suffix falls
        // back to the template's extension. A name typed as "notes." has a dot and is kept.
        if (m_pDocTemplate && QFileInfo(target).suffix().isEmpty() && !QFileInfo(target).fileName().contains('.')) {
            // A name typed without extension takes the proposed one's.
            const QString proposedSuffix = QFileInfo(proposed).suffix();
            const QString ext = proposedSuffix.isEmpty() ? m_pDocTemplate->GetDocString(CDocTemplate::filterExt)
                                                         : QLatin1Char('.') + proposedSuffix;
            if (ext.startsWith(QLatin1Char('.')) && ext.size() > 1)
                target += ext;
        }
    }
    if (!OnSaveDocument(target))
        return false;
    // Without replace, path, title and read-only state stay as they were. With it, the read-only
    // state is dropped, as the target has just been written.
    if (replace) {
        SetPathName(target);
        SetReadOnly(false);
    }
    return true;
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(QString()); }

// Closes the document with all its windows after one question, whereas closing one of several
// frames removes just that frame.
void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}
