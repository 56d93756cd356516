// The insert dialogs filled through their controls as a user fills them, and the
// code editor's Insert commands running them through the installed generators.
#include "designer/elementdlg_ids.h"
#include "designer/ui/componentinsertdlgs.h"
#include "designer/ui/designergenerators.h"
#include "designer/ui/insertdlgs.h"
#include "designer/ui/insimagedlg.h"
#include "editor/editor_ids.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/textprompt.h"
#include "foundation/ui/bmpbtn.h"
#include "support/codewindowapp.h"
#include "support/controlbyid.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "picturedialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

using namespace insdlg;

namespace {

// Selecting the old text first makes the first typed character replace it. The text goes in as key
// events, so the field handles it as it does a user's typing. An empty text sends no key and
// leaves the field as it was.
void Type(QWidget& dialog, int id, const QString& text)
{
    QLineEdit* edit = Child<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Presses OK as the user does; the dialog's answer as the prompt service gives it.
int PressOk(QDialog& dialog)
{
    // click() runs the dialog's OK handling before it returns, so the result can be read at once.
    // It is handed on unmapped, because the tests compare it with IDOK.
    Child<QPushButton>(dialog, IDOK)->click();
    return dialog.result();
}

int PressCancel(QDialog& dialog)
{
    // A plain reject leaves QDialog::Rejected, which is not the value the callers expect, so it is
    // turned into IDCANCEL. Another result passes through, so a dialog that ended differently
    // shows up in the test.
    Child<QPushButton>(dialog, IDCANCEL)->click();
    return dialog.result() == QDialog::Rejected ? int(IDCANCEL) : dialog.result();
}

// Picks an item of a closed combo box with the arrow keys, as the keyboard does.
void ChooseItem(QComboBox* combo, int index)
{
    // The combo moves one item per key, so the dialog also reacts to the items passed on the way.
    // The index must be that of an existing item: at either end of the list the key no longer
    // moves the selection and the loop would not finish.
    combo->setFocus();
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Drives the insert commands end to end. Open puts a marked text into a code window, Run executes
// a command while the fake prompt hands its dialog to a handler, and Text reads the document back
// for comparison. The generators are installed for the length of one test.
class InsertDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDesignerGenerators(); }
    void TearDown() override
    {
        // The window goes first, so it does not outlive the generators its commands run through.
        // Passing nullptr afterwards leaves none installed for the next test.
        win.reset();
        InstallHtmlGenerators(nullptr);
    }
    // Opens a code window on the text; '|' marks the caret, [ ] a selection.
    void Open(QByteArray text)
    {
        // The marks are taken out of the local copy of the text and become positions: "go [home]
        // now" turns into "go home now" with bytes 3 to 7 selected, while a '|' gives a caret
        // without a selection.
        long anchor = 0, caret = 0;
        TakeSelectionMarks(text, &anchor, &caret);
        // The application window is made at the first call and reused by later ones, so a test may
        // call Open repeatedly to start again from a fresh text.
        if (!win)
            win = std::make_unique<CCodeWindowApp>();
        view = win->OpenScript(text);
        // A fatal assertion in a helper ends only the helper, not the test that called it.
        ASSERT_NE(view, nullptr);
        view->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
    }
    QByteArray Text() { return view->GetCtrl().GetText(); }
    // Runs the command with the dialog answered by the handler.
    void Run(int command, int dialogId, std::function<int(QDialog&)> handler)
    {
        // The handler is copied into the lambda because the map keeps it after Run returns. It
        // stays the answer for this dialog number until another one replaces it.
        prompt.dialogHandlers[QString::number(dialogId)] = [handler](QDialog& dialog) {
            // Shown before the handler runs, so that its controls are visible when keys and clicks
            // are sent to them.
            dialog.show();
            return handler(dialog);
        };
        // The dialog opens and closes inside Execute, so the handler has finished and the text is
        // changed by the time this returns.
        EXPECT_TRUE(win->Execute(command));
    }

    // Declared before the window, so it is constructed earlier and destroyed later.
    CFakePrompt prompt;
    std::unique_ptr<CCodeWindowApp> win;
    // Set by the latest Open and null until then.
    CScintillaMDIView* view = nullptr;
};

} // namespace

