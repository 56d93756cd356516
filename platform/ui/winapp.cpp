#include "platform/ui/winapp.h"

#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"

#include <exception>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp()
{
    g_app = this;
    MapCommand(afx::ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(afx::ID_FILE_OPEN, [this] { OnFileOpen(); });
}

CWinApp::~CWinApp()
{
    qDeleteAll(m_templates);
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl)
{
    if (tmpl && !m_templates.contains(tmpl))
        m_templates.append(tmpl);
}

CDocument* CWinApp::FindOpenDocument(const QString& path) const
{
    for (CDocTemplate* t : m_templates)
        if (CDocument* doc = t->FindDocument(path))
            return doc;
    return nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    if (CDocument* doc = FindOpenDocument(path)) {
        const QList<CMDIChildWnd*> frames = doc->GetFrames();
        if (!frames.isEmpty())
            frames.first()->ActivateFrame();
        if (m_pMainWnd) {
            m_pMainWnd->raise();
            m_pMainWnd->activateWindow();
        }
        return doc;
    }
    if (m_templates.isEmpty())
        return nullptr;
    return m_templates.first()->OpenDocumentFile(path);
}

void CWinApp::AddToRecentFileList(const QString&) {}

CDocTemplate* CWinApp::FindTemplate(const QString& docName) const
{
    for (CDocTemplate* t : m_templates)
        if (t->GetDocString(CDocTemplate::docName) == docName)
            return t;
    return nullptr;
}

CDocument* CWinApp::OpenWithTemplate(const QString& docName, const QString& path)
{
    CDocTemplate* tmpl = FindTemplate(docName);
    if (!tmpl)
        return nullptr;
    try {
        if (!path.isEmpty()) {
            if (CDocument* doc = tmpl->FindDocument(path)) {
                const QList<CMDIChildWnd*> frames = doc->GetFrames();
                if (!frames.isEmpty())
                    frames.first()->ActivateFrame();
                if (m_pMainWnd && !m_pMainWnd->isActiveWindow()) {
                    m_pMainWnd->raise();
                    m_pMainWnd->activateWindow();
                }
                return doc;
            }
        }
        return tmpl->OpenDocumentFile(path, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool CWinApp::SaveAllModified()
{
    for (CDocTemplate* t : m_templates) {
        const QList<CDocument*> docs = t->GetDocuments();
        for (CDocument* doc : docs)
            if (!doc->SaveModified())
                return false;
    }
    return true;
}

void CWinApp::CloseAllDocuments()
{
    for (CDocTemplate* t : m_templates) {
        const QList<CDocument*> docs = t->GetDocuments();
        for (CDocument* doc : docs)
            doc->OnCloseDocument();
    }
}

void CWinApp::OnFileNew()
{
    if (!m_templates.isEmpty())
        m_templates.first()->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    const QString filter = m_templates.isEmpty() ? QString() : m_templates.first()->GetFileFilter();
    const QStringList files = platform::Prompt().GetOpenFileNames(QStringLiteral("Open"), QString(), filter);
    for (const QString& f : files)
        OpenDocumentFile(f);
}
