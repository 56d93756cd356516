// The designer's own commands with the real web engine, driven by id: inserts
// over a selection, the page as a file and switching back to the code editor,
// formatting and the style bar, the page properties and the small dialogs.
#include "designertest.h"

#include "designer/ui/colormenu.h"
#include "designer/ui/designerdialogs.h"
#include "designer/ui/insertdlgs.h"
#include "designer/ui/designergenerators.h"
#include "designer/ui/tagmenu.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/frameroles.h"
#include "foundation/ui/bmpbtn.h"
#include "langtools/cleanup.h"
#include "langtools/cleanup_ids.h"
#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/resourceloader.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>

using namespace designer;
using designertest::CDesignerApp;
using designertest::Markup;
using designertest::WaitFor;
using designertest::WaitSnapshot;

namespace {
// The code editor's template resource.
constexpr int kCodeEditorResource = 129;
// The elements differ on purpose: "a" holds nothing but text, while "b" has the span "s" in the
// middle of its text. Several tests compare a saved file with these exact bytes, so changing a
// blank or a line end here changes what they expect.
const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head>\n<title>Start</title>\n</head>\n<body>\n"
                         "<p id=\"a\">Hello</p>\n<p id=\"b\">one <span id=\"s\">two</span> three</p>\n</body>\n</html>\n";

// Selects the contents of an element but not the element itself, so what is inserted over the
// selection lands inside its tags. The wait lets the view's snapshot catch up with the page, since
// the selection is made by a script in the page and not by the view.
void SelectText(CCEditView* view, const QString& id)
{
    designertest::Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                                           "r.selectNodeContents(e);const s=getSelection();s.removeAllRanges();s.addRange(r);"
                                           "return true;})()")
                                .arg(id));
    WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); });
}

// Puts the caret behind the first character of the element's text, between "H" and "ello" for "a".
// The element's first child has to be a text of at least one character, because for a child
// element the offset 1 would count nodes instead of characters.
void CaretIn(CCEditView* view, const QString& id)
{
    designertest::Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                                           "r.setStart(e.firstChild,1);r.collapse(true);const s=getSelection();"
                                           "s.removeAllRanges();s.addRange(r);return true;})()")
                                .arg(id));
    WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); });
}

// Takes out the line feeds so that a fragment is found even where the saved page breaks a line
// inside it.
QString Normalized(QString text) { return text.remove(QLatin1Char('\n')); }

// Dialog controls carry their numeric id as object name, which is how they are looked up here. An
// id the dialog does not have gives null.
QWidget* Control(QDialog& dialog, int id) { return dialog.findChild<QWidget*>(QString::number(id)); }
// The cast result is used without a check, so the id must belong to a line edit. The same holds
// for Edit below.
void SetEdit(QDialog& dialog, int id, const QString& text) { qobject_cast<QLineEdit*>(Control(dialog, id))->setText(text); }
QString Edit(QDialog& dialog, int id) { return qobject_cast<QLineEdit*>(Control(dialog, id))->text(); }

// Element dialogs that answer with fixed markup, as the real ones do after OK.
class CAnsweringGenerators : public IHtmlGenerators {
public:
    // Everything is offered except the image insert, which gives the tests one command that has no
    // generator and must be greyed.
    bool Provides(int commandId) const override { return commandId != ID_INSERT_IMAGE; }
    QByteArray RunTableDialog(const QByteArray& indent, QWidget*) override
    {
        // The indent handed in goes in front of the markup, so the caller decides how far the
        // table is set in.
        return indent + "<table id=\"t\" border=\"1\"><tbody><tr><td>c</td></tr></tbody></table>";
    }
    QByteArray RunSymbolDialog(QWidget*) override { return "&copy;"; }
    // The address has a bare ampersand, so a test can see that it is written into the page as
    // &amp;.
    QByteArray RunLinkDialog(QWidget*) override { return "http://example.com/a?b=1&c=2"; }
    QByteArray GetAnchorHTML(const QByteArray& name) override { return "<a name=\"" + name + "\"></a>"; }
    QByteArray GetNextLayerHTML() override
    {
        return "<div style=\"height: 100px; left: 10px; position: absolute; top: 10px; width: 200px\">&nbsp;</div>";
    }
    QByteArray GetImageHTML(QWidget*, const QString&) override { return {}; }
    QString SelectMediaFile(MediaKind kind, QWidget*, const QString&) override
    {
        // Any kind other than Flash gets the sound file. Both paths are relative, and the tests
        // look for them unchanged in the page.
        return kind == Flash ? QStringLiteral("movies/intro.swf") : QStringLiteral("sounds/a.wav");
    }
    QByteArray GetMediaHTML(const QString& path) override { return "<embed src=\"" + path.toUtf8() + "\">"; }
    // Keeps just the file name, so "/art/clip.png" is linked as "clip.png" whatever the folder of
    // the page.
    QString ResolveResourcePath(const QString&, const QString& file) override { return QFileInfo(file).fileName(); }
    // Only the form and the button have markup. For any other id the answer is empty.
    QByteArray RunFormDialog(int commandId, QWidget*) override
    {
        if (commandId == ID_INSERT_FORM)
            return "<form action=\"f.asp\"><input type=\"text\" name=\"q\"></form>";
        return commandId == ID_INSERT_BUTTON ? "<input type=\"button\" value=\"Go\">" : QByteArray();
    }
};

// The Resource Manager's selection as the designer reads it.
class CSelectedResource : public IResourceManager {
public:
    // The object registers itself for as long as it lives, and the destructor sets the role to
    // null instead of bringing back an earlier manager. Two of them must therefore not overlap in
    // a test.
    explicit CSelectedResource(const QString& file) : m_file(file) { FrameRoles().resourceManager = this; }
    ~CSelectedResource() override { FrameRoles().resourceManager = nullptr; }
    QString GetSelectedResource() const override { return m_file; }
    void SetSelectedResource(const QString& path) override { m_file = path; }
    void ShowFolder(const QString&) override {}
    bool IsShownBig() const override { return big; }
    void ToggleSize() override { big = !big; }
    // Public so that a test can set the starting size and read it again after the designer has
    // called ToggleSize.
    bool big = false;

private:
    QString m_file;
};

using designertest::CGeneratorsInstalled;
}

void SetCleanupAfterDesigner(int on)
{
    theSettings.SetInt(QStringLiteral("General"), QString::fromLatin1(langtools::kKeyCleanupAfterVisual), on);
}

// The shipped "Cleanup/Pagoran.ini" in the program folder, as the switch back reads it.
QString DesignerCleanupOptions()
{
    // Gives the path of the options file in the program folder and puts the file there first if it
    // is missing. A file that already exists is left as it is.
    const QString target = GetAppFolder() + QLatin1String(langtools::kDesignerOptionsFile);
    // QFile::copy does not create folders, so the target's folder has to exist before the copy.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFileInfo::exists(target))
        QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/") + QLatin1String(langtools::kDesignerOptionsFile), target);
    return target;
}