TEST_F(InsertDialogsTest, TheCodeEditorsInsertCommandsRunTheDialogs)
{
    // The before text carries the caret or selection marks; after is the exact whole document
    // expected once OK is pressed.
    struct Case {
        const char* what;
        int command;
        int dialog;
        std::function<void(QDialog&)> fill;
        QByteArray before;
        QByteArray after;
    };
    // In the first case the caret stands behind two tabs and three letters, so the inserted lines
    // start with the two tabs and three blanks, rows add two blanks more and cells four. The
    // second case has no caption and its expected table has no tbody; its selected text is
    // replaced.
    const Case cases[] = {
        {"table", ID_INSERT_TABLE, IDD_INSERT_TABLE,
         [](QDialog& d) {
             // The table caption is expected as typed, with a bare &, while the link and image
             // cases below expect their & escaped.
             Type(d, IDC_TABLE_CAPTION, QStringLiteral("Q&A"));
             // The leading blank and the unit are dropped: " 50px" becomes width="50".
             Type(d, IDC_TABLE_WIDTH, QStringLiteral(" 50px"));
             Child<QRadioButton>(d, IDC_TABLE_PIXELS)->click();
             // The column count is left alone, so the single row gets the two cells that the
             // dialog starts with.
             Type(d, IDC_TABLE_ROWS, QStringLiteral("1"));
             Type(d, IDC_TABLE_SPACING, QStringLiteral("2"));
             // The border starts at 1, as the next case shows, and two steps up make it 3.
             QSpinBox* spin = Child<QSpinBox>(d, IDC_TABLE_BORDER_SPIN);
             spin->stepUp();
             spin->stepUp();
         },
         "<body>\r\n\t\tabc|",
         "<body>\r\n\t\tabc\r\n\t\t   <table width=\"50\" border=\"3\" cellspacing=\"2\"><caption>Q&A</caption><tbody>\r\n"
         "\t\t     <tr>\r\n\t\t       <td>&nbsp;</td>\r\n\t\t       <td>&nbsp;</td>\r\n\t\t     </tr>\r\n"
         "\t\t   </tbody></table>\r\n"},
        {"table as it opens", ID_INSERT_TABLE, IDD_INSERT_TABLE, [](QDialog&) {}, "[gone]",
         "\r\n<table border=\"1\">\r\n  <tr>\r\n    <td>&nbsp;</td>\r\n    <td>&nbsp;</td>\r\n  </tr>\r\n"
         "  <tr>\r\n    <td>&nbsp;</td>\r\n    <td>&nbsp;</td>\r\n  </tr>\r\n</table>\r\n"},
        {"link", ID_INSERT_LINK, IDD_HYPERLINK,
         [](QDialog& d) {
             ChooseItem(Child<QComboBox>(d, IDC_LINK_TYPE), 5);
             QLineEdit* url = Child<QLineEdit>(d, IDC_LINK_URL);
             EXPECT_EQ(url->text(), "https://");
             url->end(false);
             // The & and the quotes are escaped in the href, and the selected word "home" stays as
             // the text of the link.
             QTest::keyClicks(url, QStringLiteral("x.org/?a=1&b=\"2\""));
         },
         "go [home] now", "go <a href=\"https://x.org/?a=1&amp;b=&quot;2&quot;\">home</a> now"},
        {"image", ID_INSERT_IMAGE, IDD_INSERT_IMAGE,
         [](QDialog& d) {
             // The blank in the file name reaches the src attribute unchanged.
             Type(d, IDC_IMAGE_SOURCE, QStringLiteral("pics/a b.gif"));
             Type(d, IDC_IMAGE_ALT, QStringLiteral("Tom & \"Jerry\""));
             // A border of 0 is a value of its own and is written out, not treated as an empty
             // field.
             Type(d, IDC_IMAGE_BORDER, QStringLiteral("0"));
             // Item 8 of the list stands for align="middle".
             ChooseItem(Child<QComboBox>(d, IDC_IMAGE_ALIGN), 8);
         },
         "x|", "x<img src=\"pics/a b.gif\" alt=\"Tom &amp; &quot;Jerry&quot;\" border=\"0\" align=\"middle\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks that the Open of the turn before gave a view, since its own assertion cannot stop
        // this loop. On the first turn there is no window yet, which is why a null win passes.
        ASSERT_TRUE(win == nullptr || view != nullptr);
        Open(c.before);
        EXPECT_TRUE(GetHtmlGenerators()->Provides(c.command));
        // Capturing the case by reference is enough, because the dialog is answered while Run is
        // still executing.
        Run(c.command, c.dialog, [&](QDialog& d) {
            c.fill(d);
            return PressOk(d);
        });
        EXPECT_EQ(Text(), c.after);
        // Cancel inserts nothing.
        Open(c.before);
        // The dialog is filled in the same way before Cancel, so this shows that typed values are
        // dropped and not merely that an untouched dialog inserts nothing.
        Run(c.command, c.dialog, [&](QDialog& d) {
            c.fill(d);
            return PressCancel(d);
        });
        // The expected text is the starting one without its marks. For "[gone]" that is "gone": a
        // cancelled dialog must leave the selected text in place too.
        EXPECT_EQ(Text(), QByteArray(c.before).replace("|", "").replace("[", "").replace("]", ""));
    }
}

TEST_F(InsertDialogsTest, ASymbolButtonInsertsItsEntityAndCloseNothing)
{
    Open("a|b");
    Run(ID_INSERT_SYMBOL, IDD_INSERT_SYMBOL, [](QDialog& d) {
        // The symbol button ends the dialog by itself, so no OK is pressed and the handler only
        // passes on the result.
        ClickButton(*Child<CBmpBtn>(d, 1069));
        return d.result();
    });
    EXPECT_EQ(Text(), "a&raquo;b");
    Run(ID_INSERT_SYMBOL, IDD_INSERT_SYMBOL, [](QDialog& d) {
        ClickButton(*Child<CBmpBtn>(d, 1060));
        return d.result();
    });
    // The second entity stands behind the first and before the b, so the caret had moved past the
    // text inserted earlier.
    EXPECT_EQ(Text(), "a&raquo;&nbsp;b");
    Run(ID_INSERT_SYMBOL, IDD_INSERT_SYMBOL, PressCancel);
    EXPECT_EQ(Text(), "a&raquo;&nbsp;b");
}

TEST_F(InsertDialogsTest, EveryElementCommandIsEnabledAndReachesTheDesignersGenerators)
{
    Open("|");
    for (int id : {ID_INSERT_TABLE, ID_INSERT_SYMBOL, ID_INSERT_LINK, ID_INSERT_ANCHOR, ID_INSERT_LAYER,
                   ID_INSERT_IMAGE, ID_INSERT_SOUND, ID_INSERT_VIDEO, ID_INSERT_FLASH, ID_INSERT_SHOCKWAVE,
                   ID_INSERT_FORM, ID_INSERT_FORM_BUTTON, ID_INSERT_FORM_CHECKBOX, ID_INSERT_FORM_RADIO,
                   ID_INSERT_FORM_LIST, ID_INSERT_FORM_TEXT, ID_INSERT_FORM_HIDDEN, ID_RESOURCE_INSERT_MEDIA,
                   ID_RESOURCE_INSERT_OBJECT}) {
        // Asks the main window for the command's state as a menu would before showing it. The id
        // in the failure text tells which command was disabled.
        CCmdUI ui(id);
        win->mainWnd->UpdateCommandUI(ui);
        EXPECT_TRUE(ui.m_bEnabled) << id;
    }

    // The expected markup has value before name although the name is typed first: the order of the
    // attributes does not depend on the order of filling.
    Run(ID_INSERT_FORM_HIDDEN, elementdlg::IDD_FORM_HIDDEN, [](QDialog& d) {
        Type(d, elementdlg::IDC_NAME, QStringLiteral("id"));
        Type(d, elementdlg::IDC_VALUE, QStringLiteral("7&\"8\""));
        return PressOk(d);
    });
    EXPECT_EQ(Text(), "<input type=\"hidden\" value=\"7&amp;&quot;8&quot;\" name=\"id\">");

    Open("|");
    // The anchor's name is asked for by the general text prompt, which is registered under a name
    // instead of a dialog number, so Run cannot be used here. The handler returns IDOK itself
    // without pressing a button.
    prompt.dialogHandlers[QString::fromLatin1(kTextPromptName)] = [](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("edit")), QStringLiteral("a\"b"));
        return int(IDOK);
    };
    EXPECT_TRUE(win->Execute(ID_INSERT_ANCHOR));
    // With nothing selected the anchor is empty, and the quote in its name is escaped so that it
    // does not end the attribute.
    EXPECT_EQ(Text(), "<a name=\"a&quot;b\"></a>");

    // Layers come in turn, one template after the other.
    Open("|");
    // Executed without a handler being set. The second layer goes in behind the first in the same
    // document.
    EXPECT_TRUE(win->Execute(ID_INSERT_LAYER));
    EXPECT_TRUE(win->Execute(ID_INSERT_LAYER));
    const QByteArray layers = Text();
    EXPECT_EQ(layers.count("<div style=\"height: 100px; left: "), 2) << layers.toStdString();
    // Searching from offset 1 skips a first layer that starts at 0, so the cut falls where the
    // second begins. The two halves must differ, since a repeated template would put both layers
    // in the same place.
    const int second = layers.indexOf("<div", 1);
    EXPECT_NE(layers.left(second), layers.mid(second));

    // Sound: a file beside the page, then its media options.
    const QString page = view->GetDocPathName();
    // The file lies in the page's own folder, which is why the link checked below is the bare name
    // "s.wav".
    const QString sound = QFileInfo(page).absolutePath() + QStringLiteral("/s.wav");
    ASSERT_TRUE(testenv::WriteFile(sound, "RIFF"));
    Open("|");
    // The file dialog comes before the options dialog within the one command, so its answer has to
    // be queued before Run starts.
    prompt.fileAnswers.enqueue(sound);
    Run(ID_INSERT_SOUND, elementdlg::IDD_MEDIA_OPTIONS, PressOk);
    EXPECT_EQ(prompt.fileDialogTitles.last(), "Select Sound File");
    EXPECT_TRUE(Text().contains("\"s.wav\"")) << Text().toStdString();
}

