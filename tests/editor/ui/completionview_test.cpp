// Completion in a real code window with the shipped database: member lists
// with their parents' members, the tip of the member moved to, call tips and
// keyword lists.
#include "codewindowfixture.h"
#include "foundation/settings/appsettings.h"

#include "editor/completiondatabase.h"
#include "foundation/files/appfolder.h"
#include "editor/completionswitches.h"
#include "editor/editor_ids.h"
#include "editor/editorconfig.h"
#include "editor/editorsettings.h"
#include "editor/ui/calltipwindow.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {
using B = QsciScintillaBase;

// Each test types into a code window on an empty .js file, inside a real application and frame,
// and reads the result back from the editor control and the completion layer. SetUp builds
// everything in dependency order and TearDown undoes it, so tests share no documents, database
// files or keyword file.
class CompletionViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder gets the shipped database before the first view reads it.
        const QDir source(QStringLiteral(QUARN_SOURCE_DIR "/data/") + COMPLETION_DB_FOLDER);
        // QFile::copy does not overwrite, so the copies count on TearDown having emptied this
        // folder after the previous test.
        const QString target = testenv::AppFolder() + COMPLETION_DB_FOLDER + '/';
        QDir().mkpath(target);
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), target + name);
        // Called once the files are in place, and again in TearDown once they are gone, so that a
        // database read earlier does not carry over into another test.
        ResetCompletionDatabase();
        SetAutoCompleteOn(true);
        SetListUniqueOn(false);

        // InstallEditorSettings gets a pointer to the fixture's owner object, so that member has
        // to outlive the windows. It is filled first, so the first view already starts from loaded
        // values.
        CEditorSettings loaded;
        loaded.Load(theSettings);
        settings.Set(loaded);
        InstallEditorSettings(&settings);
        app = std::make_unique<CWinApp>();
        mainWnd = new CMDIFrameWnd;
        app->m_pMainWnd = mainWnd;
        app->AddDocTemplate(CMultiDocTemplate::Create<CScintillaMDIDoc, CMDIChildWnd, CScintillaMDIView>(
            IDR_CODE_EDITOR_MENU, QStringLiteral("\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File")));
        mainWnd->resize(800, 600);
        mainWnd->show();
        const QString path = dir.filePath("page.js");
        // The file is empty, so the text of the control is later exactly what a test typed or
        // completed.
        testenv::WriteFile(path, "");
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        // A fatal failure here skips the test body but still runs TearDown, which needs only app
        // and mainWnd, both set by now.
        ASSERT_NE(doc, nullptr);
        view = qobject_cast<CScintillaMDIView*>(doc->GetView());
        ASSERT_NE(view, nullptr);
        // Qt gives keyboard focus only inside the active window, so the frame is activated first.
        // processEvents then delivers the pending show and focus events before any key is typed.
        QApplication::setActiveWindow(mainWnd);
        view->GetCtrl().setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Documents close while the frame and the application still exist. Objects released with
        // deleteLater need the explicit DeferredDelete pass because no event loop runs here; only
        // then do the frame and the application go.
        app->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mainWnd;
        app.reset();
        QDir(testenv::AppFolder() + COMPLETION_DB_FOLDER).removeRecursively();
        QFile::remove(testenv::AppFolder() + "Keywords.ini");
        ResetCompletionDatabase();
    }

    CScintillaCtrl& Ctrl() { return view->GetCtrl(); }
    // Sends one key event per character, so completion reacts step by step as it does for a user;
    // setting the text directly would not exercise that.
    void Type(const char* text) { QTest::keyClicks(&Ctrl(), text); }
    bool ListShown() { return Ctrl().send(B::SCI_AUTOCACTIVE) != 0; }
    // Gives an empty list when there is no list window, so a content check fails instead of
    // dereferencing null.
    QStringList ListItems()
    {
        QStringList items;
        if (QListWidget* list = view->Completion().Layer().ListWindow())
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        return items;
    }

    CEditorSettingsOwner settings;
    // Declared before app, so the temporary folder outlasts the document opened from it.
    QTemporaryDir dir;
    // The fakes are members, so they exist before SetUp opens the window and are still there while
    // TearDown closes it.
    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* mainWnd = nullptr;
    CScintillaMDIView* view = nullptr;
};

TEST_F(CompletionViewTest, MemberListOfTheDocumentWithItsParentsAndTheTipOfTheMemberMovedTo)
{
    Type("document.");
    ASSERT_TRUE(ListShown());
    const QStringList items = ListItems();
    EXPECT_TRUE(items.contains("getElementById"));   // the document's own
    EXPECT_TRUE(items.contains("appendChild"));      // Node, its parent
    EXPECT_TRUE(items.contains("addEventListener")); // EventTarget, Node's parent
    // The list merges members of several parents, so the exact count catches a name that is
    // offered twice, which contains would miss.
    EXPECT_EQ(items.count("title"), 1);
    QListWidget* list = view->Completion().Layer().ListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->item(0)->icon().isNull());

    // End moves to the last item without closing the list. The tip follows the highlighted item,
    // so it must now describe writeln, the last name in the merged list.
    QTest::keyClick(&Ctrl(), Qt::Key_End);
    EXPECT_TRUE(ListShown());
    CCallTipWindow* tip = view->Completion().Layer().TipWindow();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->TipText().startsWith("writeln(")) << tip->TipText().constData();

    // Return accepts the highlighted item: "document." becomes "document.writeln", with no
    // parenthesis added, and the item's tip goes away with the list.
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    EXPECT_EQ(Ctrl().GetText(), "document.writeln");
    EXPECT_FALSE(tip->isVisible());
    // The parenthesis opens a call tip for the completed name. This is Scintilla's own call tip
    // state, checked apart from the tip window used beside the list.
    Type("(");
    EXPECT_TRUE(Ctrl().send(B::SCI_CALLTIPACTIVE));
    EXPECT_TRUE(view->Completion().Layer().LastTipText().startsWith("writeln("));
}