// Works out the expected bytes with the same cleaner and the same options file, so the tests do
// not depend on how the cleaner lays out a page. The result can be empty, and a caller has to
// handle that before comparing.
QByteArray CleanedAsTheDesignerCleansIt(const QByteArray& page)
{
    QByteArray result;
    RunCleanup(page, false, false, result, DesignerCleanupOptions());
    return result;
}

// Sets up a designer application with a code editor beside it. Dialogs are answered by the prompt,
// and requests to open something on the desktop are only recorded.
class DesignCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Switching back needs a document type that can take the page as code. The second field of
        // the string, "Untitled", is the document name by which CodeDocument finds this template
        // again.
        d->app->AddDocTemplate(CMultiDocTemplate::Create<CScintillaMDIDoc, CMDIChildWnd, CScintillaMDIView>(
            kCodeEditorResource, QStringLiteral("\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File")));
        // Records the target and reports success, so the tests can check what would have been
        // opened without starting an outside program.
        platform::SetDesktopOpener([this](const QString& target) {
            opened << target;
            return true;
        });
        // The settings are written anew for each test, because some tests change them and a
        // leftover value would alter the next one.
        SetCleanupAfterDesigner(0);
        InstallDesignerCleanup();
        theSettings.SetInt(QStringLiteral("Init"), QStringLiteral("SaveOnCompile"), 1);
    }
    void TearDown() override
    {
        // The application goes first, while the opener it may call is still in place. After that
        // the opener is replaced, because it holds a pointer to this fixture.
        d.reset();
        platform::SetDesktopOpener({});
    }

    // Finds the page among the code editor's documents and not the designer's, which can have the
    // same path open. Null means the code editor does not have it.
    CDocument* CodeDocument(const QString& path)
    {
        for (CDocTemplate* t : d->app->GetDocTemplates())
            if (t->GetDocString(CDocTemplate::docName) == QLatin1String("Untitled"))
                return t->FindDocument(path);
        return nullptr;
    }
    QByteArray CodeText(CDocument* doc)
    {
        // A null document passes through the cast as null, so a page that was never opened in the
        // code editor reads as empty text and makes the comparison fail instead of crashing.
        auto* code = qobject_cast<CScintillaMDIDoc*>(doc);
        return code && code->GetView() ? code->GetView()->GetCtrl().GetText() : QByteArray();
    }
    // Goes by way of the file, so the tests see the bytes that were written and not the markup the
    // engine holds.
    QString SaveAndRead(CCEditView* view)
    {
        d->Execute(ID_FILE_SAVE);
        return QString::fromUtf8(testenv::ReadFile(view->GetPathName()));
    }

    CFakePrompt prompt;
    QStringList opened;
    // Declared last, so it is created after the prompt and the list and destroyed before them. The
    // application can use both during its whole life.
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
};

TEST_F(DesignCommandsTest, EachInlineInsertReplacesTheSelectionInTheSavedPage)
{
    CAnsweringGenerators generators;
    CGeneratorsInstalled installed(&generators);
    // The wording of the date is left open. The test only wants a comma, this year and the end of
    // the paragraph behind it.
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        int id;
        QString fragment;
    };
    // Some fragments include the paragraph's own tags. "<p id=\"a\">&nbsp;</p>" can match only if
    // "Hello" is gone and nothing else came in, whereas "<hr>" alone would not show where the
    // insert landed.
    const Case cases[] = {
        {ID_HORIZONTAL_RULE, QStringLiteral("<hr>")},
        {ID_NEW_LINE, QStringLiteral("<br>")},
        {ID_NON_BREAKING_SPACE, QStringLiteral("<p id=\"a\">&nbsp;</p>")},
        {ID_INSERT_DATE, QStringLiteral(", ") + year + QStringLiteral("</p>")},
        {ID_INSERT_LAYER, QStringLiteral("position: absolute; top: 10px; width: 200px")},
        {ID_INSERT_TABLE, QStringLiteral("<table id=\"t\" border=\"1\">")},
        {ID_INSERT_SYMBOL, QStringLiteral("<p id=\"a\">©</p>")},
        {ID_INSERT_BUTTON, QStringLiteral("<input type=\"button\" value=\"Go\">")},
        {ID_INSERT_SOUND, QStringLiteral("<embed src=\"sounds/a.wav\">")},
        {ID_INSERT_FLASH, QStringLiteral("<param name=\"movie\" value=\"movies/intro.swf\">")},
        // From the Resource Manager's selection, linked from the page.
        {ID_INSERT_RESOURCE_IMAGE, QStringLiteral("<img src=\"clip.png\"")},
        {ID_INSERT_RESOURCE_MEDIA, QStringLiteral("<embed src=\"clip.png\">")},
        {ID_INSERT_RESOURCE_SHOCKWAVE, QStringLiteral("<embed src=\"clip.png\" pluginspage=")},
    };
    // It has to outlive the loop, because the three resource commands take their file from it.
    CSelectedResource selected(QStringLiteral("/art/clip.png"));
    for (const Case& c : cases) {
        // The command id is part of the file name, so each case works on a file of its own and
        // starts from the untouched page.
        CCEditView* view = d->OpenPage(QStringLiteral("insert%1.htm").arg(c.id), kPage);
        ASSERT_NE(view, nullptr);
        SelectText(view, QStringLiteral("a"));
        EXPECT_TRUE(d->Update(c.id).m_bEnabled) << c.id;
        d->Execute(c.id);
        const QString saved = SaveAndRead(view);
        EXPECT_TRUE(Normalized(saved).contains(c.fragment)) << c.id << "\n" << saved.toStdString();
        // A block cannot stand in the paragraph: it goes after it, and the selection stays.
        const bool block = c.id == ID_HORIZONTAL_RULE || c.id == ID_INSERT_LAYER || c.id == ID_INSERT_TABLE;
        // The two answers must agree: a block keeps ">Hello<" in the page, and anything inline
        // removes it.
        EXPECT_EQ(saved.contains(QLatin1String(">Hello<")), block) << c.id << ": the selection is replaced";
        view->GetDocument()->OnCloseDocument();
        // Carries out deletions that are still pending, since no event loop runs between two cases
        // that would do it. The closed page is gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Without its generator an insert is greyed and does nothing.
    CCEditView* view = d->OpenPage(QStringLiteral("image.htm"), kPage);
    SelectText(view, QStringLiteral("a"));
    // Only the command without a generator is greyed. The rule beside it needs none and stays
    // available with the same selection.
    EXPECT_FALSE(d->Update(ID_INSERT_IMAGE).m_bEnabled);
    EXPECT_TRUE(d->Update(ID_HORIZONTAL_RULE).m_bEnabled);
}

