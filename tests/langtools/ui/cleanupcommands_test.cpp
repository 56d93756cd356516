// The Cleanup menu and the XML pop-up in a real code window: dialogs driven through
// their controls, the real Tidy, Artistic Style and Xerces behind them.
#include "langtools/outputcapture.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "langtools/cleanup_ids.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/reformatcodedlg.h"
#include "langtools/ui/tidyhtmldlg.h"
#include "support/codewindowapp.h"
#include "support/fakeprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
using namespace langtools;

// Drives the cleanup, reformat and XML commands from end to end: a test stores settings, opens a
// file it has just written, executes a command id and then looks at the text, the settings and the
// captured output. Dialogs are answered by handlers or queued answers in the fake prompt, which
// have to be in place before the command runs, because the dialog opens and closes inside that
// call. Controls are found by their numeric id, which is also their object name. Stored settings
// are shared by all tests, so the fixture empties them before and after each one.
template <class T>
T* Control(QDialog& dlg, int id)
{
    return dlg.findChild<T*>(QString::number(id));
}

// The assertion only leaves this helper, not the test that called it: with a missing control the
// failure is recorded and the test goes on without the click.
void Click(QDialog& dlg, int id)
{
    QAbstractButton* b = Control<QAbstractButton>(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Holds the captured output, the fake prompt and the window. The window is declared last and
// released first, so the other two outlive it.
class CleanupCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Options stored by an earlier test would otherwise decide what the repeat commands do
        // here.
        GetSettings()->RemoveAll();
        // Files opened with an ".xml" name are formatted on opening unless switched off.
        theSettings.SetInt("General", "XMLAutoformat", 0);
        InstallCleanupCommands();
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        // The window is closed before the settings are emptied, so anything stored while it closes
        // is removed as well.
        win.reset();
        GetSettings()->RemoveAll();
    }
    // Writes the file into the window's own folder and opens it from there. A failed write doesn't
    // stop the test by itself, which is why callers assert the returned view before they use it.
    CScintillaMDIView* OpenFile(const QString& name, const QByteArray& text)
    {
        const QString path = win->dir.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, text));
        return CCodeWindowApp::ViewOf(win->Open(path));
    }
    QByteArray Text(CScintillaMDIView* v) { return v->GetCtrl().GetText(); }

    COutputCapture output;
    CFakePrompt prompt;
    std::unique_ptr<CCodeWindowApp> win;
};

// Upper-case tags, unclosed paragraphs and no doctype: enough for Tidy to warn about and to
// rewrite, so a run that did nothing is easy to tell from one that worked.
const QByteArray kLegacy = "<HTML><HEAD><TITLE>Old</TITLE></HEAD><BODY><P>one<P>two</BODY></HTML>\n";