TEST(TableDialog, ColorButtonsFollowTheirAutoBoxesAndKeepTheChosenColour)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QStringLiteral("ColorDialog")] = [](QDialog& d) {
        // The cast holds because this handler is registered only for the colour dialog.
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 0, 0));
        return int(IDOK);
    };
    {
        CTableDlg dialog("", nullptr);
        CBmpBtn* tableColor = Child<CBmpBtn>(dialog, IDC_TABLE_COLOR);
        CBmpBtn* cellColor = Child<CBmpBtn>(dialog, IDC_CELL_COLOR);
        // Both Auto boxes start checked, which disables the colour buttons. Clearing one box below
        // must enable its own button and leave the other disabled.
        EXPECT_FALSE(tableColor->isEnabled());
        EXPECT_FALSE(cellColor->isEnabled());
        Child<QCheckBox>(dialog, IDC_TABLE_COLOR_AUTO)->click();
        EXPECT_TRUE(tableColor->isEnabled());
        EXPECT_FALSE(cellColor->isEnabled());
        dialog.show();
        // Opens the colour dialog, which the handler above answers with red. This becomes
        // bgColor="#FF0000" in the markup.
        ClickButton(*tableColor);
        // Values that make no usable table: 0 rows and "x" columns each come out as 1, giving a
        // single cell, and "-0" is written as a plain 0.
        Type(dialog, IDC_TABLE_ROWS, QStringLiteral("0"));
        Type(dialog, IDC_TABLE_COLUMNS, QStringLiteral("x"));
        Type(dialog, IDC_TABLE_BORDER, QStringLiteral("-0"));
        ASSERT_EQ(PressOk(dialog), IDOK);
        EXPECT_EQ(dialog.GetHTML(), "\r\n<table bgColor=\"#FF0000\" border=\"0\">\r\n  <tr>\r\n    <td>&nbsp;</td>\r\n"
                                    "  </tr>\r\n</table>\r\n");
    }
    // The next table dialog starts on the chosen colour.
    CTableDlg again("", nullptr);
    // The first dialog is destroyed at the end of its block, so the colour must be kept somewhere
    // that outlasts a dialog object.
    EXPECT_EQ(GetButtonColor(*Child<CBmpBtn>(again, IDC_TABLE_COLOR)), RGB(255, 0, 0));
    // The border field is the spin control's own: one control on its row.
    Type(again, IDC_TABLE_BORDER, QStringLiteral("7"));
    // Text typed into the line edit has to arrive in the spin box as its value, because both ids
    // name parts of one control.
    EXPECT_EQ(Child<QSpinBox>(again, IDC_TABLE_BORDER_SPIN)->value(), 7);
    EXPECT_EQ(Child<QLineEdit>(again, IDC_TABLE_BORDER)->parentWidget(), Child<QSpinBox>(again, IDC_TABLE_BORDER_SPIN));
}

