#pragma once
// Stand-in for the page designer's element dialogs until the designer installs
// its own: a link prompt, anchors, and the Flash and Shockwave file pickers.
// Everything that needs one of the designer's dialogs (table, symbol, layer,
// image, sound, video, forms) is not provided, so those commands stay disabled.
#include "editor/htmlgenerators.h"

class CSimpleHtmlGenerators : public IHtmlGenerators {
public:
    bool Provides(int commandId) const override;
    QByteArray RunTableDialog(const QByteArray& indent, QWidget* parent) override;
    QByteArray RunSymbolDialog(QWidget* parent) override;
    QByteArray RunLinkDialog(QWidget* parent) override;
    QByteArray GetAnchorHTML(const QByteArray& name) override;
    QByteArray GetNextLayerHTML() override;
    QByteArray GetImageHTML(QWidget* parent, const QString& docPath) override;
    QString SelectMediaFile(MediaKind kind, QWidget* parent, const QString& docPath) override;
    QByteArray GetMediaHTML(const QString& relativePath) override;
    QString ResolveResourcePath(const QString& docFolder, const QString& file) override;
    QByteArray RunFormDialog(int commandId, QWidget* parent) override;
};

// The installed generators, or the stand-in when none is installed.
IHtmlGenerators& ActiveHtmlGenerators();
