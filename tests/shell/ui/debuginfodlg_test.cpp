// The two debugger dialogs that explain tracing and list stack frames.
#include "shell/ui/debuginfodlg.h"

#include "foundation/ui/linklabel.h"
#include "support/controlbyid.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The example button runs the callback once and closes the dialog with Rejected, yet the ticked
// box still reads back through DoNotShowAgain afterwards.
TEST(DebugDialogs, SeeAnExampleOpensTheSampleAndCloses)
{
    int opened = 0;
    // The callback holds a reference to the counter, so the counter is declared first and outlives
    // the dialog.
    CDebugInfo dialog(nullptr, [&] { ++opened; });
    dialog.show();
    for (int id : {CDebugInfo::IDC_TRACE0, CDebugInfo::IDC_TRACE, CDebugInfo::IDC_PROPERTIES,
                   CDebugInfo::IDC_SCRIPT_FILE, CDebugInfo::IDC_SCRIPT_LINE}) {
        auto* label = Child<CLinkLabel>(dialog, id);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << id;
    }
    EXPECT_EQ(Child<CLinkLabel>(dialog, CDebugInfo::IDC_SCRIPT_LINE)->text(),
              "<script language=\"JavaScript\" src=\"debugger.js\"></script>");
    // Ticked before the example button is clicked, because that click closes the dialog.
    Child<QCheckBox>(dialog, CDebugInfo::IDC_DONT_SHOW)->click();
    Child<QPushButton>(dialog, CDebugInfo::IDC_EXAMPLE)->click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.DoNotShowAgain());
}

TEST(DebugDialogs, StackFramesDialogHasItsList)
{
    CDebugDlg dialog;
    // Compares pointers: the lookup by control id must reach the very widget List() returns, not
    // merely another list.
    EXPECT_EQ(Child<QListWidget>(dialog, CDebugDlg::IDC_FRAMES), dialog.List());
    EXPECT_EQ(dialog.windowTitle(), "Stack Frames");
}

} // namespace
