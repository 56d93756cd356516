// Saving what the user changed in the designer and nothing else, on pages as they
// come: HTML 4 in upper case with Windows-1252 bytes and CR LF, HTML5 in UTF-8, PHP
// and ASP pages, a page the browser repairs, a deeply nested page and a page that
// declares ISO-8859-1. Every edit goes in with the mouse, keys and commands, and
// the saved bytes must differ from the file only by the edit.
#include "designertest.h"
#include "designer/designeroptions.h"
#include "designer/scriptcall.h"
#include "designer/ui/designerdialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace designer;
using designertest::CDesignerApp;
using designertest::WaitFor;

namespace {
QVariant Js(CCEditView* view, const QString& script) { return designertest::Run(view, script); }

// The one stretch where two texts differ: at, and what went and came there.
struct Change {
    // Offset in bytes from the start of the text; it stays -1 when both texts are equal.
    int at = -1;
    QByteArray removed;
    QByteArray inserted;
};

// Strips the common start, then the common end, and reports what is left. From "a new b" to "a
// newZq b" the start gives p = 5 and the end s = 2, so nothing was removed and "Zq" was inserted
// at 5. Two separate edits come out as one stretch with the unchanged bytes between them, so a
// stray change anywhere makes the result too long and the tests fail.
Change Diff(const QByteArray& was, const QByteArray& now)
{
    Change c;
    if (was == now)
        return c;
    const int limit = std::min(was.size(), now.size());
    int p = 0;
    while (p < limit && was.at(p) == now.at(p))
        ++p;
    // The end may not reach back into the common start. From "aa" to "aaa" p is 2, which leaves no
    // room for s, and one "a" is inserted at 2. Without this bound the same bytes would count
    // twice and the lengths below could become negative.
    int s = 0;
    while (s < limit - p && was.at(was.size() - 1 - s) == now.at(now.size() - 1 - s))
        ++s;
    c.at = p;
    c.removed = was.mid(p, was.size() - s - p);
    c.inserted = now.mid(p, now.size() - s - p);
    return c;
}

std::string Show(const Change& c)
{
    return "at " + std::to_string(c.at) + " removed [" + c.removed.toStdString() + "] inserted [" +
           c.inserted.toStdString() + "]";
}

// Built in code, with every div closed again, so the source itself is well formed. With 20000
// levels, work that recurses once per element goes just as deep, both when the page is read and
// when it is saved.
QByteArray NestedPage()
{
    QByteArray page = "<html><body>\n<p>Start here</p>\n";
    for (int i = 0; i < 20000; ++i)
        page += "<div>\n";
    page += "<p>Deep text</p>\n";
    for (int i = 0; i < 20000; ++i)
        page += "</div>\n";
    return page + "</body></html>\n";
}

// Gives both the page that is opened and the bytes the saved file is compared with, so it must
// return the same content on every call.
QByteArray Page(const char* name)
{
    if (qstrcmp(name, "nested.htm") == 0)
        return NestedPage();
    return testenv::ReadFile(testenv::Fixture(QStringLiteral("designer/") + QLatin1String(name)));
}

// The web view takes mouse and keys in an inner widget, which is its focus proxy. Events sent to
// the outer view would not reach the page.
QWidget* Target(CCEditView* view) { return view->GetWebView()->focusProxy(); }

// Where the character at index of the first text of the page holding text is
// drawn: its middle, or its right edge (a click there puts the caret after it).
QPoint TextPoint(CCEditView* view, const QString& text, int index, bool rightEdge)
{
    // Finds the first text node that holds the whole text, so text broken up by tags is not found
    // and gives null. The node is scrolled to the middle first and the character measured again
    // afterwards, because the earlier rectangle no longer fits. The right edge is taken one pixel
    // inside, so the click still hits the character.
    const QVariantList xy =
        Js(view, QStringLiteral("(function(t,i,edge){const w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);"
                                 "for(let n;(n=w.nextNode());){const at=n.data.indexOf(t);if(at<0)continue;"
                                 "const r=document.createRange();r.setStart(n,at+i);r.setEnd(n,at+i+1);"
                                 "const b=r.getBoundingClientRect();n.parentElement.scrollIntoView({block:'center'});"
                                 "const c=r.getBoundingClientRect();return [edge?c.right-1:c.left+c.width/2,c.top+c.height/2];}"
                                 "return null;})(%1,%2,%3)")
                      .arg(ScriptString(text))
                      .arg(index)
                      .arg(rightEdge ? QStringLiteral("true") : QStringLiteral("false")))
            .toList();
    // A function that returns a value cannot use ASSERT, so a text not found is reported here and
    // an empty point goes back.
    EXPECT_EQ(xy.size(), 2) << text.toStdString();
    return xy.size() == 2 ? QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())) : QPoint();
}

