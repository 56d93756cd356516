// The code window as a user meets it: files open and save back byte for byte,
// the text is coloured, folds, bookmarks, typing and undo, a failed save, reload.
#include "codewindowfixture.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/sessionstate.h"

#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "editor/scintillasettings.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/historylist.h"
#include "platform/afxres.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"
#include "support/codewindowapp.h"
#include "support/fakeframeroles.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QImage>
#include <QTest>

namespace {
using B = QsciScintillaBase;

// Runs a code window against fake prompt, watcher and tool windows, with files in a temporary
// folder. The tests read the fakes' records to see which messages, beeps and watch changes an
// action caused.
class CodeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with a folder
        // that does not exist.
        ASSERT_TRUE(dir.isValid());
        win = std::make_unique<CCodeWindowApp>();
        app = win->app.get();
        mainWnd = win->mainWnd;
    }
    void TearDown() override
    {
        // The window is closed before the keyword file is removed. That file lies in the
        // application folder, which outlives the test, and left there it could change the
        // colouring in later tests or block the copy made by the shipped keyword test.
        win.reset();
        QFile::remove(testenv::AppFolder() + QLatin1String(kKeywordsFile));
    }

    // Creates or replaces a file in the temporary folder and returns its full path, ready for
    // Open.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    CScintillaMDIDoc* Open(const QString& path) { return win->Open(path); }
    static CScintillaMDIView* ViewOf(CScintillaMDIDoc* doc) { return CCodeWindowApp::ViewOf(doc); }
    // Returns the style at the first occurrence of the text, moved on by offset bytes. The needle
    // must therefore be chosen so that its first occurrence is the intended one. A text that is
    // not found is reported as a failure.
    static int StyleAtText(CScintillaCtrl& c, const QByteArray& needle, int offset = 0)
    {
        const int at = c.GetText().indexOf(needle);
        EXPECT_GE(at, 0) << needle.constData();
        return c.GetStyleAt(at + offset);
    }
    bool Execute(int id) { return win->Execute(id); }

    QTemporaryDir dir;
    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    CFakeFileWatcher watcher;
    CFakeDocumentFolderList folders;
    // Owns the application and the main window. The two raw pointers below are borrowed from it
    // and must not be used after TearDown has reset it.
    std::unique_ptr<CCodeWindowApp> win;
    CWinApp* app = nullptr;
    CMDIFrameWnd* mainWnd = nullptr;
};

