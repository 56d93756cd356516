// Code templates and new-document templates in real code windows: Ctrl+Space
// lists or inserts, the caret mark and the indentation, fields asked through the
// property list, the picker and the manager, Save as Template and New from Template.
#include "editor/codetemplates.h"
#include "editor/editor_ids.h"
#include "editor/ui/autocompletelayer.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/doctemplatedlgs.h"
#include "editor/ui/templatecommands.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "foundation/text/textbuffer.h"
#include "foundation/ui/propertylistdlg.h"
#include "support/codewindowapp.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include "support/controlbyid.h"

namespace {
using B = QsciScintillaBase;

// Runs the template commands against a real code window and compares the exact document bytes, the
// caret position and the files left on disk. Templates are plain files, so a test writes them
// first, then opens a window, then executes a command. Dialogs do not wait for a person: the
// handler registered in the fake prompt under the dialog's id plays the user, and its return value
// stands for the button pressed. A handler must therefore be registered before the command that
// opens its dialog. Message boxes take their replies from a queue of answers in the order they
// appear. The folders, the description file and the field prompter outlive a single test, so they
// are reset around each one.
class TemplatesTest : public ::testing::Test {
protected:
    // Starts from empty template folders, because tests compare exact list contents and counts,
    // and a file left by an earlier run would add an entry. The commands and the prompter are
    // installed before the window is created.
    void SetUp() override
    {
        InstallTemplateCommands();
        InstallPropertyListPrompter();
        QDir(CodeTemplateFolder()).removeRecursively();
        QDir(DocTemplateFolder()).removeRecursively();
        QFile::remove(DocTemplateDescriptionFile());
        win = std::make_unique<CCodeWindowApp>();
    }
    // Destroys the window first, while the prompter and the files it may use still exist. The
    // prompter is then cleared so that it does not carry over into the next test.
    void TearDown() override
    {
        win.reset();
        InstallTemplateFieldPrompter(nullptr);
        QDir(CodeTemplateFolder()).removeRecursively();
        QDir(DocTemplateFolder()).removeRecursively();
        QFile::remove(DocTemplateDescriptionFile());
    }
    // The title becomes the file name through CodeTemplatePath, and the text is written as bytes,
    // so \xA9 lands in the file as one byte. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    static void Template(const QString& title, const QByteArray& text)
    {
        ASSERT_TRUE(testenv::WriteFile(CodeTemplatePath(title), text));
    }
    // A code window whose text is `text` with the caret at its end.
    CScintillaMDIView* Window(const QByteArray& text)
    {
        CScintillaMDIView* view = win->OpenScript(text);
        // EXPECT is used because an ASSERT can only stand in a function returning void.
        EXPECT_NE(view, nullptr);
        view->GetCtrl().send(B::SCI_DOCUMENTEND);
        // The main window is made active before the control takes the focus, since a widget in an
        // inactive window does not receive keyboard focus.
        QApplication::setActiveWindow(win->mainWnd);
        view->GetCtrl().setFocus();
        return view;
    }
    // Reads the entries of the completion list in the order shown. Without a list window the
    // result is empty, so a comparison with the expected titles fails instead of crashing.
    static QStringList ListItems(CScintillaMDIView* view)
    {
        QStringList items;
        if (QListWidget* list = view->GetCtrl().CompletionLayer().ListWindow())
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        return items;
    }
    // The caret as a byte offset from the start of the document. The expected texts are ASCII, so
    // it can be counted in characters.
    static long Caret(CScintillaMDIView* view) { return view->GetCtrl().send(B::SCI_GETCURRENTPOS); }

