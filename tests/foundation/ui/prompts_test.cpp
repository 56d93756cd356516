/*
 * Drives modal dialogs and linked list and edit controls with simulated clicks and keys, then
 * checks the code, text or stored data they leave behind. For a modal dialog, a handler goes into
 * CFakePrompt under the dialog's id written as a decimal string, and DoModal then runs that
 * handler on the live dialog. The handler finds controls by number, acts on them and returns the
 * code DoModal passes back, so it has to be registered before DoModal is called. Questions and
 * file pickers are answered from queues in the same fake, which also records what was asked.
 */
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "foundation/ui/choicedlg.h"
#include "foundation/ui/dirlist.h"
#include "foundation/ui/getdirbutton.h"
#include "foundation/ui/getstr.h"
#include "foundation/ui/pickedit.h"
#include "foundation/ui/picklist.h"
#include "foundation/ui/zvmessage.h"
#include "platform/stringtable.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Controls carry their numeric id as object name, so the lookup is by decimal text and by type. A
// wrong id or a wrong T gives null, which most callers here dereference without a check.
template <class T>
T* Control(QWidget& dialog, int id)
{
    return dialog.findChild<T*>(QString::number(id));
}

// Shows the dialog as the prompt service does, lets the test act on it and gives
// back the code it ended with.
int Finish(QDialog& d)
{
    // Everything except Accepted becomes IDCANCEL, so buttons that end a dialog in another way
    // can't be told apart by this code; the tests read the dialog's own getters for that.
    return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// ASSERT_NE needs a void function and leaves only this helper, so the calling test goes on after a
// missing button; the streamed id tells which one it was.
void Click(QDialog& d, int id)
{
    QPushButton* b = Control<QPushButton>(d, id);
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST(GetStr, OkOnlyWithText)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& d) {
        d.show();
        auto* edit = Control<QLineEdit>(d, IDC_GETSTR_TEXT);
        auto* ok = Control<QPushButton>(d, IDOK);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Function name"));
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return); // Enter does nothing while OK is grey
        EXPECT_TRUE(d.isVisible());
        // The button follows the text in both directions: one letter enables OK, and deleting it
        // disables OK again.
        QTest::keyClicks(edit, QStringLiteral("f"));
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(edit, QStringLiteral("render"));
        QTest::mouseClick(ok, Qt::LeftButton);
        return Finish(d);
    };
    CGetStr dlg(QStringLiteral("Function name"), QString());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The text is read after DoModal has returned, so the dialog object must keep it beyond the
    // end of the modal run.
    EXPECT_EQ(dlg.GetText(), QStringLiteral("render"));
}

TEST(GetStr, InitialTextSelectedAndKeptOnCancel)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& d) {
        d.show();
        auto* edit = Control<QLineEdit>(d, IDC_GETSTR_TEXT);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("old name"));
        EXPECT_TRUE(Control<QPushButton>(d, IDOK)->isEnabled());
        // The initial text is fully selected, so typing replaces it and the edit holds "new" when
        // Cancel is clicked. GetText must still give "old name", which shows that cancelled typing
        // is not taken over.
        QTest::keyClicks(edit, QStringLiteral("new"));
        Click(d, IDCANCEL);
        return Finish(d);
    };
    CGetStr dlg(QStringLiteral("Rename"), QStringLiteral("old name"));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetText(), QStringLiteral("old name"));
}

TEST(ChoiceDlg, EveryButtonAndTheCloseBox)
{
    struct Case {
        int button; // 0: the close box
        int result;
        // The choice is what separates the buttons: "No" (7), "No to all" (0) and even "Yes to
        // all" (1) end with IDCANCEL, and just the plain OK button gives IDOK. The close box must
        // count as Cancel, with choice 2.
        int choice;
    } cases[] = {
        {IDOK, IDOK, 6}, {IDC_CHOICE_YES_ALL, IDCANCEL, 1}, {IDC_CHOICE_NO, IDCANCEL, 7},
        {IDC_CHOICE_NO_ALL, IDCANCEL, 0}, {IDCANCEL, IDCANCEL, 2}, {0, IDCANCEL, 2},
    };
    for (const Case& c : cases) {
        // Each case gets a new prompt, and its handler may capture c by reference because DoModal
        // runs it within the same pass of the loop.
        CFakePrompt prompt;
        prompt.dialogHandlers[QString::number(IDD_CHOICE)] = [&](QDialog& d) {
            d.show();
            EXPECT_EQ(Control<QLabel>(d, IDC_CHOICE_TEXT)->text(), QStringLiteral("Save changes to a.js?"));
            if (c.button)
                Click(d, c.button);
            else
                d.close();
            return Finish(d);
        };
        CChoiceDlg dlg(QStringLiteral("Save changes to a.js?"));
        EXPECT_EQ(dlg.DoModal(), c.result) << c.button;
        EXPECT_EQ(dlg.GetChoice(), c.choice) << c.button;
    }
    // The controls exist as soon as the dialog is constructed, so the captions can be read without
    // showing it. The ampersand marks a keyboard mnemonic, which "No to all" lacks.
    CChoiceDlg dlg(QString{});
    EXPECT_EQ(Control<QPushButton>(dlg, IDC_CHOICE_YES_ALL)->text(), QStringLiteral("Yes to &all"));
    EXPECT_EQ(Control<QPushButton>(dlg, IDC_CHOICE_NO_ALL)->text(), QStringLiteral("No to all"));
}