// Opens each sample, saves it in place and under another name, and compares bytes at every stage,
// so any conversion of line ends, encoding or zero bytes on the way in or out shows up.
TEST_F(CodeViewTest, OpeningThenSavingGivesTheIdenticalBytes)
{
    const struct {
        const char* name;
        // A byte array with its own length, since zero bytes would end a plain C string. The "zero
        // bytes" case passes the length 8: seven bytes written out plus the literal's terminating
        // zero, so the sample also ends in a zero byte.
        QByteArray bytes;
    } cases[] = {
        {"line ends mixed", QByteArray("one\r\ntwo\nthree\rfour\r\n\r\rfive")},
        {"no final line break", QByteArray("var x = 1;")},
        {"zero bytes", QByteArray("a\0b\0\0c\n", 8)},
        {"not UTF-8", QByteArray("caf\xe9 \xff\xfe \xc3( \xed\xa0\x80\r\n")},
        {"byte order mark", QByteArray("\xef\xbb\xbfvar s = '\xc3\xa9';\n")},
        {"one store piece", QByteArray(4095, 'x')},
        {"two store pieces", QByteArray(4096, 'y')},
        {"many pieces", QByteArray(20000, '\0') + "tail"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter goes up here, so the copy made below carries the next number: file0.js is
        // saved again as copy1.txt.
        const QString path = Write(QStringLiteral("file%1.js").arg(n++), c.bytes);
        CScintillaMDIDoc* doc = Open(path);
        ASSERT_TRUE(doc);
        CScintillaMDIView* view = ViewOf(doc);
        ASSERT_TRUE(view);
        // Holds for the sample with a byte order mark too: its three bytes are part of the
        // control's text and not stripped on loading.
        EXPECT_EQ(view->GetCtrl().GetText(), c.bytes);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->GetTitle().endsWith(" *"));

        // Saves although nothing was modified, so the file is really written from the control's
        // text and not just left alone.
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(testenv::ReadFile(path), c.bytes);
        const QString copy = dir.filePath(QStringLiteral("copy%1.txt").arg(n));
        ASSERT_TRUE(doc->DoSave(copy));
        EXPECT_EQ(testenv::ReadFile(copy), c.bytes);
        doc->OnCloseDocument();
    }
    // Neither opening, saving nor closing may ask or report anything for any of the samples,
    // however odd their bytes.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(CodeViewTest, EmptyFileOpensCleanAndSavesEmpty)
{
    const QString path = Write(QStringLiteral("empty.js"), QByteArray());
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(doc->DoFileSave());
    // Checked separately because the size of a missing file is reported as 0 as well.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(CodeViewTest, WatcherAndRecentFilesFollowOpenSaveAndClose)
{
    const QString path = Write(QStringLiteral("w.js"), "x\n");
    // The recent-files list is shared by the whole process, so the test measures its growth and
    // not its absolute size.
    const int before = theMruHistory.size();
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    // The records are compared with the path as the document holds it, which may be written
    // differently from the one passed to Open.
    const QString full = doc->GetPathName();
    EXPECT_EQ(watcher.watched, QStringList{"+" + full});
    watcher.watched.clear();
    ASSERT_TRUE(doc->DoFileSave());
    ASSERT_TRUE(doc->DoFileSave());
    // "+" marks a watch begun and "-" one ended. Each save ends the watch and begins it again, so
    // two saves leave four records in this order and exactly one watch active.
    EXPECT_EQ(watcher.watched, (QStringList{"-" + full, "+" + full, "-" + full, "+" + full}));
    // One open and two saves of the same file add a single entry.
    EXPECT_EQ(theMruHistory.size(), before + 1);
    EXPECT_EQ(theMruHistory.last(), full);
    watcher.watched.clear();
    doc->OnCloseDocument();
    EXPECT_EQ(watcher.watched, QStringList{"-" + full});
}

// Checks one sample of each kind of token against the style the lexer gave it, then the colours
// those styles have by default.
TEST_F(CodeViewTest, JavaScriptIsColouredByKind)
{
    CScintillaMDIDoc* doc = Open(testenv::Fixture(QStringLiteral("codeview/sample.js")));
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    EXPECT_EQ(c.send(B::SCI_GETLEXER), B::SCLEX_CPP);
    EXPECT_EQ(StyleAtText(c, "// Sum"), sci::SCE_C_COMMENTLINE);
    EXPECT_EQ(StyleAtText(c, "var total"), sci::SCE_C_WORD);
    EXPECT_EQ(StyleAtText(c, "function"), sci::SCE_C_WORD);
    EXPECT_EQ(StyleAtText(c, "total"), sci::SCE_C_IDENTIFIER);
    EXPECT_EQ(StyleAtText(c, "42"), sci::SCE_C_NUMBER);
    // Offset 2 steps over the quote and the first letter, so the style is read well inside the
    // string.
    EXPECT_EQ(StyleAtText(c, "\"text\"", 2), sci::SCE_C_STRING);
    EXPECT_EQ(StyleAtText(c, "{"), sci::SCE_C_OPERATOR);
    // The default look: keywords blue, comments green, strings magenta.
    EXPECT_EQ(c.send(B::SCI_STYLEGETFORE, sci::SCE_C_WORD), 0xFF0000);
    // Scintilla packs colours as 0xBBGGRR, with red in the lowest byte. That is why the keywords'
    // 0xFF0000 above is blue and not red.
    EXPECT_EQ(c.send(B::SCI_STYLEGETFORE, sci::SCE_C_COMMENTLINE), 0x008000);
    EXPECT_EQ(c.send(B::SCI_STYLEGETFORE, sci::SCE_C_STRING), 0xFF00FF);
}

// The page is checked against the same C-style token kinds as a script: the tag's bracket counts
// as an operator, and an attribute name as a keyword.
TEST_F(CodeViewTest, HtmlWithInlineScriptIsColoured)
{
    CScintillaMDIDoc* doc = Open(testenv::Fixture(QStringLiteral("codeview/inline.html")));
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    EXPECT_EQ(StyleAtText(c, "<html"), sci::SCE_C_OPERATOR);
    EXPECT_EQ(StyleAtText(c, "class"), sci::SCE_C_WORD);
    EXPECT_EQ(StyleAtText(c, "\"x\"", 1), sci::SCE_C_STRING);
    EXPECT_EQ(StyleAtText(c, "var n"), sci::SCE_C_WORD);
    // "typeof" is in both keyword sets; the first set wins.
    EXPECT_EQ(StyleAtText(c, "typeof"), sci::SCE_C_WORD);
    EXPECT_EQ(StyleAtText(c, "window"), sci::SCE_C_IDENTIFIER);
}

TEST_F(CodeViewTest, KeywordsIniAddsEachWordAsWrittenAndLowerCased)
{
    // Entries 0, 1 and 3: the missing 2 ends the section.
    testenv::WriteFile(testenv::AppFolder() + QLatin1String(kKeywordsFile),
                       "[Keywords]\r\n0=Math\r\n1=JSON\r\n3=Skipped\r\n[User1]\r\n0=div\r\n");
    // The file has to be in place before this call reads it, and the document is opened afterwards
    // so that its view starts with the loaded words.
    win->ChangeSettings([](CEditorSettings& s) { s.LoadKeywords(GetAppFolder() + QLatin1String(kKeywordsFile)); });
    const QString path = Write(QStringLiteral("k.js"), "Math math JSON json Skipped div x\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    CScintillaCtrl& c = view->GetCtrl();
    // "math" and "json" are not in the file. They are coloured because each word is also added in
    // lower case.
    for (const char* word : {"Math", "math", "JSON", "json", "div"})
        EXPECT_EQ(StyleAtText(c, word), sci::SCE_C_WORD) << word;
    EXPECT_EQ(StyleAtText(c, "Skipped"), sci::SCE_C_IDENTIFIER);
    // The first " x" in the text is the blank before the final letter, so this reads the style of
    // plain white space.
    EXPECT_EQ(StyleAtText(c, " x") + 0, sci::SCE_C_DEFAULT);
    // The built-in list and the first word read stay apart.
    EXPECT_TRUE(view->m_strKeywords0.contains("@set Math math JSON json div div "));
    // The second set is exactly the built-in one: words from the file went into the first set
    // alone. There "div" stands twice, once as written and once lower-cased.
    EXPECT_EQ(view->m_strKeywords1, QByteArray("delete typeof void"));
}

// Clicks with the mouse at computed pixel positions, so it covers the way from the margin click to
// the fold. Line numbers passed to the control count from 0.
TEST_F(CodeViewTest, FoldMarginClickFoldsAndUnfolds)
{
    // Both margins are switched on before the file opens, since the click position below is
    // computed from their widths.
    win->ChangeSettings([](CEditorSettings& s) { s.m_foldMargin = s.m_lineNumbers = true; });
    CScintillaMDIDoc* doc = Open(testenv::Fixture(QStringLiteral("codeview/sample.js")));
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    EXPECT_EQ(c.send(B::SCI_GETMARGINWIDTHN, MARGIN_LINE_NUMBERS), kLineNumberMarginWidth);
    EXPECT_EQ(c.send(B::SCI_GETMARGINWIDTHN, MARGIN_FOLD), kFoldMarginWidth);
    ASSERT_TRUE(c.send(B::SCI_GETFOLDLEVEL, 2) & B::SC_FOLDLEVELHEADERFLAG);

    QApplication::processEvents();
    // The margins lie side by side as line numbers, symbols, folds. Adding the first two widths
    // and half of the third gives the middle of the fold margin.
    const int x = kLineNumberMarginWidth + int(c.send(B::SCI_GETMARGINWIDTHN, MARGIN_SYMBOLS)) + kFoldMarginWidth / 2;
    const int y = int(c.send(B::SCI_POINTYFROMPOSITION, 0, c.PositionFromLine(2)))
        + int(c.send(B::SCI_TEXTHEIGHT, 2)) / 2;
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_FALSE(c.send(B::SCI_GETLINEVISIBLE, 3));
    EXPECT_FALSE(c.send(B::SCI_GETFOLDEXPANDED, 2));
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y + 1));
    EXPECT_TRUE(c.send(B::SCI_GETLINEVISIBLE, 3));

    // A click on a line that heads no fold changes nothing.
    const int y0 = int(c.send(B::SCI_POINTYFROMPOSITION, 0, c.PositionFromLine(1))) + 2;
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y0));
    EXPECT_TRUE(c.send(B::SCI_GETLINEVISIBLE, 3));
}

