/*
 * Closes or saves the open documents by walking each document template of the application. Files
 * on disk are settled here, while documents without one may be left to the framework's
 * SaveAllModified prompt. Close All therefore walks twice, with that prompt in between.
 */
#include "shell/ui/alldocuments.h"

#include "foundation/app/foundation_ids.h"
#include "foundation/ui/choicedlg.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/winapp.h"

#include <QFileInfo>

namespace {
int AskSaveChoice(const QString& path, QWidget* parent)
{
    CChoiceDlg dlg(QStringLiteral("Save changes to %1?").arg(path), parent);
    dlg.DoModal();
    return dlg.GetChoice();
}
}

bool CloseAllDocuments(QWidget* parent)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return true;
    int choice = -1; // ask for each document
    for (CDocTemplate* tmpl : app->GetDocTemplates()) {
        // Works on a copy, because closing a document can change the template's own list during
        // the loop.
        const QList<CDocument*> docs = tmpl->GetDocuments();
        for (CDocument* doc : docs) {
            if (!doc->IsModified()) {
                doc->OnCloseDocument();
                continue;
            }
            const QString path = doc->GetPathName();
            const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
            if (choice == CHOICE_NO_TO_ALL) {
                // With the flag cleared, the document closes as unmodified and its changes are
                // dropped.
                doc->SetModifiedFlag(false);
                doc->OnCloseDocument();
                continue;
            }
            if (!exists)
                continue; // new or removed: the framework's prompt asks later
            if (choice != CHOICE_YES_TO_ALL) {
                const int answer = AskSaveChoice(path, parent);
                // Nothing is rolled back: documents closed or saved before the cancel stay so.
                if (answer == CHOICE_CANCEL)
                    return false;
                // Only the two "to all" answers end the asking. After CHOICE_YES the next modified
                // file asks again and its answer replaces this one.
                choice = answer;
            }
            if (choice == CHOICE_YES || choice == CHOICE_YES_TO_ALL) {
                // A failed save keeps the document open with its changes.
                if (!doc->DoSave(path, true))
                    continue;
            } else {
                doc->SetModifiedFlag(false);
            }
            doc->OnCloseDocument();
        }
    }
    // True means not cancelled, not that all is closed: a document whose save failed is still
    // open.
    return true;
}

void CloseAllCommand(QWidget* parent)
{
    if (!CloseAllDocuments(parent))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->SaveAllModified())
        CloseAllDocuments(parent);
}

bool SaveAllModifiedDocuments()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return true;
    for (CDocTemplate* tmpl : app->GetDocTemplates()) {
        const QList<CDocument*> docs = tmpl->GetDocuments();
        for (CDocument* doc : docs)
            if (doc->IsModified() && !doc->GetPathName().isEmpty() && QFileInfo(doc->GetPathName()).isFile())
                doc->DoSave(doc->GetPathName(), true);
    }
    // A document whose save failed above and is still modified comes up again here, together with
    // the new ones.
    return app->SaveAllModified();
}
