#pragma once
#include "platform/prompt.h"

namespace platform {
// The prompt service over Qt's message boxes and file dialogs.
class CQtPrompt : public IPrompt {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned type) override;
    QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) override;
    QStringList GetOpenFileNames(const QString& title, const QString& folder, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& path, const QString& filter) override;
    QString GetSaveFileNameWithSuffix(const QString& title, const QString& path, const QString& filter,
                                      const QString& defaultSuffix) override;
    QString GetExistingDirectory(const QString& title, const QString& folder) override;
    int ExecDialog(QDialog& dialog) override;
    void Beep() override;
};
}
