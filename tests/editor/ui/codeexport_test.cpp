// Export and Copy as RTF from a code window opened from a file, through the commands.
#include "codewindowfixture.h"

#include "editor/editor_ids.h"
#include "editor/ui/asciidlg.h"
#include "editor/ui/codeexportcommands.h"
#include "support/codewindowapp.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace {
using B = QsciScintillaBase;

class CodeExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The export commands are installed before the window exists, so they are in place when
        // the tests execute them through it.
        InstallCodeExport();
        win = std::make_unique<CCodeWindowApp>();
    }
    // The window goes first, while the fakes it may still reach are alive. The member order, with
    // win last, gives the same sequence.
    void TearDown() override { win.reset(); }

    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(CodeExportTest, CopyAsRtfPutsTheSelectionOrTheWholeTextOnTheClipboard)
{
    // After C++ escaping the script holds two backslashes between quotes. RTF doubles each, so
    // four are expected below; braces also gain a backslash, a tab becomes \tab and a line end
    // becomes \par.
    CScintillaMDIView* view = win->OpenScript("if (a) {\r\n\tb = '\\\\';\r\n}\r\n");
    ASSERT_TRUE(view);
    view->setFocus();
    // Cleared first, so whatever is found afterwards comes from the command.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(win->Execute(ID_EDIT_COPY_AS_RTF));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl")) << rtf.toStdString();
    // The escaped brace and \par belong to the text; the last brace closes the RTF group itself.
    EXPECT_TRUE(rtf.endsWith("\\}\\par\r\n}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\{\\par\r\n")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\tab ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\\\\\\\")) << rtf.toStdString();
    // The keyword "if" is coloured differently from the rest.
    EXPECT_GE(rtf.count("\\cf"), 3) << rtf.toStdString();
    EXPECT_EQ(data->text(), QStringLiteral("if (a) {\r\n\tb = '\\\\';\r\n}\r\n"));

    // Positions 4 to 5 cover just the "a" of "if (a)".
    view->GetCtrl().send(B::SCI_SETSEL, 4, 5);
    ASSERT_TRUE(win->Execute(ID_EDIT_COPY_AS_RTF));
    // The data is fetched again, because the second copy replaced the clipboard's content and the
    // earlier pointer belonged to the first.
    data = QApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), QStringLiteral("a"));
    // The blank ends the control word before it and is not text. With no line end selected there
    // is no \par before the closing brace.
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).endsWith(" a}")) << data->data("text/rtf").toStdString();
}

TEST_F(CodeExportTest, CopyAsRtfWritesAccentedLettersAsUnicodeEscapes)
{
    CScintillaMDIView* view = win->OpenScript("s = 'd\xC3\xA9j\xC3\xA0 \xE2\x82\xAC';\n");
    ASSERT_TRUE(view);
    ASSERT_TRUE(win->Execute(ID_EDIT_COPY_AS_RTF));
    const QByteArray rtf = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf"));
    // The UTF-8 pairs and the triple become single code points: 0xE9 is 233, 0xE0 is 224 and
    // 0x20AC is 8364. The "?" is what a reader without Unicode support shows.
    EXPECT_TRUE(rtf.contains("d\\u233?j\\u224? \\u8364?")) << rtf.toStdString();
    // RTF is a 7-bit format. The cast matters because a signed char above 0x7F would be negative
    // and pass the comparison.
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << rtf.toStdString();
}