void Activate(CCEditView* view)
{
    QApplication::setActiveWindow(view->window());
    view->window()->activateWindow();
    Target(view)->setFocus(Qt::OtherFocusReason);
    // The condition never becomes true, so this simply keeps events running for a moment, in which
    // the window and the page can take the focus.
    WaitFor([] { return false; }, 100);
}

// Clicks just after the given text: the caret goes there.
void ClickAfter(CCEditView* view, const QString& text)
{
    Activate(view);
    // Aims at the right edge of the last character, which for "black" has index 4. The caret then
    // stands behind the word.
    QTest::mouseClick(Target(view), Qt::LeftButton, {}, TextPoint(view, text, int(text.size()) - 1, true));
    // The click has reached the page once the caret is in that text.
    ASSERT_TRUE(WaitFor([&] {
        return Js(view, QStringLiteral("(function(t){const s=getSelection();return document.hasFocus()&&!!s.anchorNode&&"
                                       "s.anchorNode.nodeType===3&&s.anchorNode.data.includes(t);})(%1)")
                            .arg(ScriptString(text)))
            .toBool();
    }));
}

// Selects a word with the keys: a click after it, then Ctrl+Shift+Left.
void SelectWord(CCEditView* view, const QString& word)
{
    ClickAfter(view, word);
    // Extends the selection from the caret back to the start of the word, so the text must be a
    // single word. The wait compares the whole selection and fails when more or less was taken.
    QTest::keyClick(Target(view), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return Js(view, QStringLiteral("getSelection().toString()")).toString() == word; }))
        << Js(view, QStringLiteral("getSelection().toString()")).toString().toStdString();
}

// Asks the designer's script inside the page, so the answer is true only after the page itself has
// seen the edit. Tests wait for it before saving, because keys sent to the widget are handled
// later and a save made too early could miss them.
bool IsDirty(CCEditView* view) { return Js(view, QStringLiteral("window.__quarnDesigner.isDirty()")).toBool(); }
}

class DesignSaveTest : public ::testing::Test {
protected:
    CFakePrompt prompt;
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
    void TearDown() override
    {
        // Set before the application goes, so that a question about unsaved changes, as after a
        // test that stopped halfway, is answered with No.
        prompt.defaultAnswer = IDNO;
        d.reset();
    }

    // Puts the fixture under its own name into the application's folder, where Saved() reads it
    // back. The result can be null, so each test checks it before use.
    CCEditView* Open(const char* name)
    {
        CCEditView* view = d->OpenPage(QString::fromLatin1(name), Page(name));
        EXPECT_TRUE(view && view->GetSite() && view->GetSite()->IsActive()) << name;
        return view;
    }
    QByteArray Saved(const char* name) { return testenv::ReadFile(d->dir.filePath(QString::fromLatin1(name))); }
    bool Save() { return d->Execute(ID_FILE_SAVE); }
};