TEST(ImageDialog, PreviewSizesAndAnEmptySource)
{
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    // Starts like a PNG file but has no image data behind it, so the file exists and loading it
    // fails.
    ASSERT_TRUE(testenv::WriteFile(broken, "\x89PNG not really"));

    // The page itself is not created; its path only gives the folder that links are relative to.
    CInsImageDlg dialog(nullptr, dir.filePath(QStringLiteral("page.htm")));
    // The link written to the markup and the file shown in the preview are set separately: the
    // first is relative to the page, the second is a full path.
    dialog.SetSource(QStringLiteral("p.png"));
    dialog.SetPreviewPath(picture);
    prompt.dialogHandlers[QString::number(IDD_INSERT_IMAGE)] = [](QDialog& d) {
        d.show();
        EXPECT_TRUE(Child<CStaticPreview>(d, IDC_IMAGE_PREVIEW)->HasPicture());
        // The size fields are filled from the loaded picture, which was made 30 by 20 above.
        EXPECT_EQ(Child<QLineEdit>(d, IDC_IMAGE_WIDTH)->text(), "30");
        EXPECT_EQ(Child<QLineEdit>(d, IDC_IMAGE_HEIGHT)->text(), "20");
        // The preview paints the picture scaled into its whole area.
        CStaticPreview* preview = Child<CStaticPreview>(d, IDC_IMAGE_PREVIEW);
        const QImage shot = preview->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));
        // A point near the lower right corner shows that the picture fills the area and is not
        // merely drawn at its own size. Staying 3 pixels inside keeps clear of the edge.
        EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(Qt::blue));
        // Without a source OK leaves the dialog open.
        Child<QLineEdit>(d, IDC_IMAGE_SOURCE)->clear();
        // Clicked directly and not through PressOk, because here the dialog must refuse to close
        // and has no answer to give yet.
        Child<QPushButton>(d, IDOK)->click();
        EXPECT_TRUE(d.isVisible());
        Type(d, IDC_IMAGE_SOURCE, QStringLiteral("p.png"));
        return PressOk(d);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Clearing the source and typing it again left the sizes alone, so 30 and 20 are still
    // written.
    EXPECT_EQ(dialog.GetHTML(), "<img src=\"p.png\" width=\"30\" height=\"20\">");
    // The refused OK gave no message box either.
    EXPECT_TRUE(prompt.messages.isEmpty());

    // A picture that does not load leaves no size behind.
    CInsImageDlg second(nullptr, QString());
    second.SetPreviewPath(broken);
    prompt.dialogHandlers[QString::number(IDD_INSERT_IMAGE)] = [](QDialog& d) {
        // The width field is empty rather than 0, so no size taken from a broken file could get
        // into the markup.
        EXPECT_FALSE(Child<CStaticPreview>(d, IDC_IMAGE_PREVIEW)->HasPicture());
        EXPECT_EQ(Child<QLineEdit>(d, IDC_IMAGE_WIDTH)->text(), "");
        return PressCancel(d);
    };
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(second.GetHTML(), "");

    // "..." picks a picture: its link becomes the source and the picture is shown.
    CInsImageDlg third(nullptr, dir.filePath(QStringLiteral("page.htm")));
    // Prepared before the image dialog opens, since its browse button runs the picture dialog from
    // inside the handler below.
    AnswerPictureDialog(prompt, picture);
    prompt.dialogHandlers[QString::number(IDD_INSERT_IMAGE)] = [](QDialog& d) {
        Child<QPushButton>(d, IDC_IMAGE_BROWSE)->click();
        // The full path of the chosen file is turned into a link relative to page.htm, which lies
        // in the same folder.
        EXPECT_EQ(Child<QLineEdit>(d, IDC_IMAGE_SOURCE)->text(), "p.png");
        EXPECT_EQ(Child<QLineEdit>(d, IDC_IMAGE_WIDTH)->text(), "30");
        EXPECT_TRUE(Child<CStaticPreview>(d, IDC_IMAGE_PREVIEW)->HasPicture());
        return PressOk(d);
    };
    ASSERT_EQ(third.DoModal(), IDOK);
    EXPECT_EQ(prompt.fileDialogTitles.last(), "Select Image File");
    EXPECT_EQ(third.GetHTML(), "<img src=\"p.png\" width=\"30\" height=\"20\">");
}

