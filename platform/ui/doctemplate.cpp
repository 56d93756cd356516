/*
 * Builds the document, view and frame of one document type from three factories and lists the
 * documents that belong to it. OpenDocumentFile fixes the order: document, then frame and view,
 * then content, and only then the view's initial update and the activation, so OnInitialUpdate
 * runs after loading has succeeded. FindDocument compares paths by PathKey, so different spellings
 * of one file match.
 */
#include "platform/ui/doctemplate.h"

#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QDir>
#include <QFileInfo>

CDocTemplate::CDocTemplate(int resourceId, const QString& docString, DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_nIDResource(resourceId), m_docStrings(docString.split(QLatin1Char('\n'))), m_newDoc(std::move(doc)),
      m_newFrame(std::move(frame)), m_newView(std::move(view))
{
}

CDocTemplate::~CDocTemplate()
{
    // The list does not own the documents: they are detached, not deleted.
    for (CDocument* doc : m_docList)
        doc->SetDocTemplate(nullptr);
}

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    return index < m_docStrings.size() ? m_docStrings.at(index) : QString();
}

QString CDocTemplate::GetFileFilter() const
{
    QString name = GetDocString(filterName);
    if (name.isEmpty())
        return QString();
    // "All Files (*.*)" in Windows terms matches every name, dotted or not.
    name.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    // A name "Text Files" with the extension ".txt" becomes "Text Files (*.txt)", and without an
    // extension "Text Files (*)".
    if (!name.contains(QLatin1Char('('))) {
        const QString ext = GetDocString(filterExt);
        name += ext.isEmpty() ? QStringLiteral(" (*)") : QStringLiteral(" (*%1)").arg(ext);
    }
    return name;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (!m_docList.contains(doc))
        m_docList.append(doc);
    doc->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* doc) { m_docList.removeOne(doc); }

QString CDocTemplate::PathKey(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist. The cleaned absolute path then
    // serves, so /a/../b/new.txt and /b/new.txt still give one key.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

CDocument* CDocTemplate::FindDocument(const QString& path) const
{
    const QString key = PathKey(path);
    if (key.isEmpty())
        return nullptr;
    for (CDocument* doc : m_docList)
        if (!doc->GetPathName().isEmpty() && PathKey(doc->GetPathName()) == key)
            return doc;
    return nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* doc = m_newDoc();
    if (doc)
        AddDocument(doc);
    return doc;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* doc)
{
    CMDIChildWnd* frame = m_newFrame();
    CView* view = m_newView();
    // Either factory may fail alone; deleting the null one has no effect.
    if (!frame || !view) {
        delete view;
        delete frame;
        return nullptr;
    }
    if (doc)
        doc->AddView(view);
    frame->SetView(view);
    if (doc)
        doc->UpdateFrameTitles();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->AddChildFrame(frame);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible)
{
    if (CView* view = frame->GetActiveView())
        view->OnInitialUpdate();
    if (doc)
        doc->UpdateFrameTitles();
    if (makeVisible)
        frame->ActivateFrame();
}

void CDocTemplate::SetDefaultTitle(CDocument* doc)
{
    // Counted up first, so the titles end in 1, 2 and so on. A number is spent even when
    // OnNewDocument then fails.
    doc->SetTitle(GetDocString(docName) + QString::number(++m_nUntitledCount));
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    CMDIChildWnd* frame = CreateNewFrame(doc);
    if (!frame) {
        // CreateNewFrame has left no view or frame behind, so the document is delisted and deleted
        // directly; later failures go through OnCloseDocument.
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            doc->OnCloseDocument();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            doc->OnCloseDocument();
            return nullptr;
        }
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