TEST_F(DesignSaveTest, TypingAfterAWordChangesOnlyThatText)
{
    struct Case {
        const char* page;
        const char* word; // clicked just after, then typed after
    };
    // Each word must be found first at the same place in the bytes and in the shown text: the
    // click goes to the first text node that holds it, while the expected offset comes from the
    // first match in the file.
    const Case cases[] = {{"legacy.htm", "black"}, {"modern.html", "morning"}, {"page.php", "for"},  {"page.asp", "new"},
                          {"repaired.htm", "words"}, {"latin1.htm", "ASCII"}, {"nested.htm", "Start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QByteArray page = Page(c.page);
        CCEditView* view = Open(c.page);
        ASSERT_NE(view, nullptr);
        ClickAfter(view, QString::fromLatin1(c.word));
        QTest::keyClicks(Target(view), QStringLiteral("Zq"));
        ASSERT_TRUE(WaitFor([&] { return IsDirty(view); }));
        ASSERT_TRUE(Save());
        const Change change = Diff(page, Saved(c.page));
        // Offsets are counted in bytes of the file as stored, so the sum holds for any of the
        // encodings. The insertion must begin exactly behind the word.
        EXPECT_EQ(change.at, page.indexOf(c.word) + int(qstrlen(c.word))) << Show(change);
        EXPECT_EQ(change.removed, QByteArray()) << Show(change);
        EXPECT_EQ(change.inserted, QByteArray("Zq")) << Show(change);
        EXPECT_FALSE(view->GetDocument()->IsModified());
        // Every document is closed, so the next case's page is the only one open when its commands
        // run.
        d->app->CloseAllDocuments();
    }
}

TEST_F(DesignSaveTest, BoldWrapsOnlyTheSelectedWord)
{
    struct Case {
        const char* page;
        const char* word;
    };
    const Case cases[] = {{"modern.html", "fair"},  {"page.php", "welcome"}, {"page.asp", "messages"},
                          {"repaired.htm", "Last"}, {"latin1.htm", "Plain"}, {"legacy.htm", "fresh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QByteArray page = Page(c.page);
        CCEditView* view = Open(c.page);
        ASSERT_NE(view, nullptr);
        // The word is selected and made bold with keys alone, so the edit takes the same way as a
        // user's and no script touches the selection.
        SelectWord(view, QString::fromLatin1(c.word));
        QTest::keyClick(Target(view), Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return IsDirty(view); }));
        ASSERT_TRUE(Save());
        const Change change = Diff(page, Saved(c.page));
        // The added tags begin and end with characters other than the word's letters, so neither
        // end of the difference shrinks. For "fair" the removed part is the whole word and the
        // inserted part is the word with its tags.
        EXPECT_EQ(change.at, page.indexOf(c.word)) << Show(change);
        EXPECT_EQ(change.removed, QByteArray(c.word)) << Show(change);
        EXPECT_EQ(change.inserted, "<b>" + QByteArray(c.word) + "</b>") << Show(change);
        d->app->CloseAllDocuments();
    }
}

TEST_F(DesignSaveTest, ABackgroundColourChangesOnlyTheBodysColourValue)
{
    for (const char* name : {"legacy.htm", "modern.html", "page.asp", "latin1.htm"}) {
        SCOPED_TRACE(name);
        const QByteArray page = Page(name);
        CCEditView* view = Open(name);
        ASSERT_NE(view, nullptr);
        d->Execute(ID_BACK_COLOR_FIRST + 4);
        // The chosen colour is read back from the designer, so the test does not depend on which
        // colour the command stands for. The check for an empty answer matters, because every text
        // contains an empty one.
        const QByteArray color = Js(view, QStringLiteral("window.__quarnDesigner.background()")).toString().toLatin1();
        ASSERT_FALSE(color.isEmpty());
        ASSERT_TRUE(Save());
        const QByteArray saved = Saved(name);
        const Change change = Diff(page, saved);
        // The search runs on a lower-case copy so that it finds the tag in either case. Lowering
        // keeps the length, so the offset also fits the original bytes.
        const int body = page.toLower().indexOf("<body");
        const int bodyEnd = page.indexOf('>', body);
        EXPECT_GT(change.at, body) << Show(change);
        EXPECT_LE(change.at + change.removed.size(), bodyEnd) << Show(change);
        // Without an angle bracket the inserted bytes can only be part of an attribute; a body tag
        // written anew would fail here.
        EXPECT_FALSE(change.inserted.contains('<') || change.inserted.contains('>')) << Show(change);
        EXPECT_TRUE(saved.contains(color)) << saved.constData();
        d->app->CloseAllDocuments();
    }
    // An attribute the page has keeps its name's case and quoting; one it lacks is added.
    EXPECT_TRUE(Saved("legacy.htm").contains("<BODY BGCOLOR=#"));
    EXPECT_TRUE(Saved("legacy.htm").contains(" TEXT=\"#000000\" LINK=#0000FF>\r\n"));
    EXPECT_TRUE(Saved("modern.html").contains("<body bgcolor=\"#"));
}

