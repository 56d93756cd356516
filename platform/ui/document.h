#pragma once
// The document of the document/view layer: a path, a title, a modified flag and
// the views that show it. Open and save go through Serialize with a CArchive; a
// save writes a temporary file beside the target and renames it, so a failed
// save leaves the old file as it was.
#include "platform/ui/cmdtarget.h"

#include <QList>
#include <QObject>
#include <QString>

class CArchive;
class CView;
class CDocTemplate;
class CMDIChildWnd;

class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    // Sets the title and the captions of the document's frames.
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Stores the absolute path (with '/'), makes the file name the title and,
    // with addToMru, hands the path to the application's recent-file list.
    virtual void SetPathName(const QString& path, bool addToMru = true);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* tmpl) { m_pDocTemplate = tmpl; }

    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);
    // Keeps the " *" mark at the end of the title in step with IsModified.
    void UpdateModifiedMark();
    // Frame captions: the title, and with several windows "title:1", "title:2" ...,
    // then " [Read-Only]" for a file this user may not write (the modified mark
    // stays last).
    void UpdateFrameTitles();

    void SetReadOnly(bool readOnly);

    const QList<CView*>& GetViews() const { return m_viewList; }
    CView* GetFirstView() const { return m_viewList.isEmpty() ? nullptr : m_viewList.first(); }
    void AddView(CView* view);
    void RemoveView(CView* view);
    void UpdateAllViews(CView* sender, long hint = 0);
    // The frames of the document's views, without repeats.
    QList<CMDIChildWnd*> GetFrames() const;

    // Framework steps; derived documents override and call the base.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Destroys the frames and views, leaves the template and deletes the document (deferred).
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void Serialize(CArchive& ar);

    // The save prompt: "Save changes to %1?" with Yes, No and Cancel.
    // False when the user cancelled or the save failed.
    virtual bool SaveModified();
    // Save: Save As for a new or read-only file (saying first why the file cannot be
    // written), else save under the path.
    bool DoFileSave();
    // What the Save As dialog proposes: the document's path, or for a new document its
    // title with the template's extension.
    virtual QString ProposedSavePath();
    // Saves under path (Save As dialog when empty); replace makes it the document's path.
    bool DoSave(const QString& path, bool replace = true);

    // File/Save, File/Save As and File/Close handlers.
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

signals:
    void titleChanged(const QString& title);

private:
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    bool m_bReadOnly = false;
    CDocTemplate* m_pDocTemplate = nullptr;
    QList<CView*> m_viewList;
    bool m_bClosing = false;
};