TEST(ScriptDialog, TextAndKind)
{
    CFakePrompt prompt;
    CInsertScriptDlg dialog;
    EXPECT_EQ(dialog.GetKind(), kScriptHtml);
    prompt.dialogHandlers[QString::number(IDD_INSERT_SCRIPT)] = [](QDialog& d) {
        d.show();
        auto* edit = Child<QPlainTextEdit>(d, IDC_SCRIPT_TEXT);
        QTest::keyClicks(edit, QStringLiteral("alert(1);"));
        // The kind buttons are found by object name. The first one stands for JavaScript, and
        // clicking it after typing must leave the text alone.
        d.findChild<QRadioButton*>(QStringLiteral("kind0"))->click();
        return PressOk(d);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetText(), "alert(1);");
    EXPECT_EQ(dialog.GetKind(), kScriptJavaScript);
}

TEST(ComponentTableDialog, StartsFromTheExampleTableAndKeepsCountsInRange)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(compdlg::IDD_COMPONENT_TABLE)] = [](QDialog& d) {
        d.show();
        auto* columns = Child<QSpinBox>(d, compdlg::IDC_TABLE_COLUMNS);
        EXPECT_EQ(columns->value(), 2);
        EXPECT_EQ(Child<QLineEdit>(d, compdlg::IDC_TABLE_CAPTION)->text(), "Here's A Table");
        // Selecting the old value lets the typed digits replace it; otherwise they would be added
        // to the 2.
        columns->selectAll();
        QTest::keyClicks(columns, QStringLiteral("250")); // beyond 99: the box refuses the last digit
        auto* rows = Child<QSpinBox>(d, compdlg::IDC_TABLE_ROWS);
        rows->selectAll();
        QTest::keyClicks(rows, QStringLiteral("3"));
        Type(d, compdlg::IDC_TABLE_CAPTION, QStringLiteral("A & B"));
        auto* cells = Child<QLineEdit>(d, compdlg::IDC_CELL_ATTRIBUTES);
        // Type with an empty text would send no key and keep the old attributes, so the field is
        // emptied with the Delete key.
        cells->selectAll();
        QTest::keyClick(cells, Qt::Key_Delete);
        return PressOk(d);
    };
    CInsertTableArg arg;
    // Differs from the 3 typed in the dialog, so the check below shows that the answer is written
    // back over the caller's value.
    arg.rows = 7;
    ASSERT_TRUE(FillInsertTableArg(arg, nullptr));
    // Typing 250 stops at 25, since a third digit would pass the limit.
    EXPECT_EQ(arg.columns, 25);
    EXPECT_EQ(arg.rows, 3);
    EXPECT_EQ(arg.caption, "A & B");
    EXPECT_EQ(arg.tableAttributes, "BORDER=1 BGCOLOR=black");
    EXPECT_TRUE(arg.cellAttributes.isEmpty());

    // Keeps the expected markup short: three rows of one cell. The caption is escaped here, the
    // table attributes are copied as they stand, and empty cell attributes leave a bare td.
    arg.columns = 1;
    EXPECT_EQ(BuildInsertTableHTML(arg), QByteArray("<table BORDER=1 BGCOLOR=black>\r\n<caption>A &amp; B</caption>\r\n"
                                                    "<tr>\r\n<td>&nbsp;</td>\r\n</tr>\r\n<tr>\r\n<td>&nbsp;</td>\r\n</tr>\r\n"
                                                    "<tr>\r\n<td>&nbsp;</td>\r\n</tr>\r\n</table>\r\n"));

    prompt.dialogHandlers[QString::number(compdlg::IDD_COMPONENT_TABLE)] = [](QDialog& d) { return PressCancel(d); };
    CInsertTableArg kept;
    kept.rows = 5;
    // Cancel is reported as false and must leave the caller's counts untouched.
    EXPECT_FALSE(FillInsertTableArg(kept, nullptr));
    EXPECT_EQ(kept.rows, 5);
}