TEST_F(DesignCommandsTest, BlockInsertsGoAfterTheParagraphAndUndoTakesBackJustTheInsert)
{
    CAnsweringGenerators generators;
    CGeneratorsInstalled installed(&generators);
    // The page is written without line breaks, so the paragraph, the inserted block and the next
    // paragraph can be looked for as one connected text.
    const QByteArray page = "<html><body><p id=\"a\"><b id=\"b\">text</b> more</p><p>next</p></body></html>";
    const QString para = QStringLiteral("<p id=\"a\"><b id=\"b\">text</b> more</p>");
    struct Case {
        int id;
        QString block;
    };
    const Case cases[] = {
        {ID_HORIZONTAL_RULE, QStringLiteral("<hr>")},
        {ID_INSERT_TABLE, QStringLiteral("<table id=\"t\" border=\"1\"><tbody><tr><td>c</td></tr></tbody></table>")},
        {ID_INSERT_FORM, QStringLiteral("<form action=\"f.asp\"><input type=\"text\" name=\"q\"></form>")},
        {ID_INSERT_LAYER, QStringLiteral("<div style=\"height: 100px; left: 10px; position: absolute; top: 10px; width: 200px\">&nbsp;</div>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCEditView* view = d->OpenPage(QStringLiteral("block%1.htm").arg(c.id), page);
        ASSERT_NE(view, nullptr);
        // The caret stands inside the bold text, two levels down. The block still has to go behind
        // the whole paragraph and must not split the bold element or the paragraph.
        CaretIn(view, QStringLiteral("b"));
        const QString before = Markup(view);
        d->Execute(c.id);
        const QString after = Markup(view);
        EXPECT_TRUE(after.contains(para + c.block + QStringLiteral("<p>next</p>"))) << after.toStdString();
        // The undo state comes from the engine with a delay, so the snapshot is waited for before
        // the command's own state is checked.
        ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::UNDO) & CMDF_ENABLED) != 0; }));
        EXPECT_TRUE(d->Update(ID_EDIT_UNDO).m_bEnabled);
        d->Execute(ID_EDIT_UNDO);
        // A single undo has to bring back the exact markup from before. If the insert were
        // recorded in several steps, a part of it would remain here.
        EXPECT_EQ(Markup(view).toStdString(), before.toStdString());
        d->Execute(ID_EDIT_REDO);
        // Redo must give the same markup as the insert itself, with the block in the same place.
        EXPECT_EQ(Markup(view).toStdString(), after.toStdString());
        view->GetDocument()->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DesignCommandsTest, CtrlKMakesTheSelectionALink)
{
    CAnsweringGenerators generators;
    CGeneratorsInstalled installed(&generators);
    // The frame's accelerators, as the main frame installs them.
    QList<platform::AccelData> accel;
    // The key has to travel the same way as in the program, from the accelerator table to the main
    // window's action, so the table is loaded and installed here.
    ASSERT_TRUE(platform::LoadAccelResource(128, accel));
    platform::InstallAccelerators(accel, d->mainWnd);
    CCEditView* view = d->OpenPage(QStringLiteral("link.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // The web view passes its focus on to an inner widget, and that one receives mouse and keys.
    // Events sent to the view itself would not reach the page.
    QWidget* target = view->GetWebView()->focusProxy();
    ASSERT_NE(target, nullptr);
    QApplication::setActiveWindow(view->window());
    target->setFocus(Qt::OtherFocusReason);
    // The renderer takes the click later; the selection is made only after it
    // has landed, or the late click would collapse it.
    designertest::Run(view, QStringLiteral("window.__clicked = false; document.addEventListener('mouseup', function() { window.__clicked = true; });"));
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    // Two things have to be true before the selection is made: the page has the focus, and the
    // mouse button's release has arrived in it.
    ASSERT_TRUE(WaitFor([view] {
        return designertest::Run(view, QStringLiteral("document.hasFocus() && window.__clicked")).toBool();
    }));
    SelectText(view, QStringLiteral("s"));
    QAction* link = d->mainWnd->FindCommandAction(ID_INSERT_LINK);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(WaitFor([link] { return link->isEnabled(); }));
    // Pressed before the idle update caught up with the selection: the key stays the
    // window's (the engine's own Ctrl+K deletes to the end of the line under X), and
    // the command's state is brought up to date first.
    link->setEnabled(false);
    // Qt sends this event before the key press to ask whether the focused widget wants the key for
    // itself. If it is left unaccepted, the window's shortcut gets the key.
    QKeyEvent early(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
    QApplication::sendEvent(target, &early);
    EXPECT_FALSE(early.isAccepted());
    EXPECT_TRUE(link->isEnabled());
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
    // The selected "two" becomes the text of the link, and the ampersand of the address is escaped
    // in the attribute.
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<a href=\"http://example.com/a?b=1&amp;c=2\">two</a>")); }))
        << Markup(view).toStdString();
    // The span still follows "one " directly, so the link was put inside it and not around it.
    EXPECT_TRUE(Markup(view).contains(QLatin1String("one <span id=\"s\">"))) << Markup(view).toStdString();
    // With no selection the address itself becomes the link, at the caret.
    CaretIn(view, QStringLiteral("a"));
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
    // The caret stood behind the "H", so the link splits the word there. The address appears
    // twice, as target and as text, escaped both times.
    EXPECT_TRUE(WaitFor([&] {
        return Markup(view).contains(QLatin1String("H<a href=\"http://example.com/a?b=1&amp;c=2\">http://example.com/a?b=1&amp;c=2</a>ello"));
    })) << Markup(view).toStdString();
}

TEST_F(DesignCommandsTest, AScriptIsAppendedToTheElementHoldingTheCaretAndMarkupPastedAsItIs)
{
    CCEditView* view = d->OpenPage(QStringLiteral("script.htm"), kPage);
    ASSERT_NE(view, nullptr);
    QString text;
    int kind = 0;
    // The handler holds text and kind by reference, so one handler serves all three runs, each
    // with the values set just before the command.
    prompt.dialogHandlers[QString::number(insdlg::IDD_INSERT_SCRIPT)] = [&](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>(QString::number(insdlg::IDC_SCRIPT_TEXT))->setPlainText(text);
        // The radio buttons are named "kind" and their number. With kind at 0 the text is wrapped
        // as a script, and with kScriptHtml it goes in as markup.
        dialog.findChild<QRadioButton*>(QStringLiteral("kind%1").arg(kind))->setChecked(true);
        dialog.accept();
        return dialog.result();
    };
    CaretIn(view, QStringLiteral("a"));
    text = QStringLiteral("go();");
    d->Execute(ID_INSERT_SCRIPT);
    // The script block lands after "Hello", at the end of the paragraph, not at the caret.
    EXPECT_TRUE(Markup(view).contains(QLatin1String("Hello&nbsp;<script language=\"JScript\">\n<!-- \ngo();\n//  -->\n</script></p>")))
        << Markup(view).toStdString();
    text = QStringLiteral("<em>x</em>");
    kind = insdlg::kScriptHtml;
    SelectText(view, QStringLiteral("s"));
    // As markup the text replaces the selection, unlike the script before it, which was added at
    // the end of the paragraph.
    d->Execute(ID_INSERT_SCRIPT);
    EXPECT_TRUE(Markup(view).contains(QLatin1String("<em>x</em>"))) << Markup(view).toStdString();
    EXPECT_FALSE(Markup(view).contains(QLatin1String(">two<")));
    // An empty text inserts nothing.
    const QString before = Markup(view);
    text.clear();
    d->Execute(ID_INSERT_SCRIPT);
    EXPECT_EQ(Markup(view), before);
}

