#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"

#include "foundation/settings/historylist.h"
#include "platform/prompt.h"

#include <QDir>

CCEditDoc::CCEditDoc() = default;

bool CCEditDoc::OnOpenDocument(const QString&)
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CCEditDoc::OnSaveDocument(const QString& path)
{
    auto* view = qobject_cast<CCEditView*>(GetFirstView());
    if (!view)
        return true;
    // The page goes to the file it was loaded from or last saved to; a path other
    // than the document's own is a Save As and becomes the page's file.
    const QString target = (!path.isEmpty() && path != GetPathName()) ? path : QString();
    QString error;
    if (!view->SavePage(target, &error)) {
        // No reason: the user was asked and chose not to save.
        if (error.isEmpty())
            return false;
        platform::MessageBox(QStringLiteral("Failed to save document.\n%1\n%2")
                                 .arg(QDir::toNativeSeparators(target.isEmpty() ? GetPathName() : target), error),
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    theMruHistory.Add(path, true);
    SetModifiedFlag(false);
    UpdateModifiedMark();
    return true;
}

bool CCEditDoc::IsModified()
{
    if (CDocument::IsModified())
        return true;
    auto* view = qobject_cast<CCEditView*>(GetFirstView());
    return view && view->Snapshot().IsDirty();
}

bool CCEditDoc::SaveModified()
{
    // An edit made just before closing may not have been reported yet: ask the component.
    auto* view = qobject_cast<CCEditView*>(GetFirstView());
    if (!CDocument::IsModified() && view && view->IsPageDirty()) {
        SetModifiedFlag(true);
        UpdateModifiedMark();
    }
    return CDocument::SaveModified();
}

void CCEditDoc::ReadPageProperties(const QString& path)
{
    if (!path.isEmpty())
        m_props.ReadFromFile(path);
}
