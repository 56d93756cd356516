#pragma once
// The page designer's element dialogs and generators as the code editor's insert
// commands reach them.
#include "editor/ui/simplehtmlgenerators.h"

class CDesignerGenerators : public CSimpleHtmlGenerators {
public:
    bool Provides(int commandId) const override;
    QByteArray RunTableDialog(const QByteArray& indent, QWidget* parent) override;
    QByteArray RunSymbolDialog(QWidget* parent) override;
    QByteArray RunLinkDialog(QWidget* parent) override;
    QByteArray GetImageHTML(QWidget* parent, const QString& docPath) override;
};

// Installs them for the whole run (the program does so at start-up).
void InstallDesignerGenerators();
