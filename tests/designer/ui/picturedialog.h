#pragma once
// Answers the image file dialog as the plain file dialogs are answered: its title
// and folder are recorded in the prompt, and the file (none: Cancel) is chosen.
#include "designer/ui/previewdlg2.h"
#include "support/fakeprompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

inline void AnswerPictureDialog(CFakePrompt& prompt, const QString& file)
{
    prompt.dialogHandlers[QString::number(insdlg::IDD_IMAGE_FILE_DIALOG)] = [&prompt, file](QDialog& d) {
        auto& dialog = static_cast<CPreviewDlg2&>(d);
        prompt.fileDialogTitles << dialog.windowTitle();
        prompt.lastFolders << dialog.directory().absolutePath();
        // The dialog refuses a missing file with a message box of its own.
        EXPECT_TRUE(file.isEmpty() || QFileInfo::exists(file)) << file.toStdString();
        if (file.isEmpty() || !QFileInfo::exists(file))
            return int(IDCANCEL);
        dialog.selectFile(file);
        dialog.accept();
        return dialog.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    };
}
