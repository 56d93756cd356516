// Insert commands driven on a real editing control: the text that lands, the
// selection afterwards, one undo step each, and the dialogs and main-frame
// services they use.
#include "codewindowfixture.h"
#include "foundation/app/sessionstate.h"
#include "editor/editor_ids.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/insertcommands.h"
#include "support/codewindowapp.h"
#include "support/testenv.h"

#include <QColorDialog>
#include <QDir>
#include <QRegularExpression>

namespace {

class InsertCommandsTest : public CodeWindowTest {
protected:
    void SetUp() override
    {
        CodeWindowTest::SetUp();
        // The command object works on the fixture's control and asks the fixture's host for the
        // page's paths and the Resource Manager's file, so a test sets these before it executes a
        // command.
        commands = std::make_unique<CInsertCommands>(ctrl.get(), host.get());
    }
    // Runs the command, checks that one undo gives back the text it found.
    void RunAndCheckUndo(int id)
    {
        const QByteArray before = Text();
        ASSERT_TRUE(commands->Execute(id));
        // If the command changed nothing there is no step of its own to take back, and an undo
        // would revert whatever was done before it.
        if (Text() != before) {
            const QByteArray after = Text();
            Undo();
            EXPECT_EQ(Text(), before) << "one undo step for command " << id;
            // Redo must bring back the same text in one step too, which shows that the step holds
            // the whole insertion.
            ctrl->SendScintilla(QsciScintillaBase::SCI_REDO);
            EXPECT_EQ(Text(), after);
        }
    }
    std::unique_ptr<CInsertCommands> commands;
};

TEST_F(InsertCommandsTest, TextsSelectionsAndCaretsOfTheInserts)
{
    struct Case {
        int id;
        QByteArray text;      // '|' marks the caret, [ ] the selection to start with
        QByteArray expected;  // the same marks for the result
    };
    // Bold and the alignment wrap the selection and keep it, while the list, the loops and the
    // plain words replace it. Later lines are indented up to the caret's column with the tab kept
    // and other characters turned into spaces: after "\tab" each line starts with a tab and two
    // spaces.
    const Case cases[] = {
        {ID_FORMAT_BOLD, "x[abc]y", "x<b>[abc]</b>y"},
        {ID_FORMAT_BOLD, "x|y", "x<b>|</b>y"},
        {ID_FORMAT_ALIGN_LEFT, "[x]", "<div align=\"left\">[x]</div>"},
        {ID_INSERT_UNORDERED_LIST, "\t[gone]", "\t<ul>\r\n\t  <li>|</li>\r\n\t</ul>"},
        {ID_OPERATOR_IF, "\tab|", "\tabif(|)\r\n\t  {\r\n\t  \r\n\t  }"},
        {ID_OPERATOR_WHILE, "[sel]", "while(|)\r\n{\r\n\r\n}"},
        {ID_OPERATOR_DO_WHILE, "|", "do\r\n{\r\n\r\n}while(|)"},
        {ID_PHP_IF_ELSEIF_ELSE, "\t|",
         "\tif(|)\r\n\t{\r\n\t\r\n\t}\r\n\telseif()\r\n\t{\r\n\t\r\n\t}\r\n\telse\r\n\t{\r\n\t\r\n\t}"},
        {ID_PHP_BLOCK, "|", "\r\n<?php\r\n|\r\n\r\n?>\r\n"},
        {ID_OPERATOR_NOT_EQUAL, "a|b", "a!=|b"},
        {ID_SNIPPET_MATH_ABS, "|", "Math.abs(|);"},
        {ID_TRACE_PROPERTIES, "|", "PROPERTIES(|, );"},
        {ID_INSERT_NBSP, "[x]", "&nbsp;|"},
        {33075, "d|", "d.getDay();|"},
        {33024, "|", "Math.min(,);|"},
        {33672, "[old]", "array|"},
        {33795, "|", "disk_total_space|"},
        {ID_PHP_IDENTICAL, "a|", "a===|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The marks are taken out of a copy and come back as offsets: "x[abc]y" becomes "xabcy"
        // with the anchor at 1 and the caret at 4.
        QByteArray text = c.text;
        long anchor = 0, caret = 0;
        TakeSelectionMarks(text, &anchor, &caret);
        SetText(text);
        Select(anchor, caret);
        RunAndCheckUndo(c.id);
        // Undo and redo move the selection, so the case is set up again and the command runs a
        // second time to see where it leaves the caret.
        SetText(text);
        Select(anchor, caret);
        commands->Execute(c.id);

        QByteArray got = Text();
        if (SelStart() == SelEnd()) {
            got.insert(Caret(), '|');
        } else {
            // The closing mark goes in first, because an opening mark in front would shift the end
            // by one. For "x<b>abc</b>y" the insertions are at 7 and then at 4.
            got.insert(SelEnd(), ']');
            got.insert(SelStart(), '[');
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(InsertCommandsTest, StyleBarWrapsTheSelection)
{
    SetText("x");
    Select(0, 1);
    // The font name is read from the style bar when the command runs, so it is enough to set it on
    // the fake beforehand.
    styleBar.fontName = "Arial";
    commands->Execute(ID_STYLEBAR_FONT_NAME);
    EXPECT_EQ(Text(), "<font face=\"Arial\">x</font>");

    SetText("x");
    Select(0, 1);
    styleBar.fontSize = 3;
    commands->Execute(ID_STYLEBAR_FONT_SIZE);
    EXPECT_EQ(Text(), "<font size=\"3\">x</font>");

    SetText("x");
    Select(0, 1);
    // The block format is a number that selects the tag: 8 gives "address", and 0 below stands for
    // no tag.
    styleBar.blockFormat = 8;
    commands->Execute(ID_STYLEBAR_BLOCK_FORMAT);
    EXPECT_EQ(Text(), "<address>x</address>");

    // No font name and the "Normal" block format change nothing.
    SetText("x");
    Select(0, 1);
    styleBar.fontName.clear();
    styleBar.blockFormat = 0;
    commands->Execute(ID_STYLEBAR_FONT_NAME);
    commands->Execute(ID_STYLEBAR_BLOCK_FORMAT);
    EXPECT_EQ(Text(), "x");
}

TEST_F(InsertCommandsTest, ColoursFromTheColourDialog)
{
    QList<QColor> offered;
    // The handler plays the user: it notes the colour the dialog opens with, picks red and
    // accepts. It gets a plain QDialog, hence the cast to reach the colour.
    prompt.dialogHandlers["ColorDialog"] = [&offered](QDialog& d) {
        auto& dialog = static_cast<QColorDialog&>(d);
        offered << dialog.currentColor();
        dialog.setCurrentColor(QColor(255, 0, 0));
        return IDOK;
    };
    SetText("x");
    Select(0, 1);
    commands->Execute(ID_FORMAT_FONT_COLOR);
    EXPECT_EQ(Text(), "<font color=#FF0000>x</font>");
    // The font colour is remembered and offered first next time.
    EXPECT_EQ(*GetLastColorChoice(), RGB(255, 0, 0));
    // This second run is made for the colour it offers; the text it changes is thrown away below.
    commands->Execute(ID_FORMAT_FONT_COLOR);
    EXPECT_EQ(offered.last(), QColor(255, 0, 0));

    SetText("");
    commands->Execute(ID_INSERT_COLOR_HEX);
    commands->Execute(ID_INSERT_COLOR_RGB);
    // The two commands write one after the other, as both leave the caret behind their text, and
    // give the same red in two notations.
    EXPECT_EQ(Text(), "#FF0000RGB(255, 0, 0)");

    // Cancel inserts nothing.
    prompt.dialogHandlers["ColorDialog"] = [](QDialog&) { return IDCANCEL; };
    SetText("y");
    commands->Execute(ID_INSERT_COLOR_HEX);
    commands->Execute(ID_FORMAT_FONT_COLOR);
    EXPECT_EQ(Text(), "y");
}

TEST_F(InsertCommandsTest, DateAndTimeTexts)
{
    SetText("");
    commands->Execute(ID_INSERT_DATE_TIME);
    // The clock moves on, so the form is checked and not the value: the time first, then an
    // English weekday, the month's name, a day of two digits and a year of four.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d [A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4}$")
                    .match(QString::fromLatin1(Text()))
                    .hasMatch())
        << Text().constData();
}

TEST_F(InsertCommandsTest, FunctionSkeletonAddsItsFunctionsEntry)
{
    SetText("\tab");
    Select(3, 3);
    // The answer has to be ready before the command runs, since the command does not return until
    // its prompt has been answered.
    AnswerTextPrompt("init");
    commands->Execute(ID_OPERATOR_FUNCTION);
    EXPECT_EQ(promptCaptions.value(0), "Function Name");
    EXPECT_EQ(promptInitial.value(0), "");
    EXPECT_EQ(Text(), "\tabfunction init()\r\n\t  {\r\n\t  \r\n\t  }\r\n");
    // The caret lands in the empty line between the braces, behind its indentation, ready for the
    // function's body.
    EXPECT_EQ(Text().left(Caret()), "\tabfunction init()\r\n\t  {\r\n\t  ");
    EXPECT_EQ(functions.entries, QStringList{"init()"});
    Undo();
    EXPECT_EQ(Text(), "\tab");

    AnswerTextPrompt("ignored", false);
    commands->Execute(ID_OPERATOR_FUNCTION);
    // The single entry is still that of "init": undoing the text did not remove it, and the
    // cancelled prompt added none although it held a name.
    EXPECT_EQ(functions.GetCount(), 1);
}

TEST_F(InsertCommandsTest, LinkAnchorAndPluginObjects)
{
    SetText("here");
    Select(0, 4);
    AnswerTextPrompt("http://example.org/");
    commands->Execute(ID_INSERT_LINK);
    // The selected word becomes the text of the link. The anchor below starts without a selection,
    // so nothing stands between its tags.
    EXPECT_EQ(Text(), "<a href=\"http://example.org/\">here</a>");

    SetText("");
    AnswerTextPrompt("top");
    commands->Execute(ID_INSERT_ANCHOR);
    EXPECT_EQ(promptCaptions.last(), "Insert New Anchor");
    EXPECT_EQ(Text(), "<a name=\"top\"></a>");

    // Flash: the chosen file relative to the page fills both "$(Src)".
    const QString site = testenv::AppFolder() + "site";
    QDir().mkpath(site + "/media");
    // The page's own path is the base for relative names: "media/intro.swf" comes from the folder
    // that holds index.html.
    host->docPath = site + "/index.html";
    prompt.fileAnswers.enqueue(site + "/media/intro.swf");
    SetText("");
    commands->Execute(ID_INSERT_FLASH);
    EXPECT_EQ(prompt.fileDialogTitles.last(), "Select Flash File");
    EXPECT_EQ(Text().count("\"media/intro.swf\""), 2);
    // This template ends in bare line feeds, unlike the CR LF of the operator inserts above.
    EXPECT_TRUE(Text().endsWith("</object>\n\n"));

    // Shockwave from the Resource Manager: three places.
    host->docFolder = site + "/";
    // The file comes from the Resource Manager, so no file dialog is asked, and its ".dcr" ending
    // leads to the Shockwave template.
    host->resourceFile = site + "/media/movie.dcr";
    SetText("");
    commands->Execute(ID_RESOURCE_INSERT_OBJECT);
    EXPECT_EQ(Text().count("\"media/movie.dcr\""), 3);

    // A cancelled file dialog inserts nothing.
    SetText("");
    // The one queued file was used up by the Flash insert, so the dialog has no answer left and
    // counts as cancelled.
    commands->Execute(ID_INSERT_SHOCKWAVE);
    EXPECT_EQ(Text(), "");
}

TEST_F(InsertCommandsTest, ResourceManagerImageGoesInRelativeToThePage)
{
    const QString site = testenv::AppFolder() + "rsite";
    QDir().mkpath(site + "/img");
    host->docPath = site + "/index.html";
    host->docFolder = site + "/";
    SetText("");
    // Nothing selected in the Resource Manager: nothing inserted.
    host->resourceFile.clear();
    commands->Execute(ID_RESOURCE_INSERT_IMAGE);
    EXPECT_EQ(Text(), "");
    host->resourceFile = site + "/img/logo.gif";
    commands->Execute(ID_RESOURCE_INSERT_IMAGE);
    EXPECT_EQ(Text(), "<img src=\"img/logo.gif\">");
    // The folder lies in the program's test folder and not in a temporary one, so the test removes
    // it itself.
    QDir(site).removeRecursively();
}

// Answers for the designer with fixed markup and without opening a window. The answers are short
// and differ from one another, so the text in the control tells which method supplied it and in
// what order.
class FakeGenerators : public IHtmlGenerators {
public:
    bool Provides(int) const override { return true; }
    QByteArray RunTableDialog(const QByteArray& indent, QWidget*) override
    {
        // The indentation received is put before two of the lines and left off the last, so the
        // result shows exactly what the command passed in.
        return "\r\n" + indent + "<table>\r\n" + indent + "<tr><td></td></tr>\r\n</table>";
    }
    // An empty answer is what a cancelled dialog gives, and the command must then insert nothing.
    QByteArray RunSymbolDialog(QWidget*) override { return ""; }
    QByteArray RunLinkDialog(QWidget*) override { return ""; }
    QByteArray GetAnchorHTML(const QByteArray& name) override { return "<a name=\"" + name + "\"></a>"; }
    QByteArray GetNextLayerHTML() override { return "<div id=\"Layer1\"></div>"; }
    QByteArray GetImageHTML(QWidget*, const QString&) override { return "<img src=\"a.gif\">"; }
    QString SelectMediaFile(MediaKind, QWidget*, const QString&) override { return "s.wav"; }
    QByteArray GetMediaHTML(const QString& path) override { return "<bgsound src=\"" + path.toUtf8() + "\">"; }
    QString ResolveResourcePath(const QString&, const QString&) override { return "r.wav"; }
    // The plain form alone gives markup, so the form's text field in the test below ends like a
    // cancelled dialog.
    QByteArray RunFormDialog(int id, QWidget*) override { return id == ID_INSERT_FORM ? "<form></form>" : ""; }
};

TEST_F(InsertCommandsTest, DesignerElementsWaitForTheDesignersDialogs)
{
    // Without the designer only the stand-ins are enabled.
    for (int id : {ID_INSERT_TABLE, ID_INSERT_SYMBOL, ID_INSERT_LAYER, ID_INSERT_IMAGE, ID_INSERT_SOUND,
                   ID_INSERT_VIDEO, ID_INSERT_FORM, ID_INSERT_FORM_HIDDEN, ID_RESOURCE_INSERT_MEDIA})
        EXPECT_FALSE(commands->IsEnabled(id)) << id;
    for (int id : {ID_INSERT_LINK, ID_INSERT_ANCHOR, ID_INSERT_FLASH, ID_INSERT_SHOCKWAVE, ID_FORMAT_BOLD})
        EXPECT_TRUE(commands->IsEnabled(id)) << id;

    FakeGenerators generators;
    // The command object was made before this call and still sees the generators, so they are
    // looked up at each use and not kept from its construction.
    InstallHtmlGenerators(&generators);
    EXPECT_TRUE(commands->IsEnabled(ID_INSERT_TABLE));
    SetText("  x");
    // The caret stands behind two spaces and an "x"; the letter counts as one more space, so the
    // table's lines are indented by three.
    Select(3, 3);
    commands->Execute(ID_INSERT_TABLE);
    EXPECT_EQ(Text(), "  x\r\n   <table>\r\n   <tr><td></td></tr>\r\n</table>");
    SetText("");
    for (int id : {ID_INSERT_LAYER, ID_INSERT_IMAGE, ID_INSERT_SOUND, ID_INSERT_FORM, ID_INSERT_SYMBOL,
                   ID_INSERT_FORM_TEXT})
        commands->Execute(id);
    // Six commands leave four pieces: the symbol and the text field got empty answers and added
    // nothing.
    EXPECT_EQ(Text(), "<div id=\"Layer1\"></div><img src=\"a.gif\"><bgsound src=\"s.wav\"><form></form>");
    // The generators are a local object and the installed pointer is seen by the whole program, so
    // it must be cleared before the test returns.
    InstallHtmlGenerators(nullptr);
}

TEST_F(InsertCommandsTest, PhpGeneratorsAppendToTheSelection)
{
    const QByteArray car = "class Car extends Vehicle\r\nvar $speed;\r\nvar $color;";
    SetText(car);
    Select(0, car.size());
    RunAndCheckUndo(ID_PHP_CLASS_CONSTRUCTOR);
    // The header supplies the function's name, Car, and the parent's call, Vehicle. The two var
    // lines become the parameters and the assignments in their order. The selected source stays,
    // and the new text follows it.
    EXPECT_EQ(Text(), car + "\r\nfunction Car($speed, $color)\r\n{\r\n\tparent::Vehicle();\r\n"
                            "\r\n\t$this->speed=$speed;\r\n\t$this->color=$color;\r\n}\r\n");

    SetText("var $speed;");
    // The 11 characters are the whole line, as the generator reads just what is selected.
    Select(0, 11);
    commands->Execute(ID_PHP_GET_SET);
    // The name in the function gets a capital first letter, while the parameter keeps the
    // variable's own spelling.
    EXPECT_TRUE(Text().startsWith("var $speed;\r\n\r\nfunction SetSpeed($speed)"));
    EXPECT_TRUE(Text().contains("function GetSpeed()"));
    EXPECT_TRUE(quickHelp.topics.isEmpty());

    // Without a class header or a var line: quick help and no change.
    SetText("x = 1;");
    Select(0, 6);
    commands->Execute(ID_PHP_CLASS_CONSTRUCTOR);
    commands->Execute(ID_PHP_GET_SET);
    EXPECT_EQ(Text(), "x = 1;");
    EXPECT_EQ(quickHelp.topics, (QStringList{"ClassConstructor", "GetSet"}));
}

TEST(HtaInsertion, TheTagFileLandsWholeWithEachLineIndentedLikeTheCaret)
{
    // This test runs in a complete window instead of the fixture, so it makes the fakes itself.
    // They come before the window and outlive it.
    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    const QString tagFile = testenv::AppFolder() + "Bin/HTATag.hta";
    // A file left by an earlier run would spoil the first half, which needs the template to be
    // missing.
    QFile::remove(tagFile);
    {
        CCodeWindowApp win;
        CScintillaMDIView* view = win.OpenScript("<html>\r\n\t");
        ASSERT_TRUE(view);
        CScintillaCtrl& c = view->GetCtrl();
        auto text = [&] { return c.GetText(); };
        // Position 9 is the end of the text: six characters of the tag, two for the line break and
        // the tab.
        c.SendScintilla(QsciScintillaBase::SCI_SETSEL, 9L, 9L);
        // Without the tag file an empty template goes in: one line break.
        EXPECT_TRUE(win.Execute(ID_INSERT_HTA_TAG));
        EXPECT_EQ(text(), "<html>\r\n\t\r\n");
        c.SetText("<html>\r\n\t");

        const QByteArray tag = testenv::ReadFile(QUARN_SOURCE_DIR "/data/Bin/HTATag.hta");
        // The counts below would prove little on a file with bare line feeds, so its line ends are
        // checked first.
        ASSERT_TRUE(tag.contains("\r\n"));
        ASSERT_TRUE(testenv::WriteFile(tagFile, tag));
        c.SendScintilla(QsciScintillaBase::SCI_SETSEL, 9L, 9L);
        EXPECT_TRUE(win.Execute(ID_INSERT_HTA_TAG));
        // Eight characters are "<html>" and its line break, so the result begins with the tab the
        // caret stood behind.
        const QByteArray result = text().mid(8);
        EXPECT_TRUE(result.startsWith("\t<hta:application\r\n\t    id=\"oHTA\"\r\n\t    applicationname"))
            << result.left(80).toStdString();
        // Every line of the file arrives with the document's CR LF, the later ones
        // behind the caret's indentation, and one line break follows the text.
        EXPECT_EQ(result.count("\r\n"), tag.count("\r\n") + 1);
        const QList<QByteArray> lines = result.split('\n');
        // The first piece is left out because its tab was there before the insertion, and the last
        // because it is what follows the final line break.
        for (int i = 1; i + 1 < lines.size(); ++i) {
            if (!lines[i].isEmpty()) {
                EXPECT_TRUE(lines[i].startsWith('\t')) << i;
            }
        }
        // Taking the tab away after each line feed, and the first one with mid(1), must give back
        // the file byte for byte plus one line break. This also finds a line that was lost or
        // changed, which counting would miss.
        QByteArray plain = result;
        plain.replace("\n\t", "\n");
        EXPECT_EQ(plain.mid(1), tag + "\r\n");
    }
    QFile::remove(tagFile);
}

TEST_F(InsertCommandsTest, EveryListedCommandIsServed)
{
    // Commands that ask for something are answered with Cancel by the fake prompt.
    for (int id : CInsertCommands::CommandIds()) {
        // The text is set anew for each command, so one command's result does not become the next
        // one's input.
        SetText("a");
        EXPECT_TRUE(commands->Execute(id)) << id;
    }
    // A command outside the list is turned down with false, which tells the caller that it was not
    // handled here.
    EXPECT_FALSE(commands->Execute(ID_EDIT_COMMENT));
}

} // namespace