TEST(ZVMessage, CheckStateAfterOkAndCancel)
{
    // Each line is an id, a tab and the text. The strings are added before the dialogs are built
    // from these three ids.
    platform::AddStringTableText("64201\tCaption text\n64202\tFirst line\n64203\tSecond line\n");
    for (const bool ok : {true, false}) {
        CFakePrompt prompt;
        prompt.dialogHandlers[QString::number(IDD_ZVMESSAGE)] = [&](QDialog& d) {
            d.show();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Caption text"));
            EXPECT_EQ(Control<QLabel>(d, IDC_ZV_TEXT1)->text(), QStringLiteral("First line"));
            EXPECT_EQ(Control<QLabel>(d, IDC_ZV_TEXT2)->text(), QStringLiteral("Second line"));
            auto* box = Control<QCheckBox>(d, IDC_ZV_CHECK);
            EXPECT_EQ(box->text(), QStringLiteral("Do not show this message again"));
            // A check box reacts only to clicks on its indicator or label, and the centre of a
            // wide box may miss both. Five pixels from the left edge, at half height, hits the
            // indicator.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            Click(d, ok ? IDOK : IDCANCEL);
            return Finish(d);
        };
        CZVMessage dlg(64201, 64202, 64203);
        EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
        // The check state is kept whichever button ends the dialog, so a ticked box reads 1 after
        // Cancel too.
        EXPECT_EQ(dlg.GetCheck(), 1) << ok;
    }
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_ZVMESSAGE)] = [](QDialog& d) {
        d.show();
        d.close();
        return Finish(d);
    };
    // This constructor takes the texts themselves instead of string table ids. Closing without
    // touching the box leaves the state at 0.
    CZVMessage dlg(QStringLiteral("c"), QStringLiteral("t1"), QStringLiteral("t2"));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetCheck(), 0);
}

// Gives each test a temporary folder of its own and one shared prompt, so a test can queue answers
// before Run and inspect the recorded messages after it.
class DirList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names are out of order and one is upper case: ignoring case gives a, b, C, whereas a
        // plain character comparison would put C.js first. notes.txt must be dropped by the "*.js"
        // filter.
        for (const char* name : {"b.js", "a.js", "C.js", "notes.txt"})
            testenv::WriteFile(dir.filePath(QString::fromLatin1(name)), QByteArray("text of ") + name);
    }
    // Opens the dialog on the folder, lets act work on it and returns (code, result, name).
    struct Outcome {
        // code is what DoModal returned, while result is the dialog's own value, which tells Run,
        // Edit and New apart although all three end with IDOK.
        int code, result;
        QString name;
    };
    Outcome Run(const std::function<void(QDialog&)>& act, const QString& folder = QString())
    {
        // Assigning replaces the handler of an earlier Run, so one test can open the dialog
        // several times. The captured references hold because DoModal finishes before Run returns.
        prompt.dialogHandlers[QString::number(IDD_DIRLIST)] = [&](QDialog& d) {
            d.show();
            act(d);
            return Finish(d);
        };
        CDirList dlg(QStringLiteral("Templates"), QStringLiteral("Pick one"), QStringLiteral("*.js"),
                     folder.isEmpty() ? dir.path() : folder);
        const int code = dlg.DoModal();
        return {code, dlg.GetResult(), dlg.GetSelectedName()};
    }
    // Reads the rows from top to bottom, so comparing the result checks the order as well as the
    // content.
    QStringList Names(QDialog& d)
    {
        QStringList names;
        auto* list = Control<QListWidget>(d, IDC_DIRLIST_LIST);
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    QTemporaryDir dir;
    CFakePrompt prompt;
};