TEST_F(DesignCommandsTest, SwitchingBackGivesTheCodeEditorTheSavedBytesAndClosesTheDesigner)
{
    CCEditView* view = d->OpenPage(QStringLiteral("switch.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // Taken now, because the view does not survive the switch and the path is needed afterwards to
    // find the file and the code document.
    const QString path = view->GetPathName();
    // This pointer turns null when the document is deleted, which is how the test sees the
    // designer close.
    QPointer<CDocument> designerDoc = view->GetDocument();
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_BOLD);
    // The engine reports the change later than the command returns. Switching before that would
    // find an unmodified page.
    ASSERT_TRUE(WaitFor([&] { return designerDoc->IsModified(); }));
    d->Execute(ID_SWITCH_TO_CODE);
    const QByteArray saved = testenv::ReadFile(path);
    EXPECT_TRUE(saved.contains("<b>Hello</b>")) << saved.constData();
    CDocument* code = CodeDocument(path);
    ASSERT_NE(code, nullptr);
    // The code editor has to show exactly what is in the file, so that its first save does not
    // change anything.
    EXPECT_EQ(CodeText(code), saved);
    // The document may still exist when the command returns, so its end is waited for.
    EXPECT_TRUE(WaitFor([&] { return designerDoc.isNull(); }));
}

TEST_F(DesignCommandsTest, SwitchingBackWithoutChangesLeavesTheFileAloneUnlessTheCleanupIsOn)
{
    // Off (as shipped) the page keeps its bytes and its time; on, the code editor gets
    // exactly what the cleaner makes of the page with the designer's options file.
    const QByteArray cleaned = CleanedAsTheDesignerCleansIt(kPage);
    ASSERT_FALSE(cleaned.isEmpty());
    // If the cleaner left this page as it is, the two rounds would expect the same bytes and the
    // test could not tell them apart.
    ASSERT_NE(cleaned, kPage);
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        SetCleanupAfterDesigner(on);
        const QString path = d->Write(QStringLiteral("same%1.htm").arg(on), kPage);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // The file is made a day old, so a rewrite shows in its time even when the test runs
            // faster than the file system's clock ticks.
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        // Read back from the file and not taken from the value set above, because the file system
        // may round it.
        const QDateTime before = QFileInfo(path).lastModified();
        CCEditView* view = CDesignerApp::ViewOf(d->Open(path));
        ASSERT_NE(view, nullptr);
        // A filled snapshot means the page has been loaded. The switch is tried only then, so it
        // works on a real page and not on an empty view.
        ASSERT_TRUE(WaitFor([&] { return !view->Snapshot().IsEmpty(); }));
        d->Execute(ID_SWITCH_TO_CODE);
        const QByteArray expected = on ? cleaned : kPage;
        EXPECT_EQ(testenv::ReadFile(path).toStdString(), expected.toStdString());
        // The time may change exactly when the cleanup is on. This catches a rewrite with
        // identical bytes, which the comparison of the contents would miss.
        EXPECT_EQ(QFileInfo(path).lastModified() == before, !on);
        EXPECT_EQ(CodeText(CodeDocument(path)).toStdString(), expected.toStdString());
    }
}

// An ordinary HTML 4 page with what a cleanup or a re-serialisation would change:
// the doctype, server blocks, references, style and script text, inputs outside a
// form, attribute order, upper-case tags and the final line end.
const QByteArray kWrittenPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
    "<HTML>\n<head>\n<title>Shop &amp; more</title>\n"
    "<style type=\"text/css\">\np > a { color: red } /* <b> */\n</style>\n"
    "<script language=\"JavaScript\">\nif (a < b && c) document.write('<p>');\n</script>\n"
    "</head>\n<BODY bgcolor=#ffffff text=\"black\">\n"
    "<h1 id=\"t\" class=\"top\">Title</h1>\n"
    "<p id=\"p\">Price:&nbsp;<%= price %> &copy; 2024 &#8364; <?php echo $x; ?></p>\n"
    "<input type=text name=q value=\"a&quot;b\"><input type=\"submit\">\n"
    "<p>one<p>two\n<!-- note -->\n</BODY>\n</HTML>";

TEST_F(DesignCommandsTest, SwitchingBackKeepsWhatTheUserWroteAndChangesOnlyTheEdit)
{
    // With the cleanup off (as shipped) only the edit changes the page; switched on,
    // the page is what the cleaner makes of it, and nothing else.
    struct Case {
        const char* name;
        bool edit;
        QByteArray expected;
        int cleanup = 0;
    };
    // The expected page is the written one with two replacements, so every byte outside them has
    // to survive the way through the designer.
    QByteArray edited = kWrittenPage;
    edited.replace("<h1 id=\"t\" class=\"top\">Title</h1>", "<h1 id=\"t\" class=\"top\"><i>Title</i></h1>");
    // A table inserted after the paragraph leaves the paragraph as written.
    edited.replace("<?php echo $x; ?></p>\n", "<?php echo $x; ?></p><table id=\"t\" border=\"1\"><tbody><tr><td>c</td></tr></tbody></table>\n");
    // A page the cleaner finds errors in stays as the designer saved it (the options
    // file says so).
    QByteArray cleaned = CleanedAsTheDesignerCleansIt(kWrittenPage);
    // An empty result means the cleaner gave no page, so the expected text falls back to the page
    // as it was written.
    if (cleaned.isEmpty())
        cleaned = kWrittenPage;
    const Case cases[] = {{"unchanged.asp", false, kWrittenPage},
                          {"edited.asp", true, edited},
                          {"cleaned.asp", false, cleaned, 1}};
    CAnsweringGenerators generators;
    CGeneratorsInstalled installed(&generators);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCleanupAfterDesigner(c.cleanup);
        CCEditView* view = d->OpenPage(QString::fromLatin1(c.name), kWrittenPage);
        ASSERT_NE(view, nullptr);
        const QString path = view->GetPathName();
        QPointer<CDocument> designerDoc = view->GetDocument();
        if (c.edit) {
            // The heading's text is selected, not the heading, so the italic tags have to appear
            // inside the h1 and leave its attributes alone.
            SelectText(view, QStringLiteral("t"));
            d->Execute(ID_ITALIC);
            ASSERT_TRUE(WaitFor([&] { return designerDoc->IsModified(); }));
            // The paragraph holds server blocks and references. The table goes behind it, and
            // "&nbsp;", "<%= price %>" and "&#8364;" must stay as typed.
            CaretIn(view, QStringLiteral("p"));
            d->Execute(ID_INSERT_TABLE);
        }
        d->Execute(ID_SWITCH_TO_CODE);
        const QByteArray onDisk = testenv::ReadFile(path);
        EXPECT_EQ(onDisk.toStdString(), c.expected.toStdString());
        EXPECT_EQ(CodeText(CodeDocument(path)).toStdString(), c.expected.toStdString());
        // The designer's document has to be gone before the next case opens a page.
        EXPECT_TRUE(WaitFor([&] { return designerDoc.isNull(); }));
    }
}

