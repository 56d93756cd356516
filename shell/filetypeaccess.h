#pragma once
// One desktop file type: the record of fields that the ".js" association writes.
// The extension's default application (mimeapps.list) stands for the extension key,
// a per-user .desktop entry for the document type key with its icon and open command.
#include <QString>
#include <QStringList>

class CGCFileTypeAccess {
public:
    CGCFileTypeAccess() = default;
    virtual ~CGCFileTypeAccess() = default;

    void SetExtension(const QString& v) { m_extension = v; }             // without the dot: "js"
    void SetShellOpenCommand(const QString& v) { m_shellOpenCommand = v; }
    void SetDocumentShellOpenCommand(const QString& v) { m_documentShellOpenCommand = v; }
    void SetDocumentClassName(const QString& v) { m_documentClassName = v; } // "js.Document"
    void SetDocumentDefaultIcon(const QString& v) { m_documentDefaultIcon = v; }
    void SetDesktopId(const QString& v) { m_desktopId = v; }              // "quarn-js.desktop"
    void SetMimeTypes(const QStringList& v) { m_mimeTypes = v; }

    QString GetExtension() const { return m_extension; }
    QStringList GetMimeTypes() const { return m_mimeTypes; }

    virtual void ClearFields();
    // Each step does nothing when its key field is empty; failures of the desktop
    // files are not reported, as registry failures were not.
    virtual bool WriteAll();
    virtual bool WriteExtensionKey();
    virtual bool WriteDocumentTypeKey();

private:
    QString m_extension;
    QString m_shellOpenCommand;
    QString m_documentShellOpenCommand;
    QString m_documentClassName;
    QString m_documentDescription;
    QString m_documentDefaultIcon;
    QString m_desktopId;
    QStringList m_mimeTypes;
};

// The ".js" association of this program (the program file given as its full path).
bool RegisterJsFileTypeFor(const QString& programPath);
// Whether the open command of ".js" files names this program ("quarn" in any case).
bool IsJsFileTypeRegisteredFor();