TEST_F(DirList, ListsSortedWithPreview)
{
    const Outcome o = Run([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Templates"));
        EXPECT_EQ(Control<QLabel>(d, IDC_DIRLIST_PROMPT)->text(), QStringLiteral("Pick one"));
        EXPECT_EQ(Names(d), QStringList({"a.js", "b.js", "C.js"}));
        auto* preview = Control<QPlainTextEdit>(d, IDC_DIRLIST_PREVIEW);
        EXPECT_TRUE(preview->isReadOnly());
        // No row has been chosen yet, so the dialog itself must have selected the first one and
        // loaded its preview.
        EXPECT_EQ(preview->toPlainText(), QStringLiteral("text of a.js"));
        auto* list = Control<QListWidget>(d, IDC_DIRLIST_LIST);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(preview->toPlainText(), QStringLiteral("text of b.js"));
        Click(d, IDOK);
    });
    EXPECT_EQ(o.code, IDOK);
    EXPECT_EQ(o.result, DIRLIST_RUN);
    EXPECT_EQ(o.name, QStringLiteral("b.js"));
}

TEST_F(DirList, Results)
{
    struct Case {
        // The expected results are plain numbers, so renumbering the constants fails here. The
        // name is a.js even after Cancel, because the first row is selected from the start.
        int button;
        int code, result;
    } cases[] = {{IDC_DIRLIST_EDIT, IDOK, 100}, {IDC_DIRLIST_NEW, IDOK, 101}, {IDCANCEL, IDCANCEL, 2}};
    for (const Case& c : cases) {
        const Outcome o = Run([&](QDialog& d) { Click(d, c.button); });
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.name, QStringLiteral("a.js"));
    }
    const Outcome o = Run([&](QDialog& d) {
        auto* list = Control<QListWidget>(d, IDC_DIRLIST_LIST);
        const QRect r = list->visualItemRect(list->item(2));
        // Item rectangles are in viewport coordinates, so the events go to the viewport. No button
        // is clicked afterwards: the double click alone must close the dialog with the Run result.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    });
    EXPECT_EQ(o.result, DIRLIST_RUN);
    EXPECT_EQ(o.name, QStringLiteral("C.js"));
}

TEST_F(DirList, DeleteAsksAndRemoves)
{
    // Answers are used in order: the first Delete is declined and leaves three files, the second
    // is confirmed and removes a.js.
    prompt.answers << IDCANCEL << IDOK;
    Run([&](QDialog& d) {
        Click(d, IDC_DIRLIST_DELETE); // declined
        EXPECT_EQ(Names(d).size(), 3);
        Click(d, IDC_DIRLIST_DELETE);
        EXPECT_EQ(Names(d), QStringList({"b.js", "C.js"}));
        // After a deletion the selection does not move on to the next file. A second Delete
        // therefore can't remove b.js by accident.
        EXPECT_EQ(Control<QListWidget>(d, IDC_DIRLIST_LIST)->currentRow(), -1);
        EXPECT_TRUE(Control<QPlainTextEdit>(d, IDC_DIRLIST_PREVIEW)->toPlainText().isEmpty());
        Click(d, IDC_DIRLIST_DELETE); // nothing selected: nothing asked
        Click(d, IDCANCEL);
    });
    // Two messages for three clicks on Delete prove that the last click asked nothing. The
    // assertion also guards the index below.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Delete a.js?"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.js"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("b.js"))));
}

TEST_F(DirList, EmptyFolder)
{
    QTemporaryDir empty;
    const Outcome o = Run(
        [&](QDialog& d) {
            EXPECT_TRUE(Names(d).isEmpty());
            // With no file to act on, Delete asks nothing, but Edit still ends the dialog and
            // hands back an empty name.
            Click(d, IDC_DIRLIST_DELETE);
            Click(d, IDC_DIRLIST_EDIT);
        },
        empty.path());
    EXPECT_EQ(o.result, DIRLIST_EDIT);
    EXPECT_TRUE(o.name.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(GetDirButton, PicksIntoTheTarget)
{
    CFakePrompt prompt;
    QTemporaryDir start;
    QWidget dialog;
    auto* edit = new QLineEdit(start.path(), &dialog);
    auto* button = new CGetDirButton(&dialog);
    button->SetTarget(edit, start.path(), QStringLiteral("Choose the root"));
    dialog.show();
    // The null string stands for a cancelled picker, the second entry for a chosen folder.
    prompt.fileAnswers << QString() << QStringLiteral("/srv/www");
    QTest::mouseClick(button, Qt::LeftButton); // cancelled
    EXPECT_EQ(edit->text(), start.path());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("/srv/www"));
    EXPECT_EQ(button->GetFolder(), QStringLiteral("/srv/www"));
    EXPECT_EQ(prompt.fileDialogTitles, QStringList({"Choose the root", "Choose the root"}));
    // Both pickers open in the start folder, since the cancelled one changed nothing.
    EXPECT_EQ(prompt.lastFolders, QStringList({start.path(), start.path()}));
}

TEST(PickEdit, ClosestEntry)
{
    const QStringList entries{"alpha", "beta", "delta"};
    struct Case {
        const char* text;
        // The expected row is the first entry that does not sort below the text, or the last row
        // if there is none: "c" falls between beta and delta and gives 2, "zz" is past the end and
        // gives 2 as well. Case counts, so "Beta" sorts before "alpha" and gives 0.
        int row;
    } cases[] = {{"c", 2}, {"beta", 1}, {"Beta", 0}, {"", 0}, {"zz", 2}, {"alpha", 0}, {"b", 1}, {"delta", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CPickEdit::FindClosest(entries, QString::fromLatin1(c.text)), c.row) << c.text;
    // Without entries there is no row to point at, hence -1.
    EXPECT_EQ(CPickEdit::FindClosest({}, QStringLiteral("a")), -1);
    EXPECT_EQ(CPickEdit::FindClosest({"only"}, QStringLiteral("a")), 0);
}

TEST(PickEdit, LinkedPair)
{
    QWidget dialog;
    auto* edit = new CPickEdit(&dialog);
    auto* list = new CPickList(&dialog);
    list->addItems({"alpha", "beta", "delta"});
    // Each direction is linked separately: SetList lets typing move the list, SetEdit lets a
    // choice in the list fill the edit.
    edit->SetList(list);
    list->SetEdit(edit);
    QSignalSpy notices(list, &CPickList::command);
    dialog.show();

    QTest::keyClicks(edit, QStringLiteral("c"));
    // Row 2 is the closest entry to "c". Moving there must neither overwrite the typing nor send a
    // notice, or the user could not finish a word.
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(edit->text(), QStringLiteral("c")); // the typed text stays
    EXPECT_EQ(notices.count(), 0);

    // The user's choice in the list goes into the edit, and the parent hears of it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(edit->text(), QStringLiteral("beta"));
    EXPECT_EQ(list->currentRow(), 1);
    // One click gives exactly one notice, although the edit it fills is linked back to the list.
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toInt(), IDN_PICKLIST_COPIED);

    // Only the edit linked (the code-template picker): the list never writes into it.
    auto* lone = new CPickList(&dialog);
    lone->addItems({"x", "y"});
    auto* edit2 = new CPickEdit(&dialog);
    edit2->SetList(lone);
    lone->show();
    QTest::mouseClick(lone->viewport(), Qt::LeftButton, {}, lone->visualItemRect(lone->item(1)).center());
    EXPECT_TRUE(edit2->text().isEmpty());
}

TEST(EListBox, LoadAndSave)
{
    CIniFile store;
    CEListBox box;
    box.LoadItems(&store, QStringLiteral("Recent"));
    // A section without a stored count loads as an empty list.
    EXPECT_EQ(box.count(), 0);

    // The stored form is a count under "Items" plus strings indexed from 0.
    store.SetInt(QStringLiteral("Recent"), QStringLiteral("Items"), 3);
    for (int i = 0; i < 3; ++i)
        store.SetIndexedString(QStringLiteral("Recent"), i, QStringLiteral("line %1").arg(i));
    CEListBox loaded;
    loaded.LoadItems(&store, QStringLiteral("Recent"));
    ASSERT_EQ(loaded.count(), 3);
    EXPECT_EQ(loaded.item(2)->text(), QStringLiteral("line 2"));

    // takeItem hands ownership to the caller, so the row has to be deleted here.
    delete loaded.takeItem(0);
    EXPECT_TRUE(loaded.SaveItems());
    short items = 0;
    EXPECT_TRUE(store.GetInt(QStringLiteral("Recent"), QStringLiteral("Items"), items));
    EXPECT_EQ(items, 2);
    QString value;
    EXPECT_TRUE(store.GetIndexedString(QStringLiteral("Recent"), 0, value));
    EXPECT_EQ(value, QStringLiteral("line 1"));
    EXPECT_FALSE(store.GetIndexedString(QStringLiteral("Recent"), 2, value));

    CEListBox unbound;
    EXPECT_FALSE(unbound.SaveItems());
    // Loading with a null section name does not bind the box, so saving still fails.
    unbound.LoadItems(&store, QString());
    EXPECT_FALSE(unbound.SaveItems());
}

TEST(EEdit, LookAndFont)
{
    CEEdit edit;
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 0, 0));
    // The font fields are height, bold, italic and family: -11 becomes 11 pixels, 1 is bold and 0
    // is not italic.
    edit.SetLook(QStringLiteral("-11,1,0,Liberation Sans"), RGB(255, 255, 224), RGB(0, 0, 128));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 255, 224));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(edit.font().pixelSize(), 11);
    EXPECT_TRUE(edit.font().bold());
    EXPECT_FALSE(edit.font().italic());
    EXPECT_EQ(edit.font().family(), QStringLiteral("Liberation Sans"));
    QFont f;
    // Two fields are too few for a font, so the text is refused.
    EXPECT_FALSE(FontFromSpec(QStringLiteral("12,0"), f));
}
}