    // Built together with the fixture, so it is in place before SetUp creates the window and until
    // after TearDown has destroyed it.
    CFakePrompt prompt;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(TemplatesTest, CtrlSpaceListsEveryMatchAndThePickedOneReplacesTheWord)
{
    // Two titles begin with the typed "fo" and one does not, so the list must both filter and
    // offer a choice. With a single match there would be no list to pick from.
    Template("for", "for (;;)\r\n{\r\n}");
    Template("foreach", "for (var k in \xA9)");
    Template("while", "while ()");
    CScintillaMDIView* view = Window("x; fo");
    ASSERT_TRUE(win->Execute(ID_EXPAND_CODE_TEMPLATE));
    ASSERT_TRUE(view->GetCtrl().send(B::SCI_AUTOCACTIVE));
    EXPECT_EQ(ListItems(view), QStringList({"for", "foreach"}));
    EXPECT_EQ(view->GetCtrl().GetText(), "x; fo"); // nothing inserted yet

    // The user moves to the second entry and takes it with Return.
    QTest::keyClick(&view->GetCtrl(), Qt::Key_Down);
    QTest::keyClick(&view->GetCtrl(), Qt::Key_Return);
    // The typed "fo" is gone, the \xA9 mark has been taken out and a line break follows the
    // template.
    EXPECT_EQ(view->GetCtrl().GetText(), "x; for (var k in )\n");
    // The caret stands where the mark was: 3 characters of "x; " plus 14 of "for (var k in " make
    // 17.
    EXPECT_EQ(Caret(view), 17);
    EXPECT_FALSE(view->GetCtrl().send(B::SCI_AUTOCACTIVE));

    // No match: nothing is shown; a selection: nothing happens.
    view->GetCtrl().SetText("zz");
    view->GetCtrl().send(B::SCI_DOCUMENTEND);
    win->Execute(ID_EXPAND_CODE_TEMPLATE);
    EXPECT_FALSE(view->GetCtrl().send(B::SCI_AUTOCACTIVE));
    view->GetCtrl().SetText("fo");
    // The selected "fo" would match two templates if it were merely typed before the caret, so an
    // inactive list here is due to the selection.
    view->GetCtrl().send(B::SCI_SETSEL, 0, 2);
    win->Execute(ID_EXPAND_CODE_TEMPLATE);
    EXPECT_FALSE(view->GetCtrl().send(B::SCI_AUTOCACTIVE));
    EXPECT_EQ(view->GetCtrl().GetText(), "fo");
}

TEST_F(TemplatesTest, ASingleMatchIsInsertedAtOnceWithTheIndentationContinued)
{
    // The mark sits inside the first line, and the third line has four spaces of its own, which
    // must be added to the indentation and not replaced by it.
    Template("for", "for (var i = 0; i < \xA9; i++)\r\n{\r\n    \r\n}");
    CScintillaMDIView* view = Window("// top\r\n\tx = fo");
    ASSERT_TRUE(win->Execute(ID_EXPAND_CODE_TEMPLATE));
    EXPECT_FALSE(view->GetCtrl().send(B::SCI_AUTOCACTIVE));
    // Later lines are indented to the column where the template began. The text before it, a tab
    // and "x = ", becomes the same tab and four spaces, so "{" follows "\t    " and the line with
    // four spaces of its own gets eight after the tab. The breaks are \r\n, as in the document,
    // also the one added at the end.
    const QByteArray expected = "// top\r\n\tx = for (var i = 0; i < ; i++)\r\n\t    {\r\n\t        \r\n\t    }\r\n";
    EXPECT_EQ(view->GetCtrl().GetText(), expected);
    // The mark's position counted in bytes: 8 for "// top\r\n", 5 for the tab and "x = ", and 20
    // for the template up to the mark, 33 in all.
    EXPECT_EQ(Caret(view), qsizetype(QByteArray("// top\r\n\tx = for (var i = 0; i < ").size()));
    // One undo step takes it all back.
    view->GetCtrl().send(B::SCI_UNDO);
    // Removing the typed word and inserting the template must form one undo group. As two groups,
    // a single undo would leave the line without "fo".
    EXPECT_EQ(view->GetCtrl().GetText(), "// top\r\n\tx = fo");
}

TEST_F(TemplatesTest, AFieldHeaderAsksThroughThePropertyListAndCancelInsertsNothing)
{
    // The first line is a field list in brackets: each entry gives a name, a control type, an
    // empty string here and a starting value. The body refers to a field as [Name].
    Template("function", "[[\"Name\" \"Edit\" \"\" \"myFunction\"][\"Args\" \"Edit\" \"\" \"\"]]\r\nfunction [Name]([Args])\r\n{\r\n\xA9\r\n}");
    CScintillaMDIView* view = Window("function");
    prompt.dialogHandlers["5150"] = [](QDialog& d) {
        // The cast is unchecked, so this handler may only be registered for the id under which the
        // property list dialog is shown. Items keep the order of the header: 0 is Name, 1 is Args.
        auto& dialog = static_cast<CPropertyListDlg&>(d);
        dialog.GetList()->GetItem(0)->value = "greet";
        dialog.GetList()->GetItem(1)->value = "who";
        return IDOK;
    };
    ASSERT_TRUE(win->Execute(ID_EXPAND_CODE_TEMPLATE));
    // The header is dropped together with its line break, so the text starts at "function". The
    // template's \r\n became \n in this window, whose text had no \r\n.
    EXPECT_EQ(view->GetCtrl().GetText(), "function greet(who)\n{\n\n}\n");
    // 19 characters of "function greet(who)", a break, "{" and another break put the caret at 22,
    // on the empty line that held the mark.
    EXPECT_EQ(Caret(view), 22);

    prompt.dialogHandlers["5150"] = [](QDialog&) { return IDCANCEL; };
    view->GetCtrl().SetText("function");
    // The word has to stand directly before the caret to be looked up, so the caret is moved to
    // the end after the text is replaced.
    view->GetCtrl().send(B::SCI_DOCUMENTEND);
    win->Execute(ID_EXPAND_CODE_TEMPLATE);
    EXPECT_EQ(view->GetCtrl().GetText(), "function");
}

TEST_F(TemplatesTest, ThePickerInsertsTheChosenTitleOverTheSelection)
{
    Template("for", "for ()");
    Template("foreach", "for (k in o)\r\n{\xA9}");
    CScintillaMDIView* view = Window("  old text");
    // Selects "old", positions 2 to 5, leaving two spaces before it as the indentation to
    // continue.
    view->GetCtrl().send(B::SCI_SETSEL, 2, 5);
    prompt.dialogHandlers[QString::number(IDD_CODE_TEMPLATE_PICK)] = [](QDialog& d) {
        // Typing in the edit field moves the list's current row. "for" is too short to match
        // "fore", so the choice can only be "foreach".
        QTest::keyClicks(Child<QLineEdit>(d, IDC_PICK_EDIT), "fore");
        EXPECT_EQ(Child<QListWidget>(d, IDC_PICK_LIST)->currentItem()->text(), "foreach");
        d.accept();
        return IDOK;
    };
    ASSERT_TRUE(win->Execute(ID_INSERT_CODE_TEMPLATE));
    EXPECT_EQ(view->GetCtrl().GetText(), "  for (k in o)\n  {}\n text");
    // 14 characters for the first line with its two spaces, one break, two spaces of continued
    // indentation and "{" give 18, between the braces.
    EXPECT_EQ(Caret(view), 18);

    // OK without a selection looks up ".txt": a line break replaces the selection.
    view->GetCtrl().send(B::SCI_SETSEL, 0, 2);
    prompt.dialogHandlers[QString::number(IDD_CODE_TEMPLATE_PICK)] = [](QDialog& d) {
        // In Qt, clearing the selection does not by itself reset the current item. The picker must
        // therefore go by what is selected, or it would insert the current title.
        Child<QListWidget>(d, IDC_PICK_LIST)->clearSelection();
        d.accept();
        return IDOK;
    };
    win->Execute(ID_INSERT_CODE_TEMPLATE);
    EXPECT_TRUE(view->GetCtrl().GetText().startsWith("\nfor (k in o)"));
}

TEST_F(TemplatesTest, TheManagerSavesANewTemplateFromTheSelectionAndDeletesOne)
{
    Template("old", "old text");
    CScintillaMDIView* view = Window("if (a) { b(); }");
    view->GetCtrl().send(B::SCI_SETSEL, 0, 6);
    QStringList titlesAsked;
    // Answers the request for a title each time it is made. The list of titles given so far
    // doubles as the counter that tells the first call from the second.
    prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [&titlesAsked](QDialog& d) {
        // The first title is taken, the second is free.
        const char* title = titlesAsked.isEmpty() ? "old" : "cond";
        titlesAsked << title;
        QTest::keyClicks(Child<QLineEdit>(d, IDC_GETSTR_TEXT), title);
        d.accept();
        return IDOK;
    };
    // The order matters, as the replies are used up in turn: the notice about the taken title
    // comes while naming, the confirmation only when "old" is deleted.
    prompt.answers << IDOK /* duplicate notice */ << IDOK /* confirm delete */;
    prompt.dialogHandlers[QString::number(IDD_MANAGE_CODE_TEMPLATES)] = [](QDialog& d) {
        auto* list = Child<QListWidget>(d, IDC_TEMPLATE_LIST);
        // The naming is already over when this handler runs: the new template is the current row
        // and holds the six selected characters.
        EXPECT_EQ(list->currentItem()->text(), "cond");
        EXPECT_EQ(Child<QPlainTextEdit>(d, IDC_TEMPLATE_CODE)->toPlainText(), "if (a)");
        EXPECT_TRUE(Child<QPushButton>(d, IDC_TEMPLATE_UPDATE)->isEnabled());
        QTest::mouseClick(Child<QPushButton>(d, IDC_TEMPLATE_UPDATE), Qt::LeftButton);
        // The button is enabled while the new text is unsaved and goes grey after the click has
        // stored it.
        EXPECT_FALSE(Child<QPushButton>(d, IDC_TEMPLATE_UPDATE)->isEnabled());

        // Delete "old" after confirming.
        list->setCurrentItem(list->findItems("old", Qt::MatchExactly).first());
        EXPECT_EQ(Child<QPlainTextEdit>(d, IDC_TEMPLATE_CODE)->toPlainText(), "old text");
        QTest::mouseClick(Child<QPushButton>(d, IDC_TEMPLATE_DELETE), Qt::LeftButton);
        // Only "cond" remains, and the selection has to move to it, since the row that was current
        // no longer exists.
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentItem()->text(), "cond");
        QTest::mouseClick(Child<QPushButton>(d, IDCANCEL), Qt::LeftButton);
        return IDCANCEL;
    };
    ASSERT_TRUE(win->Execute(ID_MANAGE_CODE_TEMPLATES));
    EXPECT_EQ(titlesAsked, QStringList({"old", "cond"}));
    ASSERT_GE(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, "Code template exists. Please choose another name");
    EXPECT_EQ(prompt.messages[1].text, "Are you sure you want to delete old");
    // The file holds just the selection. The line break seen after an inserted template is added
    // on insertion and is not stored.
    EXPECT_EQ(testenv::ReadFile(CodeTemplatePath("cond")), "if (a)");
    EXPECT_FALSE(QFile::exists(CodeTemplatePath("old")));
    EXPECT_EQ(view->GetCtrl().GetText(), "if (a) { b(); }"); // the document is untouched
}

TEST_F(TemplatesTest, EditedTextIsOfferedForSavingAndConfirmDeleteIsRemembered)
{
    Template("a", "first");
    Window("");
    // Queued before the manager opens, because the question comes while the dialog is closing,
    // inside the same command.
    prompt.answers << IDOK; // save changes to a
    prompt.dialogHandlers[QString::number(IDD_MANAGE_CODE_TEMPLATES)] = [](QDialog& d) {
        auto* code = Child<QPlainTextEdit>(d, IDC_TEMPLATE_CODE);
        EXPECT_EQ(code->toPlainText(), "first");
        code->setFocus();
        // The caret starts elsewhere in the editor, so it is moved to the end for the new line to
        // follow "first". The later Set Cursor click then puts the mark after "second".
        code->moveCursor(QTextCursor::End);
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, "second");
        QTest::mouseClick(Child<QPushButton>(d, IDC_TEMPLATE_SET_CURSOR), Qt::LeftButton);
        Child<QCheckBox>(d, IDC_TEMPLATE_CONFIRM_DELETE)->click();
        d.reject();
        return IDCANCEL;
    };
    win->Execute(ID_MANAGE_CODE_TEMPLATES);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Would you like to save changes to template a");
    // The edit field holds a bare line feed for Return, while the file gets \r\n, and the caret
    // mark is written as the single byte \xA9.
    EXPECT_EQ(testenv::ReadFile(CodeTemplatePath("a")), "first\r\nsecond\xA9");
    // Starts at 1 so that the 0 expected below can only come from the stored setting.
    short confirm = 1;
    EXPECT_TRUE(theSettings.GetInt("General", "ConfirmDel", confirm));
    EXPECT_EQ(confirm, 0);
    // The fixture does not reset the settings, so the confirmation is switched on again here.
    // Otherwise a later test that deletes a template would not be asked.
    theSettings.SetInt("General", "ConfirmDel", 1);
}