TEST_F(CleanupCommands, CleanupDialogRunsWithTheChosenOptionsAndStoresThem)
{
    CScintillaMDIView* v = OpenFile("page.htm", kLegacy);
    ASSERT_TRUE(v);
    // Handlers are looked up by the dialog's id. This one plays the user, and what it returns is
    // the answer the command receives.
    prompt.dialogHandlers[QString::number(kIddCleanup)] = [](QDialog& dlg) {
        Click(dlg, CTidyHTMLDlg::kIdcOnError);        // report and continue
        Click(dlg, CTidyHTMLDlg::kIdcOutput + 1);     // XHTML
        Click(dlg, CTidyHTMLDlg::kIdcDocType + 1);    // auto
        // Both numbers are out of range on purpose; the checks after the run show what they are
        // turned into.
        Control<QLineEdit>(dlg, CTidyHTMLDlg::kIdcWrapLen)->setText("5");
        Control<QLineEdit>(dlg, CTidyHTMLDlg::kIdcIndent)->setText("-2");
        Click(dlg, IDOK);
        return dlg.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
    ASSERT_TRUE(win->Execute(kIdCleanup));
    // The first paragraph was never closed in the source, so its end tag can only come from the
    // cleanup. The namespace checked next shows that the XHTML choice reached Tidy.
    EXPECT_TRUE(Text(v).contains("<p>one</p>")) << Text(v).constData();
    EXPECT_TRUE(Text(v).contains("\"http://www.w3.org/1999/xhtml\""));
    QString value;
    theSettings.GetString("Cleanup", "WrapLen", value);
    // Values are brought into range before they are stored: the 5 typed as wrap length becomes 20,
    // the indent of -2 becomes 0.
    EXPECT_EQ(value, QStringLiteral("20"));
    theSettings.GetString("Cleanup", "sIndent", value);
    EXPECT_EQ(value, QStringLiteral("0"));
    EXPECT_TRUE(output.lines.contains(QStringLiteral("Formatting code... please wait...")));

    // Cancel changes nothing and writes nothing.
    output.lines.clear();
    // The output was emptied just before, so any line found after this run was written by the
    // cancelled command.
    prompt.dialogHandlers[QString::number(kIddCleanup)] = [](QDialog&) { return IDCANCEL; };
    const QByteArray before = Text(v);
    ASSERT_TRUE(win->Execute(kIdCleanup));
    EXPECT_EQ(Text(v), before);
    EXPECT_TRUE(output.lines.isEmpty());
}

TEST_F(CleanupCommands, XmlOutputClearsAndDisablesBodyOnly)
{
    CTidyHTMLDlg dlg(false);
    // Check boxes have consecutive ids in the order of BoxKeys(), so a box's id is the first id
    // plus the index of its key. Reordering the keys moves the ids with them.
    const int bodyOnly = CTidyHTMLDlg::kIdcFirstBox + int(CTidyOptionSet::BoxKeys().indexOf("BodyOnly"));
    QCheckBox* box = Control<QCheckBox>(dlg, bodyOnly);
    ASSERT_TRUE(box);
    Click(dlg, CTidyHTMLDlg::kIdcOutput + 2);
    // Ticked while another output type is chosen, so that the switch to XML has something to
    // clear.
    box->setChecked(true);
    EXPECT_TRUE(box->isEnabled());
    Click(dlg, CTidyHTMLDlg::kIdcOutput);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
}

TEST_F(CleanupCommands, SavedSettingsFileLoadsBackIntoTheDialog)
{
    const QString file = win->dir.filePath("mine.ini");
    {
        // The first dialog lives only in this block. The second one is created after it is gone,
        // so the values can pass between them only through the file.
        CTidyHTMLDlg dlg(false);
        // The radio buttons of a group have consecutive ids, and the offset from the first is the
        // value stored: +2 is written as "OnError=2".
        Click(dlg, CTidyHTMLDlg::kIdcOnError + 2);
        Control<QLineEdit>(dlg, CTidyHTMLDlg::kIdcTabSize)->setText("3");
        // The file name is queued before the click, because the click opens the file dialog and
        // reads the answer before it returns.
        prompt.fileAnswers.enqueue(file);
        Click(dlg, kIdcCleanupSave);
    }
    EXPECT_TRUE(testenv::ReadFile(file).contains("OnError=2")) << testenv::ReadFile(file).constData();
    EXPECT_EQ(prompt.fileDialogTitles.value(0), QStringLiteral("Save cleanup settings"));
    EXPECT_TRUE(prompt.lastFolders.value(0).startsWith(GetAppFolder() + "Cleanup"));
    CTidyHTMLDlg dlg(false);
    // Still -1, the value without a stored choice: saving to a file leaves the program's own
    // settings alone. This also makes the 2 after loading meaningful.
    EXPECT_EQ(dlg.Options().onError, -1);
    prompt.fileAnswers.enqueue(file);
    Click(dlg, kIdcCleanupLoad);
    EXPECT_EQ(dlg.Options().onError, 2);
    EXPECT_EQ(dlg.Options().tabSize, QStringLiteral("3"));
}

TEST_F(CleanupCommands, RestingOnAnOptionShowsItsExample)
{
    CReformatCodeDlg dlg;
    QCheckBox* pad = Control<QCheckBox>(dlg, CReformatCodeDlg::BoxId("SpaceParens"));
    ASSERT_TRUE(pad);
    // The enter and leave events are built by hand and sent directly, so the test needs no real
    // mouse pointer and doesn't depend on where the dialog is on the screen.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(pad, &enter);
    EXPECT_TRUE(dlg.ShownExample().contains("show ( list, n )")) << dlg.ShownExample().toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pad, &leave);
    EXPECT_EQ(dlg.ShownExample(), QStringLiteral("For an example, move the mouse over the option"));
}