TEST_F(DesignSaveTest, PagePropertiesLeftAsTheyWereChangeNothing)
{
    // Accepts the dialog without touching a control. Whatever it filled in on opening is handed
    // back, so a value it reads in one form and writes in another would show up as a change.
    prompt.dialogHandlers[QString::number(CPagePropsDlg::IDD)] = [](QDialog& dialog) {
        dialog.accept();
        return int(IDOK);
    };
    for (const char* name : {"legacy.htm", "modern.html", "page.php", "page.asp", "latin1.htm"}) {
        SCOPED_TRACE(name);
        CCEditView* view = Open(name);
        ASSERT_NE(view, nullptr);
        d->Execute(ID_PAGE_PROPERTIES);
        // Proves that the dialog was really shown; without this the checks below would also pass
        // when the command did nothing.
        EXPECT_EQ(prompt.dialogsShown.last(), QString::number(CPagePropsDlg::IDD));
        // No save is asked for, so this shows that the command itself did not write the file. The
        // two checks after it show that no change is waiting for a later save either.
        EXPECT_EQ(Saved(name).toStdString(), Page(name).toStdString());
        EXPECT_FALSE(IsDirty(view));
        EXPECT_FALSE(view->GetDocument()->IsModified());
        d->app->CloseAllDocuments();
    }
}