TEST_F(CodeExportTest, ExportWritesXhtmlOrRtfByTheChosenExtension)
{
    CScintillaMDIView* view = win->OpenScript("x = 1 < 2;\n");
    ASSERT_TRUE(view);
    view->setFocus();
    // Given without an extension, so the command has to add ".html" itself; the title shows the
    // completed name.
    const QString html = win->dir.filePath(QStringLiteral("out"));
    prompt.fileAnswers.enqueue(html);
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{QStringLiteral("Save file as...")});
    EXPECT_EQ(prompt.lastFolders.value(0), win->dir.filePath(QStringLiteral("s1")));
    const QByteArray page = testenv::ReadFile(html + QStringLiteral(".html"));
    EXPECT_TRUE(page.contains("<title>out.html</title>\r\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("&lt;") && !page.contains("<br />\n")) << page.toStdString();

    // The upper-case extension must select RTF as well.
    const QString rtf = win->dir.filePath(QStringLiteral("out.RTF"));
    prompt.fileAnswers.enqueue(rtf);
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    EXPECT_TRUE(testenv::ReadFile(rtf).startsWith("{\\rtf1"));

    // An unwritable place gets the message and no file.
    prompt.fileAnswers.enqueue(win->dir.filePath(QStringLiteral("missing/dir/x.html")));
    // Execute still returns true, since the command was handled; the failure shows only in the
    // message, the first of this test.
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Could not save file ")));
}

TEST_F(CodeExportTest, ExportNeverReplacesThePageBeingExported)
{
    const QString page = win->dir.filePath(QStringLiteral("page.html"));
    const QByteArray text = "<p>a &amp; b</p>\n";
    ASSERT_TRUE(testenv::WriteFile(page, text));
    CScintillaMDIView* view = win->ViewOf(win->Open(page));
    ASSERT_TRUE(view);
    view->setFocus();
    const QString proposed = win->dir.filePath(QStringLiteral("page"));

    // The proposed name completed to the page's own: asked first, No keeps it.
    prompt.fileAnswers.enqueue(proposed);
    prompt.answers.enqueue(IDNO);
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    EXPECT_EQ(prompt.lastFolders.value(0), proposed);
    ASSERT_EQ(prompt.messages.size(), 1);
    // The dialog returned "page", and only the completed "page.html" exists, so the command has to
    // ask by itself.
    EXPECT_EQ(prompt.messages[0].text, page + QStringLiteral(" already exists.\nDo you want to replace it?"));
    // Yes, or the full name chosen in the dialog: refused with a message.
    prompt.fileAnswers.enqueue(proposed);
    prompt.answers.enqueue(IDYES);
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    prompt.fileAnswers.enqueue(page);
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    // The four messages are the question answered No, the question answered Yes, its refusal, and
    // the refusal for the full name, which brings no question first. The refusals are therefore at
    // 2 and 3.
    ASSERT_EQ(prompt.messages.size(), 4);
    for (int i : {2, 3})
        EXPECT_TRUE(prompt.messages[i].text.startsWith(page + QStringLiteral(" is the document being exported")))
            << prompt.messages[i].text.toStdString();
    // The file, the modified flag and the text in the window are each checked, since a refused
    // export must leave all three as they were.
    EXPECT_EQ(testenv::ReadFile(page), text);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_EQ(view->GetCtrl().GetText(), text);

    // Another existing file is replaced once the user says so.
    const QString other = win->dir.filePath(QStringLiteral("other.html"));
    ASSERT_TRUE(testenv::WriteFile(other, "old"));
    prompt.fileAnswers.enqueue(win->dir.filePath(QStringLiteral("other")));
    prompt.answers.enqueue(IDYES);
    ASSERT_TRUE(win->Execute(ID_FILE_EXPORT));
    // The page's own "&amp;" is exported as visible text: its "&" is escaped, and "amp" follows in
    // a span of its own.
    EXPECT_TRUE(testenv::ReadFile(other).contains(">&amp;</span><span class=\"S11\">amp</span>")) << testenv::ReadFile(other).toStdString();
}

TEST(AsciiDialog, SwitchesBetweenTheTwoHalves)
{
    CASCIIDlg dialog;
    // Shown first, because the children of a hidden dialog never report themselves as visible.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ASCII Character Codes"));
    auto* lower = dialog.findChild<QLabel*>(QStringLiteral("1078"));
    auto* upper = dialog.findChild<QLabel*>(QStringLiteral("1080"));
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("1079"));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("1"));
    // The children are looked up by number as object name; a missing one gives null and must stop
    // the test before it is used.
    ASSERT_TRUE(lower && upper && button && close);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_TRUE(lower->isVisible());
    EXPECT_FALSE(upper->isVisible());
    // The button names the half it switches to, not the one on view, so its text changes with each
    // click.
    EXPECT_EQ(button->text(), QStringLiteral("128 to 255"));
    button->click();
    EXPECT_FALSE(lower->isVisible());
    EXPECT_TRUE(upper->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("0 to 127"));
    button->click();
    EXPECT_TRUE(lower->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("128 to 255"));
    close->click();
    // Close ends the dialog as accepted, not as rejected.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