TEST_F(DesignCommandsTest, ANewPageAsksForANameAndStaysWhenThatIsCancelled)
{
    // An empty path asks the template for a new document, so the view starts without a file name.
    CDocument* doc = d->app->GetDocTemplates().first()->OpenDocumentFile(QString(), true);
    CCEditView* view = CDesignerApp::ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !view->Snapshot().IsEmpty(); }));
    // Inserts through the site instead of a command, which is enough to make the new page count as
    // modified.
    view->GetSite()->InsertHtml(QStringLiteral("<p>new</p>"));
    ASSERT_TRUE(WaitFor([&] { return doc->IsModified(); }));
    QPointer<CDocument> guard(doc);

    // An empty answer stands for a cancelled file dialog.
    prompt.fileAnswers.enqueue(QString());
    d->Execute(ID_SWITCH_TO_CODE);
    ASSERT_EQ(prompt.lastFolders.size(), 1);
    EXPECT_EQ(prompt.lastFolders.first(), QStringLiteral("Untitled.htm"));
    // The condition never becomes true, so this just lets events run for 200 ms. A close that was
    // wrongly posted would happen in that time and be seen by the next check.
    WaitFor([] { return false; }, 200);
    ASSERT_FALSE(guard.isNull()) << "a cancelled Save As keeps the designer open";
    EXPECT_TRUE(view->GetPathName().isEmpty());

    const QString target = d->dir.filePath(QStringLiteral("named"));
    prompt.fileAnswers.enqueue(target);
    d->Execute(ID_FILE_SAVE);
    // The name was given without an extension, so ".HTM" is added, and the view takes on the
    // completed path.
    EXPECT_EQ(view->GetPathName(), target + QStringLiteral(".HTM"));
    EXPECT_TRUE(testenv::ReadFile(target + QStringLiteral(".HTM")).contains("<p>new</p>"));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DesignCommandsTest, ViewInBrowserSavesAModifiedPageUnlessToldNotTo)
{
    CCEditView* view = d->OpenPage(QStringLiteral("browse.htm"), kPage);
    ASSERT_NE(view, nullptr);
    const QString path = view->GetPathName();
    d->Execute(ID_VIEW_IN_BROWSER);
    EXPECT_EQ(opened, QStringList{path});
    // Nothing was changed, so the file still has its original bytes although saving is switched
    // on.
    EXPECT_EQ(testenv::ReadFile(path), kPage);

    theSettings.SetInt(QStringLiteral("Init"), QStringLiteral("SaveOnCompile"), 0);
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_UNDERLINE);
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
    d->Execute(ID_VIEW_IN_BROWSER);
    // With the setting off, the page is still opened but the underline stays out of the file.
    EXPECT_EQ(testenv::ReadFile(path), kPage);

    theSettings.SetInt(QStringLiteral("Init"), QStringLiteral("SaveOnCompile"), 1);
    d->Execute(ID_VIEW_IN_BROWSER);
    // The same edit is still pending from before, and with the setting back on this command writes
    // it.
    EXPECT_TRUE(testenv::ReadFile(path).contains("<u>Hello</u>"));
    // All three commands opened the page, also the one that did not save.
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(DesignCommandsTest, ViewInBrowserSaysSoWhenNoBrowserCanBeStarted)
{
    CCEditView* view = d->OpenPage(QStringLiteral("nobrowser.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // Returning false tells the designer that nothing could be started. This opener replaces the
    // recording one of the fixture until TearDown.
    platform::SetDesktopOpener([](const QString&) { return false; });
    // Both commands must give the message, and exactly one each, so the list is emptied before
    // every run.
    for (int id : {int(ID_VIEW_IN_BROWSER), int(ID_VIEW_IN_BROWSER_ALT)}) {
        prompt.messages.clear();
        d->Execute(id);
        ASSERT_EQ(prompt.messages.size(), 1) << id;
        EXPECT_TRUE(prompt.messages[0].text.startsWith("No web browser was found to show " + view->GetPathName() + "."))
            << prompt.messages[0].text.toStdString();
    }
}

TEST_F(DesignCommandsTest, ReloadDropsUnsavedEdits)
{
    CCEditView* view = d->OpenPage(QStringLiteral("reload.htm"), kPage);
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_BOLD);
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
    d->Execute(ID_RELOAD);
    // Checked without waiting, so the command may only return once the page is back and counts as
    // unmodified.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_FALSE(Markup(view).contains(QLatin1String("<b>")));
}

// Adds the three boxes of the style bar to the main window. The tests use them in both directions:
// a selection has to show in them, and a choice made in them has to reach the page.
class StyleBarTest : public DesignCommandsTest {
protected:
    void SetUp() override
    {
        DesignCommandsTest::SetUp();
        // The main window owns the bar and with it the boxes, so they go when the application
        // does.
        auto* bar = new QWidget(d->mainWnd);
        block = MakeCombo(bar, ID_STYLE_TEXT_STYLE, {"Normal", "Heading 1", "Heading 2", "Heading 3", "Formatted", "Address"});
        font = MakeCombo(bar, ID_STYLE_FONT_NAME, {"Arial", "Courier New", "Times New Roman"});
        size = MakeCombo(bar, ID_STYLE_FONT_SIZE, {"8", "10", "12", "14", "18", "24", "36"});
    }
    QComboBox* MakeCombo(QWidget* parent, int id, const QStringList& items)
    {
        auto* box = new QComboBox(parent);
        // The command id as object name is what connects a box to its command.
        box->setObjectName(QString::number(id));
        box->addItems(items);
        // A combo box selects its first item as soon as one is added. Clearing that makes sure a
        // value seen later was set by the designer.
        box->setCurrentIndex(-1);
        return box;
    }
    QComboBox* block = nullptr;
    QComboBox* font = nullptr;
    QComboBox* size = nullptr;
};

TEST_F(StyleBarTest, AHeadingAndAFontColourChangeThePageAndTheBarFollows)
{
    CCEditView* view = d->OpenPage(QStringLiteral("style.htm"), kPage);
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_HEADING2);
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<h2>Hello</h2>")); }))
        << Markup(view).toStdString();
    // The box follows the page on its own. Nothing in this test sets it before this point.
    EXPECT_TRUE(WaitFor([&] { return block->currentText() == QLatin1String("Heading 2"); }));

    // The font colour popup's items run their own actions.
    std::unique_ptr<QMenu> menu(view->BuildFontColorMenu(nullptr));
    QAction* red = menu->findChild<QAction*>(QString::number(ID_FONT_COLOR_FIRST + 9));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->text(), QStringLiteral("Red"));
    red->trigger();
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("color=\"#ff0000\"")); }))
        << Markup(view).toStdString();
    // The value is a colour number with red in the lowest byte, so pure red is 0x0000FF here
    // although the page says #ff0000.
    WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.Value(cmp::FONT_COLOR).toInt() == 0xFF; });
    // The menu is built again, because the mark is set for the colour at the time of building and
    // the first menu was made before the change.
    menu.reset(view->BuildFontColorMenu(nullptr));
    EXPECT_TRUE(menu->findChild<QAction*>(QString::number(ID_FONT_COLOR_FIRST + 9))->isChecked());
    EXPECT_FALSE(menu->findChild<QAction*>(QString::number(ID_FONT_COLOR_FIRST))->isChecked());

    // The same ids through the command routing are the tools': the page does not change.
    const QString before = Markup(view);
    // Only the popup's own actions colour the text. The same number sent as a command must leave
    // the designer's page alone.
    d->Execute(ID_FONT_COLOR_FIRST + 4);
    EXPECT_EQ(Markup(view), before);

    // The bar's boxes reach the page.
    font->setCurrentIndex(1);
    d->Execute(ID_STYLE_FONT_NAME);
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("face=\"Courier New\"")); }));
    // The box lists points, but the page gets the HTML size from 1 to 7. Index 4 is "18", the
    // fifth entry, and gives size 5.
    size->setCurrentIndex(4);
    d->Execute(ID_STYLE_FONT_SIZE);
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("size=\"5\"")); }));
    block->setCurrentIndex(block->findText(QStringLiteral("Formatted")));
    d->Execute(ID_STYLE_TEXT_STYLE);
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<pre>")); }));

    const QString saved = SaveAndRead(view);
    EXPECT_TRUE(saved.contains(QLatin1String("<pre>"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QLatin1String("#ff0000")));
}