TEST_F(DesignSaveTest, ABulletListMadeOfAParagraphIsValidAndStaysInItsPlace)
{
    struct Case {
        const char* page;
        const char* word;
        const char* from; // the paragraph as written
        const char* next; // what follows it
        // The curly quotes are given as UTF-8 bytes. The literal is split before "coffee" because
        // a hex escape takes in every hex digit that follows, and the c would be read as part of
        // it.
        const char* list; // the list as saved: the paragraph's content as written
    };
    // A paragraph of a page in quirks mode holds the table after it: the list holds it then.
    const Case cases[] = {
        {"legacy.htm", "today", "<P>Visit", "</BODY>", "<ul><li>Visit <A HREF=\"menu.htm\">the menu</A> today.\r\n</li></ul>"},
        {"modern.html", "morning", "<p>Fresh", "\n    <p>Prices",
         "<ul><li>Fresh \xe2\x80\x9c" "coffee\xe2\x80\x9d &amp; tea &mdash; every morning.</li></ul>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QByteArray page = Page(c.page);
        CCEditView* view = Open(c.page);
        ASSERT_NE(view, nullptr);
        ClickAfter(view, QString::fromLatin1(c.word));
        ASSERT_TRUE(d->Execute(ID_BULLET_LIST));
        ASSERT_TRUE(WaitFor([&] { return IsDirty(view); }));
        ASSERT_TRUE(Save());
        const QByteArray saved = Saved(c.page);
        const Change change = Diff(page, saved);
        // The paragraph's start tag shares its '<' with the list's.
        EXPECT_GE(change.at, page.indexOf(c.from)) << Show(change);
        // With the check before it, this keeps the change between the start of the paragraph and
        // whatever follows it, so neighbouring paragraphs stay untouched.
        EXPECT_LE(change.at + change.removed.size(), page.indexOf(c.next)) << Show(change);
        EXPECT_TRUE(change.inserted.startsWith("ul><li>")) << Show(change);
        // A paragraph cannot hold a list in HTML: the parser would close the paragraph at the list
        // and leave an empty one in front.
        EXPECT_FALSE(saved.toLower().contains("<p><ul>")) << saved.constData();
        EXPECT_TRUE(saved.contains(c.list)) << saved.constData();
        d->app->CloseAllDocuments();
    }
}

TEST_F(DesignSaveTest, AbsolutePositionInsideATableCellKeepsTheElementWhereItWas)
{
    for (const char* name : {"legacy.htm", "modern.html", "page.php"}) {
        SCOPED_TRACE(name);
        const QByteArray page = Page(name);
        CCEditView* view = Open(name);
        ASSERT_NE(view, nullptr);
        ClickAfter(view, QStringLiteral("Boxed"));
        // Gives the position of the element around the text that is exactly "Boxed". The scroll
        // offsets are added so that both measurements are relative to the page and stay comparable
        // if the view scrolls in between. When the text is missing the script returns nothing,
        // which the size checks catch.
        const QString rect = QStringLiteral(
            "(function(){const w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);for(let n;(n=w.nextNode());)"
            "if(n.data==='Boxed'){const b=n.parentElement.getBoundingClientRect();return [b.left+scrollX,b.top+scrollY];}})()");
        const QVariantList before = Js(view, rect).toList();
        ASSERT_TRUE(d->Execute(ID_POS_ABSOLUTE));
        const QVariantList after = Js(view, rect).toList();
        ASSERT_EQ(before.size(), 2);
        ASSERT_EQ(after.size(), 2);
        // The element becomes absolute at the place where it was drawn. One pixel is allowed for
        // rounding.
        EXPECT_NEAR(after[0].toDouble(), before[0].toDouble(), 1.0);
        EXPECT_NEAR(after[1].toDouble(), before[1].toDouble(), 1.0);
        ASSERT_TRUE(Save());
        const Change change = Diff(page, Saved(name));
        // Four bytes past the start of the tag is the point right behind its name. The closing
        // bracket is the same before and after, so the difference is the style attribute alone and
        // nothing counts as removed.
        EXPECT_EQ(change.at, page.toLower().indexOf("<div>boxed") + 4) << Show(change);
        EXPECT_TRUE(change.removed.isEmpty()) << Show(change);
        EXPECT_TRUE(change.inserted.startsWith(" style=\"position: absolute; left: ")) << Show(change);
        d->app->CloseAllDocuments();
    }
}

// The browser moved the text standing loose in a table in front of it: an edit
// there cannot be put back where it was written, and the user decides first.
TEST_F(DesignSaveTest, AnEditWhereTheBrowserMovedThePageIsSavedOnlyWhenTheUserAgrees)
{
    const QByteArray page = Page("repaired.htm");
    CCEditView* view = Open("repaired.htm");
    ASSERT_NE(view, nullptr);
    ClickAfter(view, QStringLiteral("Loose"));
    QTest::keyClicks(Target(view), QStringLiteral("Zq"));
    ASSERT_TRUE(WaitFor([&] { return IsDirty(view); }));
    QString question;
    auto answer = [&](const QString& button) {
        // The button's label is captured by value because the handler runs after answer() has
        // returned, while the question is written to the test's own variable. Buttons are found by
        // their text, so the labels must match exactly.
        prompt.dialogHandlers[QStringLiteral("designerRewriteQuestion")] = [&question, button](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            question = box.text();
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button)
                    b->click();
            return 0;
        };
    };
    answer(QStringLiteral("Cancel"));
    // Called directly and not through the menu command because the result matters: false when the
    // user cancels. The file must then be unchanged and the edit still pending.
    EXPECT_FALSE(view->GetDocument()->DoFileSave());
    EXPECT_TRUE(question.contains(QLatin1String("Saving writes lines "))) << question.toStdString();
    EXPECT_EQ(Saved("repaired.htm"), page);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // No message about a failed save: the user chose.
    EXPECT_TRUE(prompt.messages.isEmpty());

    answer(QStringLiteral("Save anyway"));
    // Emptied so that the check below proves the question was asked again: the earlier Cancel is
    // not remembered.
    question.clear();
    EXPECT_TRUE(view->GetDocument()->DoFileSave());
    EXPECT_FALSE(question.isEmpty());
    const QByteArray saved = Saved("repaired.htm");
    EXPECT_TRUE(saved.contains("LooseZq")) << saved.constData();
    // The moved text is written once, where the designer has it.
    EXPECT_EQ(saved.count("Loose"), 1) << saved.constData();
    // Agreeing does not mean that the page is written anew: its start and the heading on its own
    // line are still as in the source.
    EXPECT_TRUE(saved.startsWith("<html>")) << saved.constData();
    EXPECT_TRUE(saved.contains("\n<h1>Report</h1>\n")) << saved.constData();
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(DesignSaveTest, ServerBlocksAreGlyphsThatTypingKeepsAndDeletingTakesWhole)
{
    struct Case {
        const char* page;
        const char* block;  // a block in a paragraph
        const char* after;  // the text just after it
        int glyphs;         // blocks in the body's markup
    };
    const Case cases[] = {{"page.asp", "<%= Session(\"name\") %>", ", you have", 4},
                          {"page.php", "<?php echo $name; ?>", ", welcome", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QByteArray page = Page(c.page);
        CCEditView* view = Open(c.page);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Js(view, QStringLiteral("document.querySelectorAll('quarn-server').length")).toInt(), c.glyphs);
        // Seen: drawn with a width, labelled with its code.
        EXPECT_GT(Js(view, QStringLiteral("document.querySelector('quarn-server').getBoundingClientRect().width")).toDouble(), 4);
        // The computed content is a CSS string, in double quotes and with each inner quote
        // escaped, as for the quotes around "name" in the ASP block. The query takes the first
        // block of the page, so the block named in the table above must be the first one in the
        // body.
        EXPECT_EQ(Js(view, QStringLiteral("getComputedStyle(document.querySelector('quarn-server'),'::before').content"))
                      .toString(),
                  QLatin1Char('"') + QString::fromLatin1(c.block).replace(QLatin1Char('"'), QLatin1String("\\\"")) +
                      QLatin1Char('"'));

        // Typed just after it: the block stays whole before the typing.
        const QString after = QString::fromLatin1(c.after);
        Activate(view);
        // The middle of the first character less two pixels falls in its left half, so the caret
        // lands in front of it, between the block and the text.
        QTest::mouseClick(Target(view), Qt::LeftButton, {}, TextPoint(view, after, 0, false) - QPoint(2, 0));
        QTest::keyClicks(Target(view), QStringLiteral("Zq"));
        ASSERT_TRUE(WaitFor([&] { return IsDirty(view); }));
        ASSERT_TRUE(Save());
        Change change = Diff(page, Saved(c.page));
        EXPECT_EQ(change.at, page.indexOf(c.block) + int(qstrlen(c.block))) << Show(change);
        EXPECT_EQ(change.inserted, QByteArray("Zq")) << Show(change);
        EXPECT_TRUE(change.removed.isEmpty()) << Show(change);

        // Saving read the page again. Backspace just after the block takes the whole
        // block and nothing else; Undo brings it back; Shift+Left selects it as one
        // and Delete takes it.
        const QByteArray typed = Saved(c.page);
        Activate(view);
        // The typed "Zq" now follows the block directly, so a click in the left half of the Z
        // again puts the caret just behind the block.
        QTest::mouseClick(Target(view), Qt::LeftButton, {}, TextPoint(view, QStringLiteral("Zq"), 0, false) - QPoint(2, 0));
        const QString glyphs = QStringLiteral("document.querySelectorAll('quarn-server').length");
        ASSERT_TRUE(WaitFor([&] { return Js(view, QStringLiteral("document.hasFocus()")).toBool(); }));
        QTest::keyClick(Target(view), Qt::Key_Backspace);
        ASSERT_TRUE(WaitFor([&] { return Js(view, glyphs).toInt() == c.glyphs - 1; }));
        ASSERT_TRUE(d->Execute(ID_EDIT_UNDO));
        ASSERT_TRUE(WaitFor([&] { return Js(view, glyphs).toInt() == c.glyphs; }));
        QTest::keyClick(Target(view), Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(WaitFor([&] {
            // Looks inside a copy of the selected content, because the ends of the range may lie
            // in a text or in an element; what counts is that the glyph is within.
            return Js(view, QStringLiteral("getSelection().getRangeAt(0).cloneContents().querySelector('quarn-server') !== null")).toBool();
        }, 5000)) << Js(view, QStringLiteral("(s => s.anchorNode.nodeName + s.anchorOffset + ' ' + s.focusNode.nodeName + s.focusOffset)(getSelection())")).toString().toStdString();
        QTest::keyClick(Target(view), Qt::Key_Delete);
        ASSERT_TRUE(WaitFor([&] { return Js(view, glyphs).toInt() == c.glyphs - 1; }));
        ASSERT_TRUE(Save());
        // Compared with the file as it was after the typing, so the difference is the deletion
        // alone. It comes out exact because the Z that follows the block differs from the block's
        // first character.
        change = Diff(typed, Saved(c.page));
        EXPECT_EQ(change.removed, QByteArray(c.block)) << Show(change);
        EXPECT_TRUE(change.inserted.isEmpty()) << Show(change);

        // A click on a glyph selects it whole (drawn selected); Backspace takes it.
        const QByteArray deleted = Saved(c.page);
        // The glyph's title holds the code it stands for. It is read now because the element is
        // gone after the Backspace, and the bytes missing from the file must be exactly this code.
        const QString label = Js(view, QStringLiteral("document.querySelector('quarn-server').title")).toString();
        const QVariantList xy = Js(view, QStringLiteral("(b => [b.left + b.width / 2, b.top + b.height / 2])"
                                                        "(document.querySelector('quarn-server').getBoundingClientRect())"))
                                    .toList();
        ASSERT_EQ(xy.size(), 2);
        Activate(view);
        QTest::mouseClick(Target(view), Qt::LeftButton, {}, QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())));
        // A glyph selected as a whole is a range in its parent that covers one child: both ends
        // have the same container, the offsets differ by 1 and the child at the start offset is
        // the glyph.
        ASSERT_TRUE(WaitFor([&] {
            return Js(view, QStringLiteral("(s => s.rangeCount > 0 && (r => r.endContainer === r.startContainer && "
                                           "r.endOffset - r.startOffset === 1 && r.startContainer.childNodes[r.startOffset]"
                                           ".localName === 'quarn-server')(s.getRangeAt(0)))(getSelection())"))
                .toBool();
        }));
        EXPECT_EQ(Js(view, QStringLiteral("getComputedStyle(document.querySelector('quarn-server'),'::before').backgroundColor"))
                      .toString()
                      .isEmpty(),
                  false);
        QTest::keyClick(Target(view), Qt::Key_Backspace);
        // One glyph went with the Delete above and one goes with this key, so the count is two
        // below the start.
        ASSERT_TRUE(WaitFor([&] { return Js(view, glyphs).toInt() == c.glyphs - 2; }));
        ASSERT_TRUE(Save());
        change = Diff(deleted, Saved(c.page));
        EXPECT_EQ(change.removed, label.toUtf8()) << Show(change);
        EXPECT_TRUE(change.inserted.isEmpty()) << Show(change);
        d->app->CloseAllDocuments();
    }
}