TEST(InsertHtmlDialog, GivesTheTextAsTyped)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(compdlg::IDD_INSERT_HTML)] = [](QDialog& d) {
        d.show();
        QTest::keyClicks(Child<QPlainTextEdit>(d, compdlg::IDC_HTML_TEXT), QStringLiteral("<b>x</b>"));
        return PressOk(d);
    };
    CInsertHTMLDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The tags come back unescaped, since the user is entering markup and not text.
    EXPECT_EQ(dialog.GetHTML(), "<b>x</b>");
}

TEST(LinkDialog, OpensWithTheUrlSelectedAndSwapsPrefixes)
{
    CFakePrompt prompt;
    CLinkDlg dialog;
    prompt.dialogHandlers[QString::number(IDD_HYPERLINK)] = [](QDialog& d) {
        d.show();
        QLineEdit* url = Child<QLineEdit>(d, IDC_LINK_URL);
        QComboBox* type = Child<QComboBox>(d, IDC_LINK_TYPE);
        EXPECT_EQ(type->currentText(), "http:");
        // The whole URL is selected at the start, so the typing below replaces the prefix as well.
        EXPECT_EQ(url->selectedText(), "http://");
        QTest::keyClicks(url, QStringLiteral("HTTPS://Example.org/"));
        ChooseItem(type, 3);
        EXPECT_EQ(url->text(), "gopher://Example.org/");
        ChooseItem(type, 4);
        EXPECT_EQ(url->text(), "http://Example.org/");
        // From item 4 the keys pass items 3, 2 and 1, so each swap must find the prefix left by
        // the one before. Item 0 has no prefix and leaves the bare address.
        ChooseItem(type, 0);
        EXPECT_EQ(url->text(), "Example.org/");
        return PressOk(d);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetURL(), "Example.org/");
}