TEST_F(StyleBarTest, ASelectionOverSeveralFontsEmptiesTheBar)
{
    CCEditView* view = d->OpenPage(QStringLiteral("fonts.htm"),
                                   "<html><body><p id=\"b\">one <font face=\"Courier New\" id=\"s\">two</font></p></body></html>");
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("s"));
    ASSERT_TRUE(WaitFor([&] { return font->currentText() == QLatin1String("Courier New"); }));
    EXPECT_EQ(block->currentText(), QStringLiteral("Normal"));
    SelectText(view, QStringLiteral("b"));
    // The paragraph mixes the default font with Courier New, so no single value is right and all
    // three boxes go blank.
    EXPECT_TRUE(WaitFor([&] { return font->currentIndex() == -1 && block->currentIndex() == -1 && size->currentIndex() == -1; }));
    // A blank box stays usable, so the user can still give the whole selection one font.
    EXPECT_TRUE(font->isEnabled());
}

TEST_F(StyleBarTest, BlockFormatsComeFromTheComponentAndTheirPopupMarksTheCurrentOne)
{
    CCEditView* view = d->OpenPage(QStringLiteral("blocks.htm"), kPage);
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    // The names come from the engine and not from a fixed list, so they have to be loaded before
    // an index into them means anything.
    ASSERT_TRUE(view->LoadBlockFormats());
    const QStringList formats = view->BlockFormats();
    const int h3 = formats.indexOf(QStringLiteral("Heading 3"));
    ASSERT_GE(h3, 0);
    // A format's command id is the first id plus its place in the list, and the same sum gives the
    // object name of its menu item below.
    d->Execute(ID_BLOCK_FORMAT_FIRST + h3);
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<h3>Hello</h3>")); }));
    WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.Value(cmp::BLOCK_FORMAT).toString() == QLatin1String("Heading 3"); });
    std::unique_ptr<QMenu> menu(view->BuildBlockFormatMenu(nullptr));
    // One item for each name in the same order, which is why h3 can be used as an index into the
    // actions too.
    ASSERT_EQ(menu->actions().size(), formats.size());
    EXPECT_TRUE(menu->actions().at(h3)->isChecked());
    EXPECT_EQ(menu->actions().at(h3)->objectName(), QString::number(ID_BLOCK_FORMAT_FIRST + h3));
    // An index past the names does nothing.
    const QString before = Markup(view);
    d->Execute(ID_BLOCK_FORMAT_LAST);
    EXPECT_EQ(Markup(view), before);
}

