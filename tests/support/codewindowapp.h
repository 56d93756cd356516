#pragma once
// A program with the code-editor template and an MDI main window, as offscreen tests
// of code windows need it; it loads and owns the editor settings as the program does
// at start-up. Make it after installing the fakes it talks to and drop it before
// removing them: closing its documents still reaches them.
#include "editor/editor_ids.h"
#include "editor/editorconfig.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "editor/editorsettings.h"
#include "editor/printsettings.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class CCodeWindowApp {
public:
    CCodeWindowApp()
    {
        CEditorSettings loaded;
        loaded.Load(theSettings);
        loaded.LoadKeywords(GetAppFolder() + QLatin1String(kKeywordsFile));
        settings.Set(loaded);
        InstallEditorSettings(&settings);
        print.Load(theSettings);
        InstallPrintSettings(&print);
        LoadCompletionSwitches(theSettings);
        app = std::make_unique<CWinApp>();
        mainWnd = new CMDIFrameWnd;
        app->m_pMainWnd = mainWnd;
        app->AddDocTemplate(CMultiDocTemplate::Create<CScintillaMDIDoc, CMDIChildWnd, CScintillaMDIView>(
            IDR_CODE_EDITOR_MENU, QStringLiteral("\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File")));
        mainWnd->resize(800, 600);
        mainWnd->show();
    }
    ~CCodeWindowApp()
    {
        app->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mainWnd;
    }
    CCodeWindowApp(const CCodeWindowApp&) = delete;
    CCodeWindowApp& operator=(const CCodeWindowApp&) = delete;

    CScintillaMDIDoc* Open(const QString& path) { return qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path)); }
    static CScintillaMDIView* ViewOf(CScintillaMDIDoc* doc)
    {
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
    }
    // Writes the text to a new script file in the temporary folder and opens it.
    CScintillaMDIView* OpenScript(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("s%1.js").arg(++m_files));
        EXPECT_TRUE(testenv::WriteFile(path, text));
        return ViewOf(Open(path));
    }
    bool Execute(int id) { return mainWnd->ExecuteCommand(id); }
    // Changes the program's editor settings as the Customize page or a menu toggle does.
    template <class Change> void ChangeSettings(Change change)
    {
        CEditorSettings changed = settings.Get();
        change(changed);
        settings.Set(changed);
    }

    CEditorSettingsOwner settings;
    CPrintSettingsOwner print;
    QTemporaryDir dir;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* mainWnd = nullptr;

private:
    int m_files = 0;
};

// Takes the marks out of a test text: "[" and "]" around a selection (anchor at
// "[", caret at "]"), or "|" for the caret alone.
inline void TakeSelectionMarks(QByteArray& text, long* anchor, long* caret)
{
    *anchor = text.indexOf('[');
    if (*anchor >= 0) {
        text.remove(*anchor, 1);
        *caret = text.indexOf(']');
        text.remove(*caret, 1);
    } else {
        *anchor = *caret = text.indexOf('|');
        text.remove(*caret, 1);
    }
}