TEST(ImageFileDialog, PreviewsPicturesOnlyWhileShowPreviewIsChecked)
{
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    // Holds only the GIF signature, so it looks like a picture by name and first bytes but cannot
    // be loaded.
    const QString broken = dir.filePath(QStringLiteral("broken.gif"));
    ASSERT_TRUE(testenv::WriteFile(text, "x"));
    ASSERT_TRUE(testenv::WriteFile(broken, "GIF89a"));
    // The setting is shared by the dialogs of this class and outlives them, so it is put into a
    // known state before the first is made.
    CPreviewDlg2::ShowPreview() = true;
    auto field = [](QWidget& d, int id) { return Child<QLabel>(d, id)->text(); };
    {
        CPreviewDlg2 dialog(true, QStringLiteral("jpg"), QString(), QStringLiteral("All Files (*)"));
        dialog.setDirectory(dir.path());
        dialog.show();
        QCheckBox* show = Child<QCheckBox>(dialog, IDC_SHOW_PREVIEW);
        EXPECT_TRUE(show->isChecked());
        // The signal is sent by hand, so the test does not depend on the file list having been
        // read or on a selection in it.
        emit dialog.currentChanged(picture);
        EXPECT_EQ(CPreviewDlg2::PreviewedPath(), picture);
        EXPECT_EQ(field(dialog, IDC_PREVIEW_WIDTH), "Width: 30 pixels");
        EXPECT_EQ(field(dialog, IDC_PREVIEW_HEIGHT), "Height: 20 pixels");
        EXPECT_FALSE(field(dialog, IDC_PREVIEW_DEPTH).isEmpty());
        const QImage shot = Child<QWidget>(dialog, IDC_PREVIEW_BUTTON)->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));

        // A file that is no picture must empty the labels; otherwise the 30 pixels of the picture
        // before would stand beside it.
        emit dialog.currentChanged(text);
        EXPECT_EQ(field(dialog, IDC_PREVIEW_WIDTH), "");
        // The picture is shown again first, so that the broken file has something to clear.
        emit dialog.currentChanged(picture);
        emit dialog.currentChanged(broken);
        EXPECT_EQ(CPreviewDlg2::PreviewedPath(), "");
        EXPECT_EQ(field(dialog, IDC_PREVIEW_HEIGHT), "");

        // Cleared, the box stops every preview; checked again, the selected file shows.
        emit dialog.currentChanged(picture);
        show->click();
        EXPECT_FALSE(CPreviewDlg2::ShowPreview());
        EXPECT_EQ(CPreviewDlg2::PreviewedPath(), "");
        EXPECT_EQ(field(dialog, IDC_PREVIEW_WIDTH), "");
        // Reported while the preview is off: nothing is shown.
        emit dialog.currentChanged(picture);
        EXPECT_EQ(CPreviewDlg2::PreviewedPath(), "");
        EXPECT_EQ(field(dialog, IDC_PREVIEW_WIDTH), "");
        // No new signal is sent before this click, so the width can only come back if the dialog
        // still knows the file reported while the preview was off.
        show->click();
        EXPECT_EQ(field(dialog, IDC_PREVIEW_WIDTH), "Width: 30 pixels");
        // Leaves the box cleared, which is the state the next dialog has to start with.
        show->click();
    }
    // The box stays as it was left for the next dialog.
    CPreviewDlg2 next(true, QStringLiteral("jpg"), QString(), QStringLiteral("All Files (*)"));
    EXPECT_FALSE(Child<QCheckBox>(next, IDC_SHOW_PREVIEW)->isChecked());
    // Put back because the value would otherwise carry over into other tests of the same run.
    CPreviewDlg2::ShowPreview() = true;
}

