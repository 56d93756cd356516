#pragma once
// The document of a code window. It holds no text: the text lives in the view's
// editing control, and the document turns open, save, close and the modified
// state into operations on that control. Files are bytes, saved back unchanged.
#include "platform/ui/document.h"

class CScintillaView;

class CScintillaDoc : public CDocument {
    Q_OBJECT
public:
    void Serialize(CArchive& ar) override;
    // The framework's flag or the control's changed-since-the-save-point state.
    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;
    void DeleteContents() override;
    bool OnSaveDocument(const QString& path) override;

    // The first view that is a code view, or nullptr.
    virtual CScintillaView* GetView() const;
    // The text is single-byte Windows-1252 rather than UTF-8 (decided when the file
    // was opened; tools that write into the text write in that encoding).
    bool IsSingleByte() const;
};

// The program's code document: the " *" title mark, the file watcher around
// open, save and close, and the recent-file history on save.
class CScintillaMDIDoc : public CScintillaDoc {
    Q_OBJECT
public:
    void Serialize(CArchive& ar) override;
    void SetModifiedFlag(bool modified = true) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    // A new document proposes its title with its own extension (a template's, else
    // the code editor's) in the folder of the file last opened or saved.
    QString ProposedSavePath() override;
    // The extension (".html") of the template the new document was made from.
    void SetNewExtension(const QString& extension) { m_newExtension = extension; }
    // The code file last opened or saved in this run, or empty.
    static QString LastFile();

private:
    QString m_newExtension;
    // The file as it was when last read or written, to notice another program's change.
    QByteArray DiskStamp(const QString& path) const;
    QByteArray m_diskStamp;
};