TEST_F(CompletionViewTest, AScriptIsOfferedItsOwnLanguagesWordsOnly)
{
    // With the shipped keyword lists (HTML and CSS words among them) in a .js file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Keywords.ini"), testenv::AppFolder() + "Keywords.ini"));
    // Works on a copy of the current settings and hands it back with Set, so the open view gets
    // the keywords without being reopened.
    CEditorSettings loaded = settings.Get();
    loaded.LoadKeywords(testenv::AppFolder() + "Keywords.ini");
    settings.Set(loaded);
    QApplication::processEvents();
    Type("backg");
    // Both outcomes are fine: no list at all, or a list without the CSS word.
    EXPECT_FALSE(ListShown() && ListItems().contains("background-color"));
    // Escape closes a list that may be open; otherwise Return could accept an item instead of
    // starting a new line.
    QTest::keyClick(&Ctrl(), Qt::Key_Escape);
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    // The tenth letter matters: "decodeURI" has nine, so only the longer name still fits the typed
    // start.
    Type("decodeURIC");
    ASSERT_TRUE(ListShown());
    EXPECT_TRUE(ListItems().contains("decodeURIComponent"));
}

TEST_F(CompletionViewTest, DeclaredObjectsAndKeywordsAndGlobalTips)
{
    // The declaration is what ties the name "when" to Date; the member list two lines down depends
    // on it.
    Type("var when = new Date();");
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    Type("when.getF");
    ASSERT_TRUE(ListShown());
    EXPECT_TRUE(ListItems().contains("getFullYear"));
    QTest::keyClick(&Ctrl(), Qt::Key_Escape);
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    Type("retu");
    ASSERT_TRUE(ListShown());
    EXPECT_TRUE(ListItems().contains("return"));
    QTest::keyClick(&Ctrl(), Qt::Key_Escape);
    // The leading space ends the "retu" left on the line, so the word before the parenthesis is
    // parseInt alone. It has no object in front, so its tip is found as a global function.
    Type(" parseInt(");
    EXPECT_TRUE(Ctrl().send(B::SCI_CALLTIPACTIVE));
    EXPECT_TRUE(view->Completion().Layer().LastTipText().startsWith("parseInt(string"));
}

TEST_F(CompletionViewTest, EnterKeepsATypedWordThatNoItemStartsWith)
{
    // Splits on a bare line feed, so the expected lines also require that Return inserts no
    // carriage return.
    const auto lines = [this] { return QString::fromLatin1(Ctrl().GetText()).split('\n'); };
    // The shipped keywords, which offer "alert" for "al".
    QFile::remove(testenv::AppFolder() + "Keywords.ini");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Keywords.ini"), testenv::AppFolder() + "Keywords.ini"));
    CEditorSettings withKeywords = settings.Get();
    withKeywords.LoadKeywords(testenv::AppFolder() + "Keywords.ini");
    settings.Set(withKeywords);
    // "al" lists "alert" and shows its tip; the tip stops the list being rebuilt,
    // so "alpha" matches nothing while "alert" stays highlighted.
    Type("al");
    ASSERT_TRUE(ListShown());
    ASSERT_TRUE(ListItems().contains("alert"));
    Type("pha");
    ASSERT_TRUE(ListShown());
    // The highlighted "alert" does not start with "alpha", so Return has to leave the word alone
    // and break the line, which gives the two lines "alpha" and "".
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(lines(), QStringList({"alpha", ""}));

    // A typed start of an item is completed.
    Type("ALE");
    ASSERT_TRUE(ListShown());
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    // The match ignores case, and the item's own spelling replaces the typed capitals: "ALE"
    // becomes "alert".
    EXPECT_EQ(lines().value(1), "alert");

    // So is an item the user moved to.
    QTest::keyClick(&Ctrl(), Qt::Key_Return);
    Type("al");
    ASSERT_TRUE(ListShown());
    // Read before the move, because accepting closes the list. Down goes from item 0 to item 1, so
    // items.value(1) is what Tab must insert.
    const QStringList items = ListItems();
    QTest::keyClick(&Ctrl(), Qt::Key_Down);
    ASSERT_TRUE(ListShown());
    QTest::keyClick(&Ctrl(), Qt::Key_Tab);
    EXPECT_EQ(lines().value(2), items.value(1)) << lines().join('|').toStdString();
}

} // namespace