// Without "Preserve Source Code Formatting On Save" the page is written as the
// designer has it: the whole page in its own form, still with the server code.
TEST_F(DesignSaveTest, WithoutPreservedFormattingThePageIsWrittenInTheDesignersForm)
{
    CDesignerOptions& options = TheDesignerOptions();
    const int kept = options.m_bPreserveFormatting;
    options.m_bPreserveFormatting = 0;
    // Puts the shared option back when the test ends, also when an ASSERT returns early. The
    // fixture does not reset the options, so later tests would otherwise save without preserved
    // formatting and their byte comparisons would fail.
    struct Restore {
        CDesignerOptions& options;
        int value;
        ~Restore() { options.m_bPreserveFormatting = value; }
    } restore{options, kept};
    const QByteArray page = Page("page.asp");
    CCEditView* view = Open("page.asp");
    ASSERT_NE(view, nullptr);
    ClickAfter(view, QStringLiteral("new"));
    QTest::keyClicks(Target(view), QStringLiteral("Zq"));
    ASSERT_TRUE(WaitFor([&] { return IsDirty(view); }));
    ASSERT_TRUE(Save());
    const QByteArray saved = Saved("page.asp");
    EXPECT_TRUE(saved.contains("<p>Hello <%= Session(\"name\") %>, you have <%= count %> newZq messages.</p>")) << saved.constData();
    // The browser's tree has a tbody between the table and its row; the designer's own form leaves
    // it out.
    EXPECT_TRUE(saved.contains("<table><tr><td><div>Boxed</div></td></tr></table>")) << saved.constData();
    // Lines end with LF alone in this form, whatever the source used.
    EXPECT_FALSE(saved.contains('\r')) << saved.constData();
}
