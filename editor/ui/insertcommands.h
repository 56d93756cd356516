#pragma once
// The HTML, JavaScript and PHP insert commands of a code window: each puts its
// text in place of the selection as one undo step and leaves the caret where
// the command wants it.
#include <QByteArray>
#include <QList>
#include <QString>

class QsciScintillaBase;
class ICodeViewHost;

class CInsertCommands {
public:
    CInsertCommands(QsciScintillaBase* ctrl, ICodeViewHost* host);

    // Every command id these handlers serve.
    static const QList<int>& CommandIds();
    // Runs the command; false for ids this class does not serve.
    bool Execute(int commandId);
    // Enabled state of a command; commands whose element dialog is missing are disabled.
    bool IsEnabled(int commandId) const;

    // The helpers other commands and the script host use.
    void WrapSelectionInTag(const QByteArray& openTag, const QByteArray& closeName = QByteArray());
    void InsertList(char letter);
    // Runs the media options for the file and inserts the markup, if any.
    void InsertMediaForFile(const QString& relativePath);

private:
    void InsertFunctionSkeleton();
    void InsertSnippet(int commandId);
    void ApplyStyleBar(int commandId);
    void InsertColor(int commandId);
    void InsertFontColor();
    void InsertFromGenerator(int commandId);
    void InsertResourceImage();
    void InsertObjectTemplate(int stringId, const QString& path);
    void InsertHtaTag();
    void InsertPhpClassConstructor();
    void InsertPhpGetSetFunctions();

    QsciScintillaBase* m_ctrl;
    ICodeViewHost* m_host;
};
