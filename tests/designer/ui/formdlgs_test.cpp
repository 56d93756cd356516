// The form element dialogs filled through their controls as a user would, by
// command id, and the markup each hands back.
#include "designer/designer_ids.h"
#include "designer/elementdlg_ids.h"
#include "designer/ui/formdlgs.h"
#include "support/controlbyid.h"
#include "support/fakeprompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace elementdlg;

namespace {

// Clears the field first, because many fields open with a default that typing would add to. An
// empty text therefore leaves the field empty, which the refused cases use.
void Type(QDialog& d, int id, const char* text)
{
    QLineEdit* edit = Child<QLineEdit>(d, id);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// A mouse click on a disabled button does nothing and reports nothing, so the enabled state is
// checked first. The assertion ends only this helper, not the test.
void Click(QDialog& d, int id)
{
    QAbstractButton* button = Child<QAbstractButton>(d, id);
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks OK and answers as the dialog ended (still open: refused).
int PressOk(QDialog& d)
{
    // Cleared first, so that Accepted afterwards can only come from this click. If the dialog
    // refuses its values, the result stays Rejected and IDCANCEL is answered.
    d.setResult(QDialog::Rejected);
    Click(d, IDOK);
    return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// One run of a dialog: the command that opens it, what the user does in it, and the exact markup
// expected after OK.
struct DialogCase {
    const char* what;
    int command;
    // The resource number under which the fake prompt looks up the handler. It is separate from
    // the command, so a command opening the wrong dialog is noticed.
    int dialog;
    // Runs inside the open dialog, before OK is pressed. An empty function accepts the defaults.
    std::function<void(QDialog&)> fill;
    const char* markup;
};

// The option editor answering with the given entries.
void AnswerItem(CFakePrompt& prompt, const char* item, const char* value, bool selected)
{
    // Copies its arguments because it runs later, when the option editor opens. A second call
    // replaces the first answer, so each one has to be set just before the click that opens the
    // editor.
    prompt.dialogHandlers[QString::number(IDD_MENU_ITEM)] = [=](QDialog& d) {
        Type(d, IDC_NAME, item);
        Type(d, IDC_VALUE, value);
        Child<QCheckBox>(d, IDC_ITEM_SELECTED)->setChecked(selected);
        return PressOk(d);
    };
}

} // namespace

// The markup is compared as a whole string, so the order of the attributes, the quotes and even
// the blanks before a closing bracket are fixed by this table.
TEST(FormDialogs, FilledAndAcceptedGiveTheirMarkup)
{
    const DialogCase cases[] = {
        {"form with its defaults", designer::ID_INSERT_FORM, IDD_FORM_PROP, [](QDialog&) {},
         "<form method=\"POST\" action=\"path-to-your-cgi\" name=\"\"><p>&nbsp</p><p>&nbsp</p></form>"},
        {"form", designer::ID_INSERT_FORM, IDD_FORM_PROP,
         [](QDialog& d) {
             Type(d, IDC_NAME, "f");
             // Has an ampersand and quotes, which must be escaped inside the attribute: & becomes
             // &amp; and each quote becomes &quot;.
             Type(d, IDC_ACTION, "go.php?a=1&b=\"2\"");
             Type(d, IDC_METHOD, "GET");
         },
         "<form method=\"GET\" action=\"go.php?a=1&amp;b=&quot;2&quot;\" name=\"f\"><p>&nbsp</p><p>&nbsp</p></form>"},
        {"normal button", designer::ID_INSERT_BUTTON, IDD_FORM_BUTTON,
         [](QDialog& d) {
             Type(d, IDC_NAME, "b");
             Type(d, IDC_VALUE, "Go");
         },
         "<input type=\"button\" value=\"Go\" name=\"b\">"},
        {"submit button takes its label from the kind", designer::ID_INSERT_BUTTON, IDD_FORM_BUTTON,
         [](QDialog& d) {
             Type(d, IDC_NAME, "b");
             // Choosing the kind fills in the label as well, which is checked while the dialog is
             // still open and again in the markup.
             Click(d, IDC_KIND_SUBMIT);
             EXPECT_EQ(Child<QLineEdit>(d, IDC_VALUE)->text(), QStringLiteral("Submit"));
         },
         "<input type=\"Submit\" value=\"Submit\" name=\"b\">"},
        {"reset button with the label edited afterwards", designer::ID_INSERT_BUTTON, IDD_FORM_BUTTON,
         [](QDialog& d) {
             // The kind comes first, because choosing it sets the label. The text typed afterwards
             // replaces that label and must be the one that is kept.
             Click(d, IDC_KIND_RESET);
             Type(d, IDC_VALUE, "Clear all");
         },
         "<input type=\"Reset\" value=\"Clear all\" name=\"\">"},
        {"check box, default value, clear", designer::ID_INSERT_CHECKBOX, IDD_CHECKBOX_PROP,
         [](QDialog& d) { Type(d, IDC_NAME, "c"); }, "<input type=\"checkbox\" name=\"c\" value=\"on\" >"},
        {"check box checked", designer::ID_INSERT_CHECKBOX, IDD_CHECKBOX_PROP,
         [](QDialog& d) {
             Click(d, IDC_CHECKED);
             Type(d, IDC_NAME, "c");
             Type(d, IDC_VALUE, "yes");
         },
         "<input type=\"checkbox\" name=\"c\" value=\"yes\" checked>"},
        {"radio selected", designer::ID_INSERT_RADIO, IDD_RADIO_PROP,
         [](QDialog& d) {
             Type(d, IDC_NAME, "g");
             Type(d, IDC_VALUE, "1");
             Click(d, IDC_SELECTED);
         },
         "<input type=\"radio\" value=\"1\" name=\"g\" checked>"},
        {"radio clicked twice is clear", designer::ID_INSERT_RADIO, IDD_RADIO_PROP,
         [](QDialog& d) {
             // An ordinary radio button stays on when clicked again. This one has to switch off
             // with the second click, so the markup has no checked attribute.
             Click(d, IDC_SELECTED);
             Click(d, IDC_SELECTED);
         },
         "<input type=\"radio\" value=\"\" name=\"\">"},
        {"text field", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT,
         [](QDialog& d) {
             Type(d, IDC_NAME, "t");
             Type(d, IDC_VALUE, "x<y");
         },
         "<input type=\"text\" value=\"x&lt;y\" name=\"t\" size=\"20\">"},
        {"password", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT,
         [](QDialog& d) {
             Click(d, IDC_PASSWORD);
             Type(d, IDC_NAME, "pw");
             // The width ends up in the size attribute; the plain text field above, where it is
             // not filled in, gets 20.
             Type(d, IDC_CHARS, "8");
         },
         "<input type=\"password\" value=\"\" name=\"pw\" size=\"8\">"},
        {"three lines make a text area", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT,
         [](QDialog& d) {
             Type(d, IDC_NAME, "t");
             Type(d, IDC_VALUE, "hello");
             Type(d, IDC_CHARS, "30");
             // More than one line turns the field from an input into a textarea. The value then
             // becomes the element's content, and the width goes into cols instead of size.
             Type(d, IDC_LINES, "3");
         },
         "<textarea rows=\"3\" name=\"t\" cols=\"30\">hello</textarea>"},
        {"hidden", designer::ID_INSERT_HIDDEN_FIELD, IDD_FORM_HIDDEN,
         [](QDialog& d) {
             Type(d, IDC_NAME, "id");
             Type(d, IDC_VALUE, "7");
         },
         "<input type=\"hidden\" value=\"7\" name=\"id\">"},
        {"empty list", designer::ID_INSERT_LIST_MENU, IDD_FORM_MENU, [](QDialog&) {},
         "<select size=\"1\" name=\"List1\"></select>"},
    };
    for (const auto& c : cases) {
        // A new prompt for each case, so that no handler or recorded message carries over from the
        // one before.
        CFakePrompt prompt;
        bool shown = false;
        // Captures by reference, which is fine because the dialog runs to its end inside the call
        // below, while the case and the flag still exist.
        prompt.dialogHandlers[QString::number(c.dialog)] = [&](QDialog& d) {
            shown = true;
            c.fill(d);
            return PressOk(d);
        };
        EXPECT_TRUE(ProvidesFormElementDialog(c.command));
        EXPECT_EQ(RunFormElementDialog(c.command, nullptr).toStdString(), c.markup) << c.what;
        // Shows that the dialog came up under the expected number. Without it, a handler that
        // never ran would be harder to tell from wrong markup.
        EXPECT_TRUE(shown) << c.what;
    }
}

// Each case spoils one field of an otherwise default dialog. OK must then leave the dialog open,
// and cancelling it afterwards must give no markup.
TEST(FormDialogs, RefusedValuesKeepTheDialogOpen)
{
    const struct {
        const char* what;
        int command;
        int dialog;
        int field;
        const char* text;
        // How many messages the refusal shows. Some refusals are silent: 0 characters per line
        // gives none, while 201 gives one.
        int messages;
    } cases[] = {
        {"form without action", designer::ID_INSERT_FORM, IDD_FORM_PROP, IDC_ACTION, "", 0},
        {"form without method", designer::ID_INSERT_FORM, IDD_FORM_PROP, IDC_METHOD, "", 0},
        {"0 characters per line", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT, IDC_CHARS, "0", 0},
        {"201 characters per line", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT, IDC_CHARS, "201", 1},
        {"0 lines", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT, IDC_LINES, "0", 1},
        {"text as characters per line", designer::ID_INSERT_TEXT_FIELD, IDD_FORM_TEXT, IDC_CHARS, "abc", 1},
        {"menu height 0", designer::ID_INSERT_LIST_MENU, IDD_FORM_MENU, IDC_CHARS, "0", 1},
        {"menu height 101", designer::ID_INSERT_LIST_MENU, IDD_FORM_MENU, IDC_CHARS, "101", 1},
    };
    for (const auto& c : cases) {
        CFakePrompt prompt;
        // Neither IDOK nor IDCANCEL, so if the handler never runs, the check on it below fails.
        int okResult = -1;
        prompt.dialogHandlers[QString::number(c.dialog)] = [&](QDialog& d) {
            Type(d, c.field, c.text);
            // Kept for checking after the dialog has ended, since the handler's own return value
            // is needed to close it.
            okResult = PressOk(d);
            return IDCANCEL; // the user gives up
        };
        EXPECT_TRUE(RunFormElementDialog(c.command, nullptr).isEmpty()) << c.what;
        EXPECT_EQ(okResult, IDCANCEL) << c.what;
        EXPECT_EQ(prompt.messages.size(), c.messages) << c.what;
    }
}

TEST(FormDialogs, CancelGivesNothingAndOtherCommandsAreNotServed)
{
    CFakePrompt prompt;
    // No handlers are set here, so each dialog counts as cancelled and must give an empty string.
    for (int command : {designer::ID_INSERT_FORM, designer::ID_INSERT_BUTTON, designer::ID_INSERT_CHECKBOX,
                        designer::ID_INSERT_RADIO, designer::ID_INSERT_LIST_MENU, designer::ID_INSERT_TEXT_FIELD,
                        designer::ID_INSERT_HIDDEN_FIELD})
        EXPECT_TRUE(RunFormElementDialog(command, nullptr).isEmpty()) << command;
    // Seven commands, seven dialogs: each command opened exactly one.
    EXPECT_EQ(prompt.dialogsShown.size(), 7);
    EXPECT_FALSE(ProvidesFormElementDialog(designer::ID_INSERT_TABLE));
    EXPECT_TRUE(RunFormElementDialog(designer::ID_INSERT_TABLE, nullptr).isEmpty());
    // Still seven, so the table command was turned away without opening anything.
    EXPECT_EQ(prompt.dialogsShown.size(), 7);
}

TEST(FormDialogs, ListMenuOptions)
{
    CFakePrompt prompt;
    // The prompt is captured by reference because the handler itself sets up the answers for the
    // option editor that opens from inside this dialog.
    prompt.dialogHandlers[QString::number(IDD_FORM_MENU)] = [&](QDialog& d) {
        auto* list = Child<QTreeWidget>(d, IDC_OPTION_LIST);
        Click(d, IDC_DELETE); // nothing to delete
        // Set before the click, because Add opens the editor and the answer is used while the
        // click is still being handled.
        AnswerItem(prompt, "Apple", "a", true);
        Click(d, IDC_ADD);
        // With an empty value the option is written without a value attribute, as in <option
        // >Pear</option>.
        AnswerItem(prompt, "Pear", "", false);
        Click(d, IDC_ADD);
        // Only Apple is marked as selected, and one selected row does not need a multiple list.
        EXPECT_FALSE(Child<QCheckBox>(d, IDC_MULTIPLE)->isChecked());
        // Column 2 shows whether the row is selected, and column 0 its name.
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("No"));
        Click(d, IDC_DOWN); // Pear is the last row already
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Pear"));
        return PressOk(d);
    };
    EXPECT_EQ(RunFormElementDialog(designer::ID_INSERT_LIST_MENU, nullptr).toStdString(),
              "<select size=\"1\" name=\"List1\"><option value=\"a\" selected>Apple</option>"
              "<option >Pear</option></select>");
}

// The Multiple box and the selected marks of the rows depend on each other both ways: a second
// selected row checks the box, and clearing the box leaves only the first row marked. The steps
// build on one another, so their order matters.
TEST(FormDialogs, ListMenuMultipleSelectionFollowsTheRows)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_FORM_MENU)] = [&](QDialog& d) {
        auto* list = Child<QTreeWidget>(d, IDC_OPTION_LIST);
        auto* multiple = Child<QCheckBox>(d, IDC_MULTIPLE);
        // The height typed here becomes the size attribute of the list; it does not depend on the
        // number of rows.
        Type(d, IDC_CHARS, "3");
        AnswerItem(prompt, "One", "1", true);
        Click(d, IDC_ADD);
        AnswerItem(prompt, "Two", "2", true);
        Click(d, IDC_ADD);
        EXPECT_TRUE(multiple->isChecked()); // a second selected row
        AnswerItem(prompt, "Three", "3&", true);
        Click(d, IDC_ADD);
        Click(d, IDC_MULTIPLE); // cleared: only the first keeps its mark
        EXPECT_FALSE(multiple->isChecked());
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Yes"));
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("No"));
        EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("No"));

        // "Three" is selected: move it up to the top, where Up does nothing more.
        Click(d, IDC_UP);
        // "Three" starts in row 2, so the first two clicks bring it to row 0 and the third finds
        // it already there. The order is then Three, One, Two.
        Click(d, IDC_UP);
        Click(d, IDC_UP);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Three"));

        // Modify the current row: the editor is prefilled with it.
        prompt.dialogHandlers[QString::number(IDD_MENU_ITEM)] = [](QDialog& item) {
            EXPECT_EQ(Child<QLineEdit>(item, IDC_NAME)->text(), QStringLiteral("Three"));
            // "Three" was added as selected, but clearing Multiple took its mark away, and the
            // editor has to show the row as it is now.
            EXPECT_FALSE(Child<QCheckBox>(item, IDC_ITEM_SELECTED)->isChecked());
            // Only the name is replaced. The value keeps its "3&", which appears in the final
            // markup as 3&amp;.
            Type(item, IDC_NAME, "3 & more");
            Child<QCheckBox>(item, IDC_ITEM_SELECTED)->setChecked(true);
            return PressOk(item);
        };
        Click(d, IDC_MODIFY);
        EXPECT_TRUE(multiple->isChecked()); // selected beside "One"
        // Delete the current row; the first row becomes current.
        list->clearSelection();
        // Row 1 is "One" after the moves, so deleting it leaves "Three", now renamed, and "Two".
        list->topLevelItem(1)->setSelected(true);
        Click(d, IDC_DELETE);
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        return PressOk(d);
    };
    // The multiple attribute stays although only one selected row is left after the deletion: the
    // markup follows the box, not a new count of the rows.
    EXPECT_EQ(RunFormElementDialog(designer::ID_INSERT_LIST_MENU, nullptr).toStdString(),
              "<select size=\"3\" name=\"List1\" multiple><option value=\"3&amp;\" selected>3 & more</option>"
              "<option value=\"2\" >Two</option></select>");
}