TEST_F(DesignCommandsTest, BackgroundFromThePopupAndTheDialogStartingAtThePagesColour)
{
    CCEditView* view = d->OpenPage(QStringLiteral("back.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // The fifth colour of the palette, number 4 counted from 0, written into the page as #000080.
    d->Execute(ID_BACK_COLOR_FIRST + 4); // Navy
    EXPECT_TRUE(Markup(view).contains(QLatin1String("<body bgcolor=\"#000080\">"))) << Markup(view).toStdString();
    EXPECT_EQ(LastBackgroundColorId(), ID_BACK_COLOR_FIRST + 4);
    QColor shown;
    // The handler notes the colour the dialog starts with before choosing another one. Returning
    // Accepted stands for pressing OK.
    prompt.dialogHandlers[QStringLiteral("ColorDialog")] = [&](QDialog& dialog) {
        auto& colors = static_cast<QColorDialog&>(dialog);
        shown = colors.currentColor();
        colors.setCurrentColor(QColor(0xFF, 0x80, 0x00));
        return int(QDialog::Accepted);
    };
    d->Execute(ID_FORMAT_BACKGROUND);
    // The dialog has to open with the navy set just before, so it reads the colour from the page
    // and not from a fixed default.
    EXPECT_EQ(shown, QColor(0, 0, 0x80));
    EXPECT_TRUE(SaveAndRead(view).contains(QLatin1String("<body bgcolor=\"#FF8000\">")));
}

TEST_F(DesignCommandsTest, PagePropertiesRoundTripThroughTheDialogAndThePage)
{
    CCEditView* view = d->OpenPage(QStringLiteral("props.htm"), kPage);
    ASSERT_NE(view, nullptr);
    QStringList shownTitles;
    // The handler serves both runs and tells them apart by the number of titles seen. The first
    // run enters values, and the second checks that they came back from the page.
    prompt.dialogHandlers[QString::number(CPagePropsDlg::IDD)] = [&](QDialog& dialog) {
        shownTitles << Edit(dialog, CPagePropsDlg::IDC_TITLE);
        EXPECT_EQ(GetButtonColor(*qobject_cast<CBmpBtn*>(Control(dialog, CPagePropsDlg::IDC_BACK_COLOR))), 0xFFFFFFu);
        if (shownTitles.size() == 1) {
            // The lowest byte is red, so 0xFF0000 is blue. The page sets no link colour, and the
            // dialog shows blue in its place.
            EXPECT_EQ(GetButtonColor(*qobject_cast<CBmpBtn*>(Control(dialog, CPagePropsDlg::IDC_LINK_COLOR))), 0xFF0000u);
            // The ampersand here and the quotes in the description have to be escaped in the file
            // and come back plain in the dialog.
            SetEdit(dialog, CPagePropsDlg::IDC_TITLE, QStringLiteral("New & title"));
            SetEdit(dialog, CPagePropsDlg::IDC_DESCRIPTION, QStringLiteral("About \"this\""));
            SetEdit(dialog, CPagePropsDlg::IDC_SOUND, QStringLiteral("music.mid"));
            qobject_cast<QCheckBox*>(Control(dialog, CPagePropsDlg::IDC_LOOP))->setChecked(true);
            // A page without bgproperties has a moving background; unchecking fixes it.
            auto* moveable = qobject_cast<QCheckBox*>(Control(dialog, CPagePropsDlg::IDC_MOVEABLE));
            EXPECT_TRUE(moveable->isChecked());
            moveable->setChecked(false);
        } else {
            EXPECT_FALSE(qobject_cast<QCheckBox*>(Control(dialog, CPagePropsDlg::IDC_MOVEABLE))->isChecked());
            EXPECT_EQ(Edit(dialog, CPagePropsDlg::IDC_DESCRIPTION), QStringLiteral("About \"this\""));
            EXPECT_EQ(Edit(dialog, CPagePropsDlg::IDC_SOUND), QStringLiteral("music.mid"));
            EXPECT_TRUE(qobject_cast<QCheckBox*>(Control(dialog, CPagePropsDlg::IDC_LOOP))->isChecked());
        }
        dialog.accept();
        return dialog.result();
    };
    d->Execute(ID_PAGE_PROPERTIES);
    // Read without a save command in between, so the page properties have to write the file
    // themselves.
    const QString saved = QString::fromUtf8(testenv::ReadFile(view->GetPathName()));
    EXPECT_TRUE(saved.contains(QLatin1String("<title>New &amp; title</title>"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QLatin1String("<meta http-equiv=\"description\" content=\"About &quot;this&quot;\">")));
    EXPECT_TRUE(saved.contains(QLatin1String("<bgsound src=\"music.mid\" loop=\"infinite\">")));
    EXPECT_TRUE(saved.contains(QLatin1String("bgproperties=\"fixed\"")));
    // What the dialog showed and the user left alone is not written into the page.
    EXPECT_FALSE(saved.contains(QLatin1String("keywords"))) << saved.toStdString();
    // The dialog did show a white background and a blue link colour. Neither may reach the page,
    // because the user changed neither.
    EXPECT_FALSE(saved.contains(QLatin1String("bgcolor")));
    EXPECT_FALSE(saved.contains(QLatin1String("link=")));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    d->Execute(ID_PAGE_PROPERTIES);
    EXPECT_EQ(shownTitles, (QStringList{QStringLiteral("Start"), QStringLiteral("New & title")}));
}

TEST_F(DesignCommandsTest, NudgeAndGridDialogsRefuseValuesOverTheirLimits)
{
    struct Case {
        int command;
        int dialogId;
        int xId, yId, limit;
    };
    // The grid takes values up to 1024 and the nudge up to 512, the limits themselves included.
    const Case cases[] = {{ID_POS_SET_GRID, CAlignDlg::IDD, CAlignDlg::IDC_X, CAlignDlg::IDC_Y, 1024},
                          {ID_POS_MOVE_OBJECT, CNudgeDlg::IDD, CNudgeDlg::IDC_X, CNudgeDlg::IDC_Y, 512}};
    CCEditView* view = d->OpenPage(QStringLiteral("grid.htm"),
                                   "<html><body><div id=\"p\" style=\"position: absolute; left: 10px; top: 10px\">x</div></body></html>");
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("p"));
    for (const Case& c : cases) {
        bool refused = false;
        // Tries one over the limit first and then the limit in the same dialog. A refusal leaves
        // the dialog without its accepted result and shows exactly one message, and the values can
        // then be corrected.
        prompt.dialogHandlers[QString::number(c.dialogId)] = [&](QDialog& dialog) {
            SetEdit(dialog, c.xId, QString::number(c.limit + 1));
            SetEdit(dialog, c.yId, QStringLiteral("5"));
            const int messages = prompt.messages.size();
            dialog.accept();
            refused = dialog.result() != QDialog::Accepted && prompt.messages.size() == messages + 1;
            // Only the X value is put right. The 5 for Y was valid from the start and must still
            // be there.
            SetEdit(dialog, c.xId, QString::number(c.limit));
            dialog.accept();
            return dialog.result();
        };
        EXPECT_TRUE(d->Update(c.command).m_bEnabled) << c.command;
        d->Execute(c.command);
        EXPECT_TRUE(refused) << c.command;
    }
    // The limit itself was accepted, and the refused 1025 left no trace.
    EXPECT_EQ(view->GetGridX(), 1024);
    EXPECT_EQ(view->GetGridY(), 5);
    // The element stood at 10px and was moved by the largest allowed step: 10 + 512 = 522.
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("left: 522px")); })) << Markup(view).toStdString();
}