TEST_F(InsertDialogsTest, TheResourceManagersImageOpensTheImageDialogPrefilled)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("img")));
    const QString picture = dir.filePath(QStringLiteral("img/a.png"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    QString shownSource;
    // The generator is called directly here, without a command or a code window, so the handler is
    // registered by hand instead of through Run.
    prompt.dialogHandlers[QString::number(IDD_INSERT_IMAGE)] = [&](QDialog& d) {
        d.show();
        shownSource = Child<QLineEdit>(d, IDC_IMAGE_SOURCE)->text();
        return PressOk(d);
    };
    // The link and the picture file are separate arguments: the link fills the source field, and
    // the file supplies the size of 12 by 8.
    const QByteArray html = GetHtmlGenerators()->GetResourceImageHTML(
        nullptr, dir.filePath(QStringLiteral("page.htm")), QStringLiteral("img/a.png"), picture);
    EXPECT_EQ(shownSource, "img/a.png");
    EXPECT_EQ(html, "<img src=\"img/a.png\" width=\"12\" height=\"8\">");
    // Cancel inserts nothing.
    prompt.dialogHandlers.clear();
    // No handler is registered any more, so the dialog ends without an OK and the markup is empty.
    EXPECT_EQ(GetHtmlGenerators()->GetResourceImageHTML(nullptr, QString(), QStringLiteral("a.png"), picture), "");
}