// Lines hidden by a fold need a header the user can click. Once the header is gone nothing could
// open them again, so they have to become visible by themselves.
TEST_F(CodeViewTest, RemovingAFoldHeaderShowsItsHiddenLines)
{
    const QString path = Write(QStringLiteral("f.js"), "function f() {\n  a();\n}\nx();\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    c.send(B::SCI_TOGGLEFOLD, 0);
    ASSERT_FALSE(c.send(B::SCI_GETLINEVISIBLE, 1));
    // Delete the opening brace: line 0 heads no fold any more.
    const long brace = c.GetText().indexOf('{');
    c.send(B::SCI_SETSEL, uintptr_t(brace), brace + 1);
    c.ReplaceSel(QByteArray());
    c.send(B::SCI_COLOURISE, 0, -1);
    EXPECT_TRUE(c.send(B::SCI_GETLINEVISIBLE, 1));
}

TEST_F(CodeViewTest, BookmarksToggleAndNavigateWithoutWrapping)
{
    const QString path = Write(QStringLiteral("b.js"), "a\nb\nc\nd\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    CScintillaCtrl& c = view->GetCtrl();
    // Lines count from 0, so this is the line with "c".
    view->GoToLine(2);
    ASSERT_TRUE(Execute(ID_EDIT_TOGGLE_BOOKMARK));
    EXPECT_EQ(c.send(B::SCI_MARKERGET, 2) & MARKER_MASK_BOOKMARK, MARKER_MASK_BOOKMARK);
    EXPECT_TRUE(view->CaretLineHasMarker(MARKER_MASK_BOOKMARK));

    view->GoToLine(0);
    Execute(ID_EDIT_NEXT_BOOKMARK);
    EXPECT_EQ(view->GetCaretLine(), 2);
    Execute(ID_EDIT_NEXT_BOOKMARK);
    EXPECT_EQ(view->GetCaretLine(), 2);
    // One beep in total: the earlier jump, which found its bookmark, was silent.
    EXPECT_EQ(prompt.beeps, 1);
    view->GoToLine(3);
    Execute(ID_EDIT_PREVIOUS_BOOKMARK);
    EXPECT_EQ(view->GetCaretLine(), 2);

    Execute(ID_EDIT_TOGGLE_BOOKMARK);
    // Compares the line's whole marker set with 0, so toggling off must leave no other marker
    // behind either.
    EXPECT_EQ(c.send(B::SCI_MARKERGET, 2), 0);
    view->GoToLine(1);
    Execute(ID_EDIT_TOGGLE_BOOKMARK);
    Execute(ID_EDIT_CLEAR_ALL_BOOKMARKS);
    EXPECT_EQ(c.send(B::SCI_MARKERNEXT, 0, MARKER_MASK_BOOKMARK), -1);
    // Bookmarks are no text change.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CodeViewTest, TypingIntoAWindows1252FileTakesItsCharactersAndRefusesOthers)
{
    // Must exist before the refused key is typed, because it records the status bar message that
    // key causes.
    CFakeStatusBar status;
    // The byte 0xE9 followed by a line break is not valid UTF-8, so the file is handled as
    // Windows-1252 text, with one byte for a character.
    const QString path = Write(QStringLiteral("old.html"), "caf\xe9\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    // Just behind the accented letter, which takes one byte here. In UTF-8 the same place would be
    // position 5.
    c.send(B::SCI_GOTOPOS, 4);
    // Keys of a keyboard layout that has these characters.
    const auto typeKey = [&c](const char* utf8) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(&c, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(&c, &release);
    };
    typeKey("\xe2\x82\xac");  // a euro sign
    typeKey("\xe2\x80\x94");  // a dash
    // The euro sign is 0x80 and the dash 0x97 in Windows-1252, so each typed character adds one
    // byte and not its three UTF-8 bytes.
    EXPECT_EQ(c.GetText(), "caf\xe9\x80\x97\n");
    typeKey("\xe2\x86\x92");  // an arrow: not in Windows-1252
    EXPECT_EQ(c.GetText(), "caf\xe9\x80\x97\n");
    ASSERT_FALSE(status.texts.isEmpty());
    // The message has to name the refused character in quotes, so the user learns which one was
    // not taken.
    EXPECT_TRUE(status.texts.last().contains(QString::fromUtf8("\"\xe2\x86\x92\""))) << status.texts.last().toStdString();
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(testenv::ReadFile(path), "caf\xe9\x80\x97\n");
}

TEST_F(CodeViewTest, TheBookmarkStandsClearOfTheLinesFirstCharacter)
{
    CScintillaMDIView* view = ViewOf(Open(Write(QStringLiteral("b.js"), "Wide\n")));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    // The caret stands at the start of the text and would otherwise be painted close to the
    // columns that are compared below.
    c.send(B::SCI_SETCARETSTYLE, B::CARETSTYLE_INVISIBLE);
    c.send(B::SCI_MARKERADD, 0, MARKER_BOOKMARK);
    view->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Converts the picture to one fixed pixel format, so the colours of two pixels can be compared
    // directly.
    const QImage shown = c.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Adds up the widths of all five margins, which gives the first column belonging to the text
    // area.
    int margins = 0;
    for (int m = 0; m < 5; ++m)
        margins += int(c.send(B::SCI_GETMARGINWIDTHN, m));
    const int textX = int(c.send(B::SCI_POINTXFROMPOSITION, 0, 0));
    const int lineHeight = int(c.send(B::SCI_TEXTHEIGHT, 0));
    // A reference for the plain background: a pixel of the unmarked second line, one column left
    // of where text begins.
    const QRgb back = shown.pixel(textX - 1, lineHeight + 2); // the second line's blank
    // At least two blank columns between the margins and the text of the marked line.
    ASSERT_GE(textX - margins, 2);
    // Scans the strip between margins and text over the full height of the marked line. One
    // differing pixel means that the bookmark is drawn into the space before the first character.
    for (int x = margins; x < textX; ++x)
        for (int y = 0; y < lineHeight; ++y)
            EXPECT_EQ(shown.pixel(x, y), back) << x << "," << y;
}

TEST_F(CodeViewTest, UpdatesAnswerForTheViewAskingEvenAtTheSameCaret)
{
    // Two windows with their carets at the same position: the bookmark items and
    // the caret indicator show the state of whichever view is asked, each time.
    CScintillaMDIView* marked = ViewOf(Open(Write(QStringLiteral("m.js"), "\tx\ny\n")));
    CScintillaMDIView* plain = ViewOf(Open(Write(QStringLiteral("p.js"), "ab\ncd\n")));
    ASSERT_TRUE(marked && plain);
    // With tabs 8 wide, the caret behind the leading tab at position 1 stands in column 9. In the
    // other view the same position is column 2, so the texts differ although the positions agree.
    marked->GetCtrl().send(B::SCI_SETTABWIDTH, 8);
    marked->GetCtrl().send(B::SCI_MARKERADD, 0, MARKER_BOOKMARK);
    for (CScintillaMDIView* view : {marked, plain})
        view->GetCtrl().send(B::SCI_GOTOPOS, 1);
    const struct {
        CScintillaMDIView* view;
        bool bookmarked;
        const char* caret;
    } asks[] = {{marked, true, "  1, 9"}, {plain, false, "  1, 2"}, {marked, true, "  1, 9"}, {plain, false, "  1, 2"}};
    int round = 0;
    // The views are asked in turn, twice. An answer remembered by caret position alone would
    // repeat the other view's state from the second question on.
    for (const auto& ask : asks) {
        SCOPED_TRACE(round++);
        CCmdUI set(ID_EDIT_SET_BOOKMARK), clear(ID_EDIT_CLEAR_BOOKMARK), caret(ID_INDICATOR_CARET_POS);
        ask.view->OnCmdMsg(ID_EDIT_SET_BOOKMARK, CCmdTarget::Kind::Update, &set);
        ask.view->OnCmdMsg(ID_EDIT_CLEAR_BOOKMARK, CCmdTarget::Kind::Update, &clear);
        ask.view->OnCmdMsg(ID_INDICATOR_CARET_POS, CCmdTarget::Kind::Update, &caret);
        // The text must be supplied at every question, because the pane last showed the other
        // view's text.
        ASSERT_TRUE(set.m_bEnableSet && clear.m_bEnableSet && caret.m_bTextSet);
        EXPECT_EQ(set.m_bEnabled, !ask.bookmarked);
        EXPECT_EQ(clear.m_bEnabled, ask.bookmarked);
        EXPECT_EQ(caret.m_strText, QString::fromLatin1(ask.caret));
    }
}

// The title and the modified state follow the undo history: changed by typing, clean again once
// everything is undone, and clean after a save.
TEST_F(CodeViewTest, TypingMarksTheTitleAndUndoingClearsIt)
{
    const QByteArray original = "var a = 1;\r\n";
    const QString path = Write(QStringLiteral("t.js"), original);
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    c.setFocus();
    QTest::keyClicks(&c, "xyz");
    EXPECT_EQ(c.GetText(), "xyz" + original);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("t.js *"));

    // One undo may take back several typed letters, so the loop runs until nothing is left instead
    // of counting keys.
    while (c.send(B::SCI_CANUNDO))
        ASSERT_TRUE(Execute(afx::ID_EDIT_UNDO));
    EXPECT_EQ(c.GetText(), original);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("t.js"));

    QTest::keyClicks(&c, "q");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(testenv::ReadFile(path), "q" + original);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("t.js"));
}

TEST_F(CodeViewTest, FailedSaveKeepsTheOldFileAndTheModifiedState)
{
    // A name that leaves no room for the temporary file beside it fails even for root.
    const QString path = Write(QString(250, QLatin1Char('n')) + QStringLiteral(".js"), "old\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    // Behind "old", so the inserted "er" makes "older".
    c.send(B::SCI_GOTOPOS, 3);
    c.ReplaceSel("er");
    ASSERT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("old\n"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetTitle().endsWith(" *"));
    // One failed save leads to one message, and the typed text stays in the control so that the
    // user can still save it.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().text.startsWith("Failed to save document."));
    EXPECT_EQ(c.GetText(), QByteArray("older\n"));
    // The old file is still watched.
    EXPECT_EQ(watcher.watched.last(), "+" + doc->GetPathName());
}

TEST_F(CodeViewTest, ReloadAsksBeforeDiscardingChanges)
{
    const QString path = Write(QStringLiteral("r.js"), "first\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    CScintillaCtrl& c = view->GetCtrl();
    // Changes the file behind the editor's back, which is the situation a reload is meant for.
    testenv::WriteFile(path, "second\n");

    // Unmodified: reloads without asking.
    ASSERT_TRUE(Execute(ID_FILE_RELOAD));
    EXPECT_EQ(c.GetText(), QByteArray("second\n"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The reload clears the undo history, so undo cannot bring back text from before it.
    EXPECT_FALSE(c.send(B::SCI_CANUNDO));

    c.ReplaceSel("mine ");
    testenv::WriteFile(path, "third\n");
    // The answer is queued first, because the prompt takes it while the reload is still running.
    prompt.answers.enqueue(IDNO);
    view->OnFileReload();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.first().text,
              QDir::toNativeSeparators(doc->GetPathName())
                  + " has been changed outside the editor. Reload it and lose your changes?");
    // After "No" the user's text stays and the document remains modified, although the file on
    // disk already says "third".
    EXPECT_EQ(c.GetText(), QByteArray("mine second\n"));
    EXPECT_TRUE(doc->IsModified());

    prompt.answers.enqueue(IDYES);
    view->OnFileReload();
    EXPECT_EQ(c.GetText(), QByteArray("third\n"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->GetTitle().endsWith(" *"));

    // A file that is gone: nothing happens.
    QFile::remove(path);
    // With the file removed, the reload keeps the text as it is instead of emptying the window.
    view->OnFileReload();
    EXPECT_EQ(c.GetText(), QByteArray("third\n"));
}

TEST_F(CodeViewTest, ProgramAcceleratorsWinOverTheControlsKeys)
{
    const QString path = Write(QStringLiteral("a.js"), "line one\nline two\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    int fired = 0;
    QAction* action = mainWnd->GetCommandAction(33631);
    // By default the control itself acts on these keys: Ctrl+L cuts the line, Ctrl+T swaps it with
    // the one above and Shift+Return breaks it. A key that reached the control would therefore
    // show in the text.
    action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_T),
                          QKeySequence(Qt::SHIFT | Qt::Key_Return)});
    // A handler on the frame keeps the command enabled whenever the idle update runs;
    // without one the update may grey it between the keys and the control gets them.
    CCommandRegistry::Instance().Bind(mainWnd, 33631, std::function<void()>([&fired] { ++fired; }));
    QApplication::setActiveWindow(mainWnd);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWnd));
    // Activation moves focus to the active MDI child asynchronously; shortcuts only
    // reach the frame's actions once the control really holds the focus.
    c.setFocus();
    QTRY_VERIFY(c.hasFocus());
    QTest::keyClick(&c, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(&c, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(&c, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(fired, 3);
    // The unchanged text proves that no key was handled twice, by the command and by the control.
    EXPECT_EQ(c.GetText(), QByteArray("line one\nline two\n"));
}

// The braces stand at positions 1, 3, 5 and 6. From 2, just behind the first, the caret goes to 7,
// just behind its partner. From 1, in front of it, it goes to 6. From 7 the expected place is 1,
// in front of the partner. At 0 no brace is beside the caret, so it stays.
TEST_F(CodeViewTest, GoToMatchingBraceLandsOnTheSameSideOfThePartner)
{
    const QString path = Write(QStringLiteral("m.js"), "f(a(b))");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    const struct {
        long from, to;
    } cases[] = {{2, 7}, {1, 6}, {7, 1}, {4, 6}, {0, 0}};
    for (const auto& t : cases) {
        c.send(B::SCI_SETSEL, uintptr_t(t.from), t.from);
        Execute(ID_EDIT_GOTO_MATCHING_BRACE);
        EXPECT_EQ(c.GetCurrentPos(), t.to) << "from " << t.from;
    }
}

TEST_F(CodeViewTest, CaretIndicatorExpandsTabsAndIndentStopsAtZero)
{
    const QString path = Write(QStringLiteral("i.js"), "\tx\n  y\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    CScintillaCtrl& c = view->GetCtrl();
    c.send(B::SCI_SETTABWIDTH, 8);
    // The pane keeps the last text it was given, whichever window gave it.
    c.send(B::SCI_GOTOPOS, 0);
    // Asks once at another position, so that the question after the move is sure to find a changed
    // text.
    CCmdUI before(ID_INDICATOR_CARET_POS);
    view->OnCmdMsg(ID_INDICATOR_CARET_POS, CCmdTarget::Kind::Update, &before);
    c.send(B::SCI_GOTOPOS, 1);
    CCmdUI ui(ID_INDICATOR_CARET_POS);
    ASSERT_TRUE(view->OnCmdMsg(ID_INDICATOR_CARET_POS, CCmdTarget::Kind::Update, &ui));
    // Centred in the pane: (9 - 4) / 2 blanks in front.
    EXPECT_EQ(ui.m_strText, QStringLiteral("  1, 9"));
    CCmdUI again(ID_INDICATOR_CARET_POS);
    view->OnCmdMsg(ID_INDICATOR_CARET_POS, CCmdTarget::Kind::Update, &again);
    // Neither the caret nor the view changed since the last question, so the pane is not given the
    // same text again.
    EXPECT_FALSE(again.m_bTextSet);

    // The line is indented by two blanks, less than one step of 4. Decreasing must stop at 0, and
    // increasing then gives a full step.
    c.send(B::SCI_SETINDENT, 4);
    view->GoToLine(1);
    Execute(ID_EDIT_DECREASE_INDENT);
    EXPECT_EQ(c.send(B::SCI_GETLINEINDENTATION, 1), 0);
    Execute(ID_EDIT_INCREASE_INDENT);
    EXPECT_EQ(c.send(B::SCI_GETLINEINDENTATION, 1), 4);
}

// Far into a long line the pane counts on from the column it counted last; it must
// still show what the control counts from the line's start, through typing, tabs,
// UTF-8 letters, changes before the caret, moves back and undo.
TEST_F(CodeViewTest, CaretIndicatorFollowsTypingFarIntoALongLine)
{
    QByteArray line(70000, 'a');
    // The tab starts at column 70000, a multiple of 8, and so fills 8 columns, while the accented
    // letter is two bytes but one column. From here on bytes and columns differ: the line has
    // 110003 bytes and 110009 columns.
    line += "\t\xc3\xa9";
    line += QByteArray(40000, 'b');
    const QString path = Write(QStringLiteral("long.js"), line + "\nnext\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    CScintillaCtrl& c = view->GetCtrl();
    c.send(B::SCI_SETTABWIDTH, 8);
    // Compares the pane with the control's own count after each step. Both numbers are shown
    // counting from 1, and the text is trimmed because the pane centres it with blanks.
    auto check = [&](const char* step) {
        CCmdUI ui(ID_INDICATOR_CARET_POS);
        ASSERT_TRUE(view->OnCmdMsg(ID_INDICATOR_CARET_POS, CCmdTarget::Kind::Update, &ui)) << step;
        const long caret = c.GetCurrentPos();
        const QString expected = QStringLiteral("%1, %2")
                                     .arg(c.LineFromPosition(caret) + 1)
                                     .arg(c.send(B::SCI_GETCOLUMN, uintptr_t(caret)) + 1);
        EXPECT_EQ(ui.m_strText.trimmed(), expected) << step;
    };
    c.send(B::SCI_GOTOPOS, uintptr_t(c.send(B::SCI_GETLINEENDPOSITION, 0)));
    check("line end");
    QTest::keyClicks(&c, "x");
    check("a letter typed");
    QTest::keyClick(&c, Qt::Key_Tab);
    check("a tab typed");
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"));
    QApplication::sendEvent(&c, &letter);
    QTest::keyClicks(&c, "y");
    check("a UTF-8 letter typed");
    // Lands in the part already counted. The caret moves by two bytes, but the line by 8 columns:
    // the tabs reach column 16, the remaining letters 70011, and the old tab then ends at 70016
    // instead of 70008.
    c.send(B::SCI_INSERTTEXT, 5, "\t\t");
    check("tabs put before the caret");
    // Three bytes back are the "y" and the two-byte letter, so the caret stops between characters,
    // right behind the typed tab.
    c.send(B::SCI_GOTOPOS, uintptr_t(c.GetCurrentPos() - 3));
    check("moved back");
    QTest::keyClicks(&c, "zz");
    check("typed after moving back");
    c.send(B::SCI_UNDO);
    c.send(B::SCI_UNDO);
    check("undone");
    // Another line, where a column carried over from the long one would be far off.
    c.send(B::SCI_GOTOPOS, uintptr_t(c.PositionFromLine(1) + 2));
    check("next line");
}

TEST_F(CodeViewTest, CaseCommandsChangeTheSelection)
{
    const QString path = Write(QStringLiteral("c.js"), "Hello \xc3\xa9t\xc3\xa9 world");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    // Eleven bytes cover "Hello", the blank and the next word, whose two accented letters take two
    // bytes each.
    c.send(B::SCI_SETSEL, 0, 11);
    Execute(ID_EDIT_UPPER_CASE);
    EXPECT_EQ(c.GetText(), QByteArray("HELLO \xc3\x89T\xc3\x89 world"));
    // No new selection is made between the two commands, so upper-casing must leave the text
    // selected.
    Execute(ID_EDIT_LOWER_CASE);
    EXPECT_EQ(c.GetText(), QByteArray("hello \xc3\xa9t\xc3\xa9 world"));
    // Without a selection there is nothing to convert, so the command must be greyed.
    c.send(B::SCI_SETEMPTYSELECTION, 0);
    CCmdUI ui(ID_EDIT_UPPER_CASE);
    mainWnd->UpdateCommandUI(ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

// Calls the timer handler directly instead of waiting. Odd ticks show the marker and even ticks
// remove it, three times over. After the seventh call the marker stays off, the timer has stopped
// and the counter is back at 0, ready for the next flash.
TEST_F(CodeViewTest, FlashTimerBlinksTheCurrentLineMarkerThreeTimes)
{
    const QString path = Write(QStringLiteral("fl.js"), "a\nb\nc\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    CScintillaCtrl& c = view->GetCtrl();
    view->m_nFlashLine = 1;
    QList<bool> shown;
    for (int tick = 0; tick < 7; ++tick) {
        view->OnTimer(TIMER_VIEW_FLASH);
        shown << ((c.send(B::SCI_MARKERGET, 1) & (1 << MARKER_CURRENT_LINE)) != 0);
    }
    EXPECT_EQ(shown, (QList<bool>{true, false, true, false, true, false, false}));
    EXPECT_FALSE(view->IsTimerActive(TIMER_VIEW_FLASH));
    EXPECT_EQ(view->m_nFlashCounter, 0);
}

// The new window's layout (its view hidden and shown once): a window opened behind
// the one in front has it when it comes to the front, and the front one meanwhile
// stays in front without being brought back.
TEST_F(CodeViewTest, AWindowOpenedBehindIsLaidOutWhenItComesToTheFront)
{
    CScintillaMDIDoc* front = Open(Write(QStringLiteral("front.js"), "var front;\n"));
    CScintillaMDIDoc* behind = Open(Write(QStringLiteral("behind.js"), "var behind;\n"));
    ASSERT_TRUE(front && behind);
    CMDIChildWnd* frontFrame = ViewOf(front)->GetParentFrame();
    CMDIChildWnd* behindFrame = ViewOf(behind)->GetParentFrame();
    // Brings the first window back at once, before any waiting, so the second one is behind when
    // its delayed layout could run.
    frontFrame->ActivateFrame();
    QMdiArea* area = frontFrame->mdiArea();
    ASSERT_TRUE(area);
    // What the area brings to the front, and each time the behind window's view itself
    // is hidden (not with its window).
    QList<QMdiSubWindow*> activated;
    // Ends the connection when it is destroyed. It is declared after the list, so it goes first
    // and the handler cannot write to a list that no longer exists.
    QObject listening;
    QObject::connect(area, &QMdiArea::subWindowActivated, &listening, [&activated](QMdiSubWindow* w) { activated << w; });
    struct CHides : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            // A widget also gets a hide event when its window is hidden. isHidden() is true when
            // the widget itself was hidden, so just the layout step is counted. Returning false
            // lets the event go on to the view.
            count += e->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden();
            return false;
        }
    } hides;
    ViewOf(behind)->installEventFilter(&hides);

    // Gives a delayed layout time to happen, so the zeros below mean that it did not run for the
    // window behind.
    QTest::qWait(100);
    EXPECT_EQ(area->currentSubWindow(), frontFrame);
    EXPECT_TRUE(activated.isEmpty());
    EXPECT_EQ(hides.count, 0);

    behindFrame->ActivateFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hides.count > 0; }, 2000));
    // Waits a little longer after the first hide, so a second one would be noticed.
    QTest::qWait(50);
    EXPECT_EQ(hides.count, 1);
    EXPECT_EQ(area->currentSubWindow(), behindFrame);
    EXPECT_TRUE(ViewOf(behind)->isVisible());
    // Once: coming to the front again lays out nothing more.
    frontFrame->ActivateFrame();
    behindFrame->ActivateFrame();
    QTest::qWait(50);
    EXPECT_EQ(hides.count, 1);
    // The view lives on after the test body, while the filter is a local object.
    ViewOf(behind)->removeEventFilter(&hides);
}

TEST_F(CodeViewTest, ExtensionsSeeNotificationsAndServeCommands)
{
    // A command of the extension's own, which no other extension of the process serves.
    static constexpr int kOwnCommand = 0x7FF0;
    // Records typed characters from the notifications and counts executions of its own command.
    struct CRecorder : ICodeViewExtension {
        void OnNotify(CScintillaMDIView&, SCNotification& scn) override
        {
            if (scn.nmhdr.code == sci::SCN_CHARADDED)
                chars += char(scn.ch);
        }
        QList<int> CommandIds() const override { return {kOwnCommand}; }
        bool OnCmdMsg(CScintillaMDIView&, int id, CCmdTarget::Kind kind, CCmdUI*) override
        {
            // False leaves other commands to whoever else serves them.
            if (id != kOwnCommand)
                return false;
            // An update question for the command is answered as well but not counted, so the total
            // shows real executions alone.
            if (kind == CCmdTarget::Kind::Execute)
                ++finds;
            return true;
        }
        QByteArray chars;
        int finds = 0;
    } recorder;
    AddCodeViewExtension(&recorder);
    const QString path = Write(QStringLiteral("e.js"), "");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    c.setFocus();
    QTest::keyClicks(&c, "ab.");
    EXPECT_EQ(recorder.chars, QByteArray("ab."));
    EXPECT_TRUE(Execute(kOwnCommand));
    EXPECT_EQ(recorder.finds, 1);
    // The registration holds a pointer to a local object, so it has to end before the function
    // returns.
    RemoveCodeViewExtension(&recorder);
}
}

namespace {
TEST_F(CodeViewTest, ShippedKeywordListsColourScriptPageAndServerWords)
{
    // Takes the keyword file the program is delivered with. QFile::copy does not overwrite, so it
    // fails if a file is still there, which is why TearDown removes it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Keywords.ini"),
                            testenv::AppFolder() + QLatin1String(kKeywordsFile)));
    win->ChangeSettings([](CEditorSettings& s) { s.LoadKeywords(GetAppFolder() + QLatin1String(kKeywordsFile)); });
    const QString path =
        Write(QStringLiteral("words.js"), "Promise globalThis await div onclick color echo foreach Dim dim zzz\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaCtrl& c = ViewOf(doc)->GetCtrl();
    for (const char* word : {"Promise", "globalThis", "await", "div", "onclick", "color", "echo", "foreach", "Dim", "dim"})
        EXPECT_EQ(StyleAtText(c, word), sci::SCE_C_WORD) << word;
    // The counterpart: a word in none of the lists must stay an identifier, otherwise the checks
    // above would pass with everything coloured.
    EXPECT_EQ(StyleAtText(c, "zzz"), sci::SCE_C_IDENTIFIER);
}

TEST_F(CodeViewTest, NewWindowIsMaximisedAndStartsFromThePendingTemplate)
{
    const QByteArray text = "<html>\r\n<body></body>\r\n</html>\r\n";
    SetPendingTemplate(Write(QStringLiteral("page.tpl"), text));
    // An empty path asks for a new document, which takes its text from the pending template.
    CDocument* doc = app->GetDocTemplates().first()->OpenDocumentFile(QString());
    ASSERT_TRUE(doc);
    auto* view = qobject_cast<CScintillaMDIView*>(doc->GetFirstView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetCtrl().GetText(), text);
    // The text exists in no file of its own yet, so the document counts as modified from the
    // start.
    EXPECT_TRUE(doc->IsModified());
    // The template is used up by one new document, so the next one does not start from it again.
    EXPECT_TRUE(GetPendingTemplate().isEmpty());
    EXPECT_TRUE(view->GetParentFrame()->isMaximized());
}
}

namespace {
TEST_F(CodeViewTest, OpenQuotedItemOpensTheQuotedNameBesideTheDocument)
{
    Write(QStringLiteral("other.html"), "x");
    const QString path = Write(QStringLiteral("q.html"), "<a href=\"other.html\">x</a>\n");
    CScintillaMDIDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* view = ViewOf(doc);
    QStringList opened;
    // Records what would be opened instead of starting a desktop program. Returning true reports
    // success to the caller.
    platform::SetDesktopOpener([&opened](const QString& what) {
        opened << what;
        return true;
    });
    // Position 12 is inside the quoted file name, which runs from 9 to 18. Position 25 further
    // down lies in the closing tag, outside any quotes.
    view->GetCtrl().send(B::SCI_GOTOPOS, 12);
    EXPECT_TRUE(view->OpenQuotedItem());
    view->GetCtrl().send(B::SCI_GOTOPOS, 25);
    EXPECT_FALSE(view->OpenQuotedItem());
    // The opener is set for the whole process and refers to the local list, so it is taken out
    // before the list goes away.
    platform::SetDesktopOpener({});
    // The quoted name is resolved against the document's folder, and the single entry shows that
    // the second call opened nothing.
    EXPECT_EQ(opened, QStringList{QFileInfo(path).absolutePath() + "/other.html"});
}
}

namespace {
TEST_F(CodeViewTest, ChangedSettingsReachEveryOpenView)
{
    CScintillaMDIView* first = ViewOf(Open(Write(QStringLiteral("a.js"), "Math x\n")));
    CScintillaMDIView* second = ViewOf(Open(Write(QStringLiteral("b.js"), "Math y\n")));
    ASSERT_TRUE(first && second);
    // Shows that the word is no keyword beforehand, so its later style must come from the change.
    EXPECT_EQ(StyleAtText(first->GetCtrl(), "Math"), sci::SCE_C_IDENTIFIER);

    win->ChangeSettings([](CEditorSettings& s) {
        s.m_looks.m_tabWidth = 7;
        // The set is one string of words separated by blanks, so the added word ends with one too.
        s.m_keywords.m_set0 += "Math ";
    });
    // Both views were open before the change. They must take over the tab width and also colour
    // their existing text again with the new word list.
    for (CScintillaMDIView* view : {first, second}) {
        EXPECT_EQ(view->GetCtrl().SendScintilla(B::SCI_GETTABWIDTH), 7);
        EXPECT_EQ(StyleAtText(view->GetCtrl(), "Math"), sci::SCE_C_WORD);
    }
}
}
