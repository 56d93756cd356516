#pragma once
// The document of the page designer. The page lives in the editing component of
// its view, so the document keeps no text: it saves through the view's site,
// records saved paths in the history and carries the page properties.
#include "designer/pageproperties.h"

#include "platform/ui/document.h"

class CCEditDoc : public CDocument {
    Q_OBJECT
public:
    CCEditDoc();

    // The view loads the page; opening the document reads nothing.
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    // Modified also when the component reported a change the document has not taken yet.
    bool IsModified() override;
    bool SaveModified() override;

    // Fills the page properties from the page file.
    void ReadPageProperties(const QString& path);
    CPageProperties& PageProperties() { return m_props; }

private:
    CPageProperties m_props;
};