TEST_F(CleanupCommands, RepeatWithStopOnWarningsKeepsTheTextAndTheSelection)
{
    // With 2 the run stops on warnings, and the legacy page is certain to cause some.
    theSettings.SetInt("Cleanup", "OnError", 2);
    CScintillaMDIView* v = OpenFile("page.htm", kLegacy);
    ASSERT_TRUE(v);
    // Positions 6 to 10 cover "<HEA", just after the six characters of "<HTML>". A selection that
    // starts and ends inside the text would be lost if the text were replaced, even by an
    // identical copy.
    v->GetCtrl().send(QsciScintillaBase::SCI_SETSEL, 6, 10);
    // The repeat command takes its options from the settings and asks nothing, so no dialog
    // handler is set up.
    ASSERT_TRUE(win->Execute(kIdRepeatCleanup));
    EXPECT_EQ(Text(v), kLegacy);
    EXPECT_EQ(v->GetSelectedText(), QByteArray("<HEA"));
    EXPECT_TRUE(output.lines.join('\n').contains("Warning:")) << output.lines.join('\n').toStdString();
}

TEST_F(CleanupCommands, ReformatTouchesOnlyTheSelection)
{
    theSettings.SetInt("Reformat", "BracketsStyle", 1);
    theSettings.SetString("Reformat", "SpacesPerTab", "4");
    theSettings.SetInt("Reformat", "ConvertTabsToSpaces", 1);
    const QByteArray first = "if(a){b();}\n";
    const QByteArray second = "if(c){d();}\n";
    CScintillaMDIView* v = OpenFile("s.js", first + second);
    ASSERT_TRUE(v);
    // Each statement is 12 bytes with its line end, so the selection runs from 12 to 24 and covers
    // exactly the second line.
    v->GetCtrl().send(QsciScintillaBase::SCI_SETSEL, first.size(), first.size() + second.size());
    ASSERT_TRUE(win->Execute(kIdRepeatReformat));
    EXPECT_EQ(Text(v), first + "if(c) {\n    d();\n}\n");
    // Nothing selected: the whole text.
    v->GetCtrl().send(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0);
    ASSERT_TRUE(win->Execute(kIdRepeatReformat));
    // The second statement was already formatted by the first run and comes out unchanged, so
    // formatting twice gives the same result as formatting once.
    EXPECT_EQ(Text(v), QByteArray("if(a) {\n    b();\n}\nif(c) {\n    d();\n}\n"));
}

TEST_F(CleanupCommands, ReformatWithSpacedOperatorsKeepsWhatTheProgramDoes)
{
    theSettings.SetInt("Reformat", "BracketsStyle", 2);
    theSettings.SetInt("Reformat", "SpaceOpers", 1);
    // Gathers places where a blank in the wrong spot changes the program: inside a template
    // string, inside a regular expression with "+" and an escaped slash, or within "===", "?." and
    // "**".
    const QByteArray code = "function f(obj,s){\nvar t=`value ${obj.a}`;\nvar r=/ab+c\\/d/g;\n"
                            "if(s===t||obj?.b**2>=1)return {v:t};\nreturn r;\n}\n";
    CScintillaMDIView* v = OpenFile("keep.js", code);
    ASSERT_TRUE(v);
    ASSERT_TRUE(win->Execute(kIdRepeatReformat));
    const QByteArray text = Text(v);
    // Makes sure the formatter really rewrote the text; otherwise the literals would be intact
    // merely because nothing had happened.
    EXPECT_NE(text, code);
    // The first two must survive byte for byte. The others show where blanks are wanted: around
    // "===", "||" and ">=", after the colon, but not around "**" or within "?.".
    for (const char* kept : {"`value ${obj.a}`", "/ab+c\\/d/g", "s === t ||", "?.b**2 >= 1", "return {v: t};"})
        EXPECT_TRUE(text.contains(kept)) << kept << " in\n" << text.constData();
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(CleanupCommands, CleanupOfAUtf8PageKeepsItsReferencesAndStaysUtf8)
{
    theSettings.SetInt("Cleanup", "OnError", 0);
    theSettings.SetInt("Cleanup", "OutputType", 2);
    // The same letter appears as raw UTF-8 bytes in the title and as a named reference in the
    // body, so a conversion in either direction would show in the result.
    const QByteArray page = "<html><head><title>Caf\xc3\xa9</title></head><body><p>caf&eacute; &mdash; a&nbsp;b "
                            "\xe2\x82\xac</p></body></html>\n";
    CScintillaMDIView* v = OpenFile("utf8.htm", page);
    ASSERT_TRUE(v);
    ASSERT_TRUE(win->Execute(kIdRepeatCleanup));
    const QByteArray text = Text(v);
    EXPECT_NE(text, page);
    EXPECT_TRUE(text.contains("<p>caf&eacute; &mdash; a&nbsp;b \xe2\x82\xac</p>")) << text.constData();
    EXPECT_TRUE(text.contains("<title>Caf\xc3\xa9</title>"));
    // Decoding replaces malformed bytes by U+FFFD, so the text comes back identical only if it was
    // valid UTF-8 throughout.
    EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text);
}

