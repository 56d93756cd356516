/*
 * Drives the main window through its commands, tab buttons and window menu and checks the tabs
 * against the open documents. The fixture starts a fresh program for each test and shows its
 * frame. Questions to the user go to a fake prompt, which hands out answers queued beforehand and
 * records the messages. Because windows are closed and retitled through Qt events, the helpers and
 * tests run the event queue before they look at the result.
 */
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"

#include "platform/afxres.h"
#include "platform/ui/document.h"
#include "platform/ui/doctemplate.h"
#include "platform/wintypes.h"
#include "support/fakeprompt.h"
#include "shelltest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TabbedDocuments : public ShellTest {
protected:
    void SetUp() override
    {
        // The base class resets the stored settings, which has to happen before the program is
        // created and starts up.
        ShellTest::SetUp();
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        Frame()->resize(1200, 800);
        Frame()->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (app)
            app->ExitInstance();
        app.reset();
    }
    CMainFrame* Frame() { return app->GetMainFrame(); }
    QList<CDocument*> CodeDocs() { return app->GetDocTemplates().at(0)->GetDocuments(); }
    QTabBar* Tabs() { return Frame()->GetMdiArea()->findChild<QTabBar*>(); }
    // Gives an empty list when there is no tab bar, so a test can compare the result directly
    // after the last tab has closed.
    QStringList TabTexts()
    {
        QStringList texts;
        if (QTabBar* bar = Tabs())
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i);
        return texts;
    }
    // Clicks the tab's own close button, as a user would. A failed check in here ends just this
    // helper, not the test that called it.
    void CloseTab(int index)
    {
        auto* button = qobject_cast<QAbstractButton*>(Tabs()->tabButton(index, QTabBar::RightSide));
        ASSERT_TRUE(button);
        button->click();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // Objects handed to deleteLater are not sure to be deleted by processEvents outside a
        // running event loop. Their deletion is forced here, so that closed windows do not linger
        // in what the test counts next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};
}

TEST_F(TabbedDocuments, EachDocumentIsAClosableMovableTabTitledWithItsModifiedMark)
{
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_EQ(CodeDocs().size(), 2);
    EXPECT_EQ(Frame()->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    ASSERT_TRUE(Tabs());
    EXPECT_TRUE(Tabs()->tabsClosable());
    EXPECT_TRUE(Tabs()->isMovable());
    EXPECT_EQ(TabTexts(), QStringList({"Untitled1", "Untitled2"}));

    CodeDocs()[1]->SetModifiedFlag(true);
    // The flag alone is not relied on to change the title; this call brings the mark to the tab.
    CodeDocs()[1]->UpdateModifiedMark();
    EXPECT_EQ(TabTexts(), QStringList({"Untitled1", "Untitled2 *"}));
}

TEST_F(TabbedDocuments, ClosingATabClosesItsDocumentAskingFirstWhenModified)
{
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_EQ(TabTexts().size(), 2);

    CloseTab(0);
    ASSERT_EQ(CodeDocs().size(), 1);
    EXPECT_EQ(CodeDocs()[0]->GetTitle(), "Untitled2");
    EXPECT_EQ(TabTexts(), QStringList({"Untitled2"}));
    EXPECT_TRUE(prompt.messages.isEmpty());

    CodeDocs()[0]->SetModifiedFlag(true);
    // The answer must be queued before the click, since the question is asked while CloseTab is
    // still running.
    prompt.answers.enqueue(IDCANCEL);
    CloseTab(0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains("Untitled2"));
    EXPECT_EQ(CodeDocs().size(), 1); // cancelled: the document stays

    prompt.answers.enqueue(IDNO);
    CloseTab(0);
    // The list of messages keeps growing, so 2 means one more question after the cancelled one.
    // Answering No lets the document close without saving.
    EXPECT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(CodeDocs().isEmpty());
    EXPECT_TRUE(TabTexts().isEmpty());
}

TEST_F(TabbedDocuments, WindowMenuCommandsWorkOnTheTabs)
{
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_WINDOW_NEW));
    // Both windows show the same document, so the titles get a number after a colon to tell them
    // apart. The new window becomes the current tab.
    EXPECT_EQ(TabTexts(), QStringList({"Untitled1:1", "Untitled1:2"}));
    EXPECT_EQ(Tabs()->currentIndex(), 1);

    // The window list of the Window menu brings the chosen window's tab forward.
    QMenu* menu = Frame()->GetWindowMenu();
    ASSERT_TRUE(menu);
    // The menu is refreshed first, so that its list includes the windows opened above.
    Frame()->UpdateWindowMenu();
    QAction* first = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().contains("Untitled1:1"))
            first = a;
    ASSERT_TRUE(first);
    first->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Frame()->MDIGetActive()->windowTitle(), "Untitled1:1");

    // Arranging the windows leaves every tab in place.
    for (int id : {afx::ID_WINDOW_CASCADE, afx::ID_WINDOW_TILE_HORZ, afx::ID_WINDOW_ARRANGE})
        EXPECT_TRUE(Frame()->ExecuteCommand(id));
    QCoreApplication::processEvents();
    EXPECT_EQ(TabTexts().size(), 2);
}

TEST_F(TabbedDocuments, ClosingATabLeavesTheOtherDocumentsMaximized)
{
    // Code windows open maximised (Maximize Editing Area on Startup, on by default).
    app->ExitInstance();
    app.reset();
    // The classes are set for the whole process and not for one program object. They have to be in
    // place before the new program starts, which is why the one made by SetUp is ended first.
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({}));
    // Cleared again once the program is up, so that later tests do not start with these editor
    // classes.
    CEditMDIApp::CodeEditorClasses() = {};
    Frame()->resize(1200, 800);
    Frame()->show();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Having a current window is not enough: it must be maximised and visible as well, or the user
    // would see a small window or an empty area.
    const auto currentMaximized = [this] {
        QMdiSubWindow* current = Frame()->GetMdiArea()->currentSubWindow();
        return current && current->isMaximized() && current->isVisible();
    };
    ASSERT_TRUE(currentMaximized());
    // The tab the user sees next is as large as the one that closed, each time.
    CloseTab(Tabs()->currentIndex());
    ASSERT_EQ(CodeDocs().size(), 2);
    EXPECT_TRUE(currentMaximized());
    // The first round closed the current tab. This one closes the tab at index 0, whichever of the
    // remaining two is current.
    CloseTab(0);
    ASSERT_EQ(CodeDocs().size(), 1);
    EXPECT_TRUE(currentMaximized());
}