TEST_F(DesignCommandsTest, PublishShowsThePagesFolderAndSaysWhenTheFtpProgramIsMissing)
{
    CCEditView* view = d->OpenPage(QStringLiteral("publish.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // Counted beforehand, so that only a message from the publish command is taken as the answer.
    const int messages = prompt.messages.size();
    d->Execute(ID_PUBLISH);
    ASSERT_EQ(opened.size(), 1);
    // The folder is opened, not the page, so the user sees the files to be sent.
    EXPECT_EQ(opened.first(), QFileInfo(view->GetPathName()).absolutePath());
    // The FTP program is an outside program that this test folder does not hold.
    ASSERT_EQ(prompt.messages.size(), messages + 1);
    EXPECT_TRUE(prompt.messages.last().text.contains(QLatin1String("FTP/skfr")));
}

TEST_F(DesignCommandsTest, QuickPreviewBrowsesUntilTheNoticeIsClosed)
{
    CCEditView* view = d->OpenPage(QStringLiteral("preview.htm"), kPage);
    ASSERT_NE(view, nullptr);
    bool browsing = false;
    // A big Resource Manager goes small while the page is previewed.
    CSelectedResource resources{QString()};
    resources.big = true;
    bool smallMeanwhile = false;
    // The handler runs while the notice is up, the only time at which the preview can be observed.
    // It notes the browse mode and the size of the Resource Manager for the checks below.
    prompt.dialogHandlers[QStringLiteral("28260")] = [&](QDialog&) {
        browsing = (view->Snapshot().Flags(cmp::BROWSE_MODE) & CMDF_LATCHED) != 0;
        smallMeanwhile = !resources.big;
        return int(QDialog::Accepted);
    };
    d->Execute(ID_QUICK_PREVIEW);
    EXPECT_TRUE(browsing);
    EXPECT_TRUE(smallMeanwhile);
    // It was big before the preview, so it has to be big again. Together with the check before,
    // this means it was toggled twice.
    EXPECT_TRUE(resources.big);
    // The engine leaves browse mode with a delay, so the snapshot is waited for and not read at
    // once.
    EXPECT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::BROWSE_MODE) & CMDF_LATCHED) == 0; }));
}

TEST(ColorMenu, SixteenPaletteColoursAndAutomatic)
{
    CColorMenu menu(ID_BACK_COLOR_FIRST);
    // The 16 palette colours come first and Automatic is the last item, so an item's index is also
    // its distance from the first id.
    ASSERT_EQ(menu.actions().size(), 17);
    EXPECT_EQ(menu.GetColor(ID_BACK_COLOR_FIRST + 4), RGB(0, 0, 128));
    EXPECT_EQ(menu.GetColor(ID_BACK_COLOR_FIRST + 8), RGB(192, 192, 192));
    EXPECT_EQ(menu.GetColor(ID_BACK_COLOR_FIRST + 15), RGB(255, 255, 255));
    EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("Automatic"));
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    // Automatic has no fixed colour. It stands for the text colour of the application's palette,
    // so the expected value is read from there.
    EXPECT_EQ(menu.GetColor(menu.AutomaticId()), RGB(text.red(), text.green(), text.blue()));
    menu.MarkColor(RGB(0, 0, 128));
    EXPECT_TRUE(menu.actions().at(4)->isChecked());
    // This colour is not in the palette, so the earlier mark has to go and no item may take its
    // place.
    menu.MarkColor(0x123456);
    for (QAction* a : menu.actions())
        EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
}

TEST_F(DesignCommandsTest, ExportAsTextSavesThePageFirstAndOpensTheResult)
{
    CCEditView* view = d->OpenPage(QStringLiteral("export.htm"), kPage);
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    // Leaves an unsaved change in the page, which shows below that the export writes the page
    // before it converts it.
    d->Execute(ID_HORIZONTAL_RULE);
    const QString target = d->dir.filePath(QStringLiteral("out"));
    prompt.fileAnswers.enqueue(target);
    d->Execute(ID_EXPORT_TEXT);
    // The chosen name has no extension, so the export adds its own.
    const QString written = target + QStringLiteral(".txt");
    EXPECT_TRUE(testenv::ReadFile(view->GetPathName()).contains("<hr>"));
    const QByteArray text = testenv::ReadFile(written);
    // "two" stands in a span of its own in the page. The text has to run on without the tags and
    // without a break.
    EXPECT_TRUE(text.contains("one two three")) << text.constData();
    EXPECT_FALSE(text.contains("<p"));
    EXPECT_EQ(GetRememberedFolder(162), d->dir.path());
    EXPECT_TRUE(opened.contains(written));

    // Cancel exports nothing and saves nothing.
    SelectText(view, QStringLiteral("s"));
    d->Execute(ID_BOLD);
    // The empty answer cancels the dialog while the bold text is still unsaved. The file must not
    // contain it afterwards, so saving may only happen once a target is chosen.
    prompt.fileAnswers.enqueue(QString());
    d->Execute(ID_EXPORT_MHTML);
    EXPECT_FALSE(testenv::ReadFile(view->GetPathName()).contains("<b>"));
}

TEST_F(DesignCommandsTest, TheDesignersOwnDialogsAndLayersReachThePage)
{
    // Uses the designer's real generators in place of the fixed answers, so their markup has to
    // pass through the page and into the file.
    CDesignerGenerators generators;
    CGeneratorsInstalled installed(&generators);
    CCEditView* view = d->OpenPage(QStringLiteral("real.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // Accepts the table dialog as it opens. Its starting values make the four cells counted below.
    prompt.dialogHandlers[QString::number(insdlg::IDD_INSERT_TABLE)] = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_INSERT_TABLE);
    SelectText(view, QStringLiteral("s"));
    d->Execute(ID_INSERT_LAYER);
    CaretIn(view, QStringLiteral("b"));
    // The first layer was inserted over a selection and this one at a caret, so both ways have to
    // add one.
    d->Execute(ID_INSERT_LAYER);
    const QString saved = SaveAndRead(view);
    EXPECT_EQ(saved.count(QLatin1String("<td")), 4) << saved.toStdString();
    // The table and the layers go after their paragraphs: the selected text stays.
    EXPECT_TRUE(saved.contains(QLatin1String(">Hello<")));
    const int first = saved.indexOf(QLatin1String("position: absolute"));
    EXPECT_GE(first, 0) << saved.toStdString();
    // If there were no second match, the search would give -1, which is not greater than the first
    // position.
    EXPECT_GT(saved.indexOf(QLatin1String("position: absolute"), first + 1), first) << "two layers";
    EXPECT_TRUE(saved.contains(QLatin1String(">two<")));
}

TEST(TagMenu, OneItemPerNameFromTheFirstBlockFormatId)
{
    const QStringList names = {QStringLiteral("Normal"), QStringLiteral("Heading 1"), QStringLiteral("Address")};
    // The second argument limits how many names are used, so "Address" gets no item although it is
    // in the list.
    CTagMenu menu(names, 2);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(0)->text(), "Normal");
    // The ids go on from the first block format id, so the second name has 33532. The next id
    // would belong to "Address", and asking for it gives null.
    EXPECT_EQ(menu.ItemOf(33532)->text(), "Heading 1");
    EXPECT_EQ(menu.ItemOf(33533), nullptr);
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QString::number(i);
    // The ids from FIRST to LAST set the upper bound. With 40 names the menu stops at the last id
    // instead of running into ids outside the range.
    EXPECT_EQ(CTagMenu(many, 40).actions().size(), ID_BLOCK_FORMAT_LAST - ID_BLOCK_FORMAT_FIRST + 1);
}