TEST_F(CleanupCommands, ReformatDialogShowsExamplesAndStoresItsOptions)
{
    CScintillaMDIView* v = OpenFile("s.js", "if(a){b();}\n");
    ASSERT_TRUE(v);
    prompt.dialogHandlers[QString::number(kIddReformat)] = [](QDialog& dlg) {
        // The cast relies on the handler being stored under this dialog's id: no other dialog may
        // be answered by it.
        auto& r = static_cast<CReformatCodeDlg&>(dlg);
        EXPECT_TRUE(r.ExampleFor(CReformatCodeDlg::kIdcAnsi).startsWith("function show(list, n)\n{"));
        EXPECT_TRUE(r.ExampleFor(CReformatCodeDlg::BoxId("SpaceOpers")).contains("total = n * 2;"));
        EXPECT_EQ(r.ExampleFor(IDOK), QStringLiteral("For an example, move the mouse over the option"));
        // Options the formatter lacks are greyed, off, and say why instead of failing.
        for (const char* key : {"IndentBrackets", "IndentBody"}) {
            auto* box = Control<QCheckBox>(dlg, CReformatCodeDlg::BoxId(key));
            EXPECT_FALSE(box->isEnabled()) << key;
            EXPECT_FALSE(box->isChecked()) << key;
            EXPECT_TRUE(box->toolTip().contains("has no such option")) << key;
            // For such a box the example area repeats the tool tip, so the reason is visible in
            // both places.
            EXPECT_EQ(r.ExampleFor(CReformatCodeDlg::BoxId(key)), box->toolTip()) << key;
        }
        EXPECT_TRUE(Control<QCheckBox>(dlg, CReformatCodeDlg::BoxId("IndentCases"))->isEnabled());
        Click(dlg, CReformatCodeDlg::kIdcAnsi);
        Control<QLineEdit>(dlg, CReformatCodeDlg::kIdcSpacesPerTab)->setText("2");
        Click(dlg, CReformatCodeDlg::BoxId("ConvertTabsToSpaces"));
        Click(dlg, IDOK);
        return dlg.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
    // A stored choice of one of them does not reach the formatter from the dialog.
    theSettings.SetInt("Reformat", "IndentBrackets", 1);
    ASSERT_TRUE(win->Execute(kIdReformatCode));
    // The brace on its own line comes from the ANSI choice, the two blanks before "b();" from the
    // 2 typed as tab width together with the conversion of tabs.
    EXPECT_EQ(Text(v), QByteArray("if(a)\n{\n  b();\n}\n"));
    EXPECT_FALSE(output.lines.join("\n").contains("no option")) << output.lines.join("\n").toStdString();
    // Starts at -1, because the expected style is 0: a read that found nothing and left the
    // variable as it was must not pass.
    short style = -1;
    theSettings.GetInt("Reformat", "BracketsStyle", style);
    EXPECT_EQ(style, 0);
}

TEST_F(CleanupCommands, ManyFilesAreSortedRewrittenAndAFailureDoesNotStopTheRest)
{
    theSettings.SetInt("Reformat", "BracketsStyle", 1);
    theSettings.SetString("Reformat", "SpacesPerTab", "4");
    theSettings.SetInt("Reformat", "ConvertTabsToSpaces", 1);
    ASSERT_TRUE(OpenFile("start.js", "x"));
    // A folder with a script's name can be picked like a file but can't be rewritten, which gives
    // a failure that doesn't depend on file permissions.
    QDir(win->dir.path()).mkdir("folder.js");
    // Deliberately out of order, to show that the command sorts the paths itself.
    const QStringList names = {"c.js", "folder.js", "a.js"};
    for (const QString& n : names)
        if (n != "folder.js")
            testenv::WriteFile(win->dir.filePath(n), "if(a){b();}\n");
    QStringList paths;
    for (const QString& n : names)
        paths << win->dir.filePath(n);
    output.lines << "earlier line";
    // A choice of several files is one answer, with the paths separated by line breaks. The OK
    // queued next is for the warning, which counts all three paths, the folder included.
    prompt.fileAnswers.enqueue(paths.join('\n'));
    prompt.answers.enqueue(IDOK);
    ASSERT_TRUE(win->Execute(kIdReformatFiles));
    EXPECT_EQ(prompt.messages.value(0).text,
              QStringLiteral("You are about to modify 3 file(s). This action cannot be undone! Make sure you have a "
                             "backup of your files before continuing. Press OK to continue or Cancel to exit."));
    for (const char* n : {"a.js", "c.js"})
        EXPECT_EQ(testenv::ReadFile(win->dir.filePath(n)), QByteArray("if(a) {\n    b();\n}\n")) << n;
    // A run over many files adds to the output and doesn't clear what was there before.
    EXPECT_EQ(output.lines.first(), QStringLiteral("earlier line"));
    const int a = int(output.lines.indexOf("Processing " + paths[2]));
    const int c = int(output.lines.indexOf("Processing " + paths[0]));
    // Index 0 is the earlier line and a missing line gives -1, so this condition fails when either
    // file was not processed as well as when the order is wrong.
    EXPECT_TRUE(a > 0 && c > a);
    EXPECT_TRUE(output.lines.contains("Error: " + paths[1] + " has not been reformatted"));
    EXPECT_EQ(output.lines.last(), QStringLiteral("Done"));
    EXPECT_TRUE(output.status.texts.last() == QStringLiteral("Done"));
}

TEST_F(CleanupCommands, EscapeCancelsAManyFilesRunBeforeTheNextFile)
{
    ASSERT_TRUE(OpenFile("start.htm", "x"));
    QStringList paths;
    for (const char* n : {"a.htm", "b.htm"}) {
        paths << win->dir.filePath(n);
        testenv::WriteFile(paths.last(), kLegacy);
    }
    prompt.fileAnswers.enqueue(paths.join('\n'));
    prompt.answers.enqueue(IDOK);
    // Posted, not sent: the key press waits in the event queue until the command itself handles
    // events, which happens before the first file. The queue takes ownership of the event, so it
    // has to be created with new.
    QApplication::postEvent(win->mainWnd, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(win->Execute(kIdCleanupFiles));
    // The count of 0 is not enough by itself; the files on disk must also be untouched.
    for (const QString& p : paths)
        EXPECT_EQ(testenv::ReadFile(p), kLegacy);
    EXPECT_TRUE(output.lines.contains(QStringLiteral("Cancelled after 0 of 2 file(s)")));
}

TEST_F(CleanupCommands, XmlCheckListsTheProblemWithAnEntryAtItsLine)
{
    CScintillaMDIView* v = OpenFile("doc.xml", "<a>\n<b>\n</a>\n");
    ASSERT_TRUE(v);
    // An entry left from an earlier run. The check has to remove it, since exactly one entry is
    // expected afterwards.
    output.errors.AddError("stale", 0, 1, 1);
    ASSERT_TRUE(win->Execute(kIdXmlCheck));
    const QString path = v->GetDocPathName();
    ASSERT_EQ(output.errors.entries.size(), 1);
    EXPECT_EQ(output.errors.entries[0].file, path);
    // The parser notices the problem where "</a>" arrives while "<b>" is still open, on the third
    // line, not where "<b>" was opened.
    EXPECT_EQ(output.errors.entries[0].line, 3);
    // The entry's index leads to its line in the output list. Reading it with value() gives an
    // empty string for an index out of range, so a wrong index fails the test instead of ending
    // it.
    EXPECT_TRUE(output.lines.value(output.errors.entries[0].outputIndex).startsWith(path + "(3) : fatal error:  "));
    EXPECT_EQ(output.lines.first(), "Processing: " + path + "...");
}

// A program folder without "Cleanup/XML.ini" (or with a file missing its keys) must
// not turn the XML into an HTML page: an ill-formed file stays as written, a
// well-formed one is formatted as XML.
TEST_F(CleanupCommands, XmlFormatWithoutItsOptionsFileKeepsTheXml)
{
    QDir().mkpath(GetAppFolder() + "Cleanup");
    const QString options = GetAppFolder() + "Cleanup/XML.ini";
    // Two passes: an empty array stands for no options file at all, the other for a file that sets
    // only the indent.
    for (const QByteArray& ini : {QByteArray(), QByteArray("[Cleanup]\nsIndent=2\n")}) {
        // Removed at the start of each pass, since another test may have left a complete file in
        // the same folder.
        QFile::remove(options);
        if (!ini.isEmpty()) {
            ASSERT_TRUE(testenv::WriteFile(options, ini));
        }
        const QByteArray broken = "<list>\r\n<item>one</list>\r\n";
        // Goes into the file names, so each pass opens files of its own and not one that is
        // already open from the pass before.
        const QString tag = ini.isEmpty() ? "none" : "partial";
        CScintillaMDIView* v = OpenFile("broken-" + tag + ".xml", broken);
        ASSERT_TRUE(v);
        ASSERT_TRUE(win->Execute(kIdXmlFormat));
        // The comparison includes the "\r\n" line ends: a file that can't be parsed isn't even
        // normalised.
        EXPECT_EQ(Text(v), broken) << ini.constData();

        CScintillaMDIView* good = OpenFile("good-" + tag + ".xml", "<r><i>x</i></r>");
        ASSERT_TRUE(good);
        ASSERT_TRUE(win->Execute(kIdXmlFormat));
        EXPECT_TRUE(Text(good).startsWith("<?xml version=\"1.0\"?>\n<r>\n")) << Text(good).constData();
        EXPECT_FALSE(Text(good).contains("<html")) << Text(good).constData();
    }
    // The program folder outlives the test, and the partial file would change how later tests
    // format.
    QFile::remove(options);
}

TEST_F(CleanupCommands, XmlFormatAndTheSwitches)
{
    CScintillaMDIView* v = OpenFile("doc.xml", "<a><b>x</b></a>");
    ASSERT_TRUE(v);
    // The shipped "Cleanup/XML.ini" lives in the program folder.
    QDir().mkpath(GetAppFolder() + "Cleanup");
    // QFile::copy doesn't overwrite and returns false when the target exists, so an old copy has
    // to go first.
    QFile::remove(GetAppFolder() + "Cleanup/XML.ini");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Cleanup/XML.ini"), GetAppFolder() + "Cleanup/XML.ini"));
    ASSERT_TRUE(win->Execute(kIdXmlFormat));
    // The indent of two blanks comes from the shipped options. No line end is added after "</a>",
    // as the source had none.
    EXPECT_EQ(Text(v), QByteArray("<?xml version=\"1.0\"?>\n<a>\n  <b>x</b>\n</a>"));

    struct {
        int id;
        const char* key;
        bool initially;
    } switches[] = {{kIdXmlAutoFormat, "XMLAutoformat", false},
                    {kIdXmlListFatalOnly, "XMLListFatal", false},
                    {kIdAutoCleanupAfterDesigner, "CleanupAfterVisual", false}};
    // Each command flips its switch and stores the new state at once. All three start off here,
    // the first because the fixture stored 0.
    for (const auto& s : switches) {
        EXPECT_EQ(CCleanupCommands::IsSwitchOn(s.key), s.initially) << s.key;
        ASSERT_TRUE(win->Execute(s.id));
        short stored = -1;
        theSettings.GetInt("General", s.key, stored);
        EXPECT_EQ(stored, s.initially ? 0 : 1) << s.key;
    }
    // With the switch on, an ".xml" file opens formatted.
    CScintillaMDIView* opened = OpenFile("other.xml", "<r><i/></r>");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(Text(opened).startsWith("<?xml version=\"1.0\"?>\n<r>\n  <i />")) << Text(opened).constData();
}
}