TEST_F(TemplatesTest, SaveAsTemplateWritesTheFileAndItsDescription)
{
    CScintillaMDIView* view = Window("<html><body>Hi</body></html>");
    const QString original = view->GetDocPathName();
    prompt.dialogHandlers[QString::number(IDD_SAVE_AS_TEMPLATE)] = [](QDialog& d) {
        auto* ok = Child<QPushButton>(d, IDOK);
        // A template needs a name: OK stays disabled until something is typed. The description is
        // not needed for it.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(Child<QLineEdit>(d, IDC_SAVE_TEMPLATE_NAME), "page.htm");
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClicks(Child<QPlainTextEdit>(d, IDC_SAVE_TEMPLATE_DESCRIPTION), "A plain page");
        QTest::mouseClick(ok, Qt::LeftButton);
        // The click on OK ends the dialog itself, so the handler passes on the dialog's own
        // result. Had OK refused, this would count as a cancel.
        return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
    ASSERT_TRUE(win->Execute(ID_FILE_SAVE_AS_TEMPLATE));
    EXPECT_EQ(testenv::ReadFile(DocTemplateFolder() + "page.htm"), "<html><body>Hi</body></html>");
    CIniFile ini;
    ini.Load(DocTemplateDescriptionFile());
    QString description;
    ini.GetString("Description", "page.htm", description);
    EXPECT_EQ(description, "A plain page");
    // The window now shows the template: further saves go there.
    EXPECT_EQ(QFileInfo(view->GetDocPathName()), QFileInfo(DocTemplateFolder() + "page.htm"));
    EXPECT_NE(view->GetDocPathName(), original);

    // Saving again under the same name, chosen from the list, replaces file and description.
    view->GetCtrl().SetText("new");
    prompt.dialogHandlers[QString::number(IDD_SAVE_AS_TEMPLATE)] = [](QDialog& d) {
        auto* list = Child<QListWidget>(d, IDC_SAVE_TEMPLATE_LIST);
        list->setCurrentRow(0);
        // Choosing a row fills in both the name and the stored description, so accepting without
        // further typing overwrites that same template.
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SAVE_TEMPLATE_NAME)->text(), "page.htm");
        auto* description = Child<QPlainTextEdit>(d, IDC_SAVE_TEMPLATE_DESCRIPTION);
        EXPECT_EQ(description->toPlainText(), "A plain page");
        description->clear();
        d.accept();
        return IDOK;
    };
    win->Execute(ID_FILE_SAVE_AS_TEMPLATE);
    EXPECT_EQ(testenv::ReadFile(DocTemplateFolder() + "page.htm"), "new");
    CIniFile again;
    again.Load(DocTemplateDescriptionFile());
    // An empty description removes the key. GetString reports false instead of returning an empty
    // text.
    EXPECT_FALSE(again.GetString("Description", "page.htm", description));
}

