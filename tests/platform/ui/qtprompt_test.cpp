// The real prompt service's dialogs as the user gets them.
#include "platform/ui/qtprompt.h"
#include "platform/wintypes.h"

#include <QDialog>
#include <QLineEdit>
#include <QSizeGrip>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Runs the dialog through the service and answers what its window allowed while shown.
struct Shown {
    QSize minimum, maximum;
    int answer = 0;
};

Shown ExecAndClose(QDialog& dialog)
{
    Shown shown;
    QTimer::singleShot(0, &dialog, [&] {
        shown.minimum = dialog.minimumSize();
        shown.maximum = dialog.maximumSize();
        dialog.accept();
    });
    platform::CQtPrompt prompt;
    shown.answer = prompt.ExecDialog(dialog);
    return shown;
}

void Fill(QDialog& dialog)
{
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
}
}

TEST(QtPrompt, ADialogKeepsItsSizeUnlessItIsMadeToBeResized)
{
    // A plain dialog is as large as its controls: no resize handle on its frame.
    QDialog plain;
    Fill(plain);
    const Shown fixed = ExecAndClose(plain);
    EXPECT_EQ(fixed.answer, IDOK);
    EXPECT_EQ(fixed.minimum, fixed.maximum);
    // One with a size grip, or given a size of its own, stays resizable.
    QDialog gripped;
    Fill(gripped);
    gripped.setSizeGripEnabled(true);
    const Shown grip = ExecAndClose(gripped);
    EXPECT_NE(grip.minimum, grip.maximum);
    QDialog sized;
    Fill(sized);
    sized.resize(500, 300);
    const Shown own = ExecAndClose(sized);
    EXPECT_NE(own.minimum, own.maximum);
}
