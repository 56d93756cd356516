#pragma once
// Document templates: one per document kind, with its document string and the
// factories of its document, frame and view classes.
#include <QList>
#include <QString>

#include <functional>

class CDocument;
class CView;
class CMDIChildWnd;

class CDocTemplate {
public:
    // Fields of the document string "\n"-separated, in this order.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    using DocFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    CDocTemplate(int resourceId, const QString& docString, DocFactory doc, FrameFactory frame, ViewFactory view);
    virtual ~CDocTemplate();

    QString GetDocString(DocStringIndex index) const;
    // The resource id of the kind: its menu bar, when a menu resource has that id.
    int GetResourceId() const { return m_nIDResource; }
    // The file-dialog filter in Qt's form, from the filter name and extension.
    QString GetFileFilter() const;

    const QList<CDocument*>& GetDocuments() const { return m_docList; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);
    // The open document whose file is the same file as path (exact canonical path), or nullptr.
    CDocument* FindDocument(const QString& path) const;

    CDocument* CreateNewDocument();
    // A new child frame with a new view of doc, added to the main frame's MDI area.
    CMDIChildWnd* CreateNewFrame(CDocument* doc);
    // Runs the view's initial update, then shows and activates the frame.
    void InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible = true);
    // An empty path makes a new untitled document. Returns nullptr on failure.
    virtual CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true) = 0;
    // Gives an untitled document its "<docName><n>" title.
    virtual void SetDefaultTitle(CDocument* doc);

    // The comparison key for "the same file": the canonical path when the file
    // exists, else the cleaned absolute path. Case-sensitive.
    static QString PathKey(const QString& path);

protected:
    int m_nIDResource;
    QStringList m_docStrings;
    DocFactory m_newDoc;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    QList<CDocument*> m_docList;
    int m_nUntitledCount = 0;
};

// The template of multi-document windows.
class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true) override;

    template <class Doc, class Frame, class View>
    static CMultiDocTemplate* Create(int resourceId, const QString& docString)
    {
        return new CMultiDocTemplate(
            resourceId, docString, [] { return new Doc; }, [] { return new Frame; }, [] { return new View; });
    }
};
