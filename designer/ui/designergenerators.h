#pragma once
// The page designer's element dialogs and generators as the code editor's insert
// commands reach them.
#include "editor/htmlgenerators.h"

class CDesignerGenerators : public IHtmlGenerators {
public:
    bool Provides(int commandId) const override;
    QByteArray RunTableDialog(const QByteArray& indent, QWidget* parent) override;
    QByteArray RunSymbolDialog(QWidget* parent) override;
    QByteArray RunLinkDialog(QWidget* parent) override;
    QByteArray GetAnchorHTML(const QByteArray& name) override;
    QByteArray GetNextLayerHTML() override;
    QByteArray GetImageHTML(QWidget* parent, const QString& docPath) override;
    QByteArray GetResourceImageHTML(QWidget* parent, const QString& docPath, const QString& link,
                                    const QString& file) override;
    QString SelectMediaFile(MediaKind kind, QWidget* parent, const QString& docPath) override;
    QByteArray GetMediaHTML(const QString& relativePath) override;
    QString ResolveResourcePath(const QString& docFolder, const QString& file) override;
    QByteArray RunFormDialog(int commandId, QWidget* parent) override;
};

// Installs them for the whole run (the program does so at start-up).
void InstallDesignerGenerators();