TEST_F(TemplatesTest, NewFromTemplateFillsTheNewDocument)
{
    ASSERT_TRUE(testenv::WriteFile(DocTemplateFolder() + "plain.htm", "<p>plain</p>"));
    ASSERT_TRUE(testenv::WriteFile(DocTemplateFolder() + "titled.htm", "[[\"Title\" \"Edit\" \"\" \"T\"]]\r\n<title>[Title]</title>\xA9"));
    ASSERT_TRUE(testenv::WriteFile(DocTemplateDescriptionFile(), "[Description]\r\nplain.htm=Plain one\r\n"));
    // Registers a handler that picks the given name, or nothing for an empty one, then creates a
    // document and returns its view. The name is captured by value, because the handler stays
    // registered after this call has returned.
    const auto choose = [this](const QString& name) {
        prompt.dialogHandlers[QString::number(IDD_NEW_DOCUMENT)] = [name](QDialog& d) {
            auto* list = Child<QListWidget>(d, IDC_NEW_DOCUMENT_LIST);
            EXPECT_EQ(list->count(), 2);
            // It opens with the first template chosen and its description shown.
            EXPECT_EQ(list->currentRow(), 0);
            EXPECT_TRUE(list->item(0)->isSelected());
            EXPECT_EQ(Child<QLabel>(d, IDC_NEW_DOCUMENT_DESCRIPTION)->text(), "Plain one");
            if (name.isEmpty()) {
                list->clearSelection();
            } else {
                list->setCurrentItem(list->findItems(name, Qt::MatchExactly).first());
                if (name == "plain.htm") {
                    EXPECT_EQ(Child<QLabel>(d, IDC_NEW_DOCUMENT_DESCRIPTION)->text(), "Plain one");
                }
            }
            d.accept();
            return IDOK;
        };
        // The choice and the creation are two steps: the dialog only leaves a pending template,
        // and OnFileNew fills the new document from it. In the opposite order the document would
        // be created before anything was chosen.
        EXPECT_TRUE(ChooseNewDocumentTemplate(win->mainWnd));
        win->app->OnFileNew();
        const auto docs = win->app->GetDocTemplates().first()->GetDocuments();
        // The newest document is the last in the list, which also holds those from earlier calls.
        return docs.isEmpty() ? nullptr : CCodeWindowApp::ViewOf(qobject_cast<CScintillaMDIDoc*>(docs.last()));
    };
    CScintillaMDIView* plain = choose("plain.htm");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCtrl().GetText(), "<p>plain</p>");
    // The pending template is used up by the new document, so the next one does not receive it
    // again.
    EXPECT_TRUE(GetPendingTemplate().isEmpty());

    prompt.dialogHandlers["5150"] = [](QDialog& d) {
        static_cast<CPropertyListDlg&>(d).GetList()->GetItem(0)->value = "Home";
        return IDOK;
    };
    CScintillaMDIView* titled = choose("titled.htm");
    ASSERT_NE(titled, nullptr);
    // The field header and the mark are gone and a line break is added, as with a code template.
    // The plain template above, with neither header nor mark, arrived without one.
    EXPECT_EQ(titled->GetCtrl().GetText(), "<title>Home</title>\n");

    // Accepting with nothing selected still creates a document, but an empty one.
    CScintillaMDIView* none = choose(QString());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetCtrl().GetText(), "");
}

} // namespace
