#pragma once
// The application object: owns the document templates, knows the main frame, and
// opens files (finding an already-open document first).
#include "platform/ui/cmdtarget.h"

#include <QList>
#include <QObject>
#include <QString>

class CDocTemplate;
class CDocument;
class CMDIFrameWnd;

class CWinApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CWinApp();
    ~CWinApp() override;

    CMDIFrameWnd* m_pMainWnd = nullptr;

    // Takes ownership; the first template added is the one File/New and Open use.
    void AddDocTemplate(CDocTemplate* tmpl);
    const QList<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    CDocument* FindOpenDocument(const QString& path) const;
    // The template whose document name is docName, or nullptr.
    CDocTemplate* FindTemplate(const QString& docName) const;

    // Activates the document when the file is open already, else opens it
    // through the first template. nullptr on failure.
    virtual CDocument* OpenDocumentFile(const QString& path);
    virtual void AddToRecentFileList(const QString& path);
    // The template whose document name is docName opens the path (a new document
    // when empty); an open document of that path in that template is activated
    // instead. nullptr when there is no such template or the opening failed.
    virtual CDocument* OpenWithTemplate(const QString& docName, const QString& path);
    // Runs every document's save prompt; false as soon as one is cancelled.
    bool SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments();

    // File > New: a program with several document kinds overrides it.
    virtual void OnFileNew();
    void OnFileOpen();

private:
    QList<CDocTemplate*> m_templates;
};

// The application object, or nullptr before one exists.
CWinApp* AfxGetApp();
