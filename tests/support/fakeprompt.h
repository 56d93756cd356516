#pragma once
// A scripted prompt service: answers come from a queue (or a default), and every
// question asked is recorded so tests can check the exact texts.
#include "platform/prompt.h"

#include <QDialog>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <functional>

class CFakePrompt : public platform::IPrompt {
public:
    CFakePrompt();
    ~CFakePrompt() override;

    // Queued answers for MessageBox; when empty, defaultAnswer (0 = the box's first button).
    QQueue<int> answers;
    int defaultAnswer = 0;
    QQueue<QString> fileAnswers; // for every file and folder dialog, in order
    // Dialog handlers by objectName; without one ExecDialog returns IDCANCEL.
    QMap<QString, std::function<int(QDialog&)>> dialogHandlers;

    struct Message { QString text, caption; unsigned type; };
    QList<Message> messages;
    QStringList fileDialogTitles;
    QStringList dialogsShown;
    int beeps = 0;

    int MessageBox(const QString& text, const QString& caption, unsigned type) override;
    QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) override;
    QStringList GetOpenFileNames(const QString& title, const QString& folder, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& path, const QString& filter) override;
    QString GetExistingDirectory(const QString& title, const QString& folder) override;
    int ExecDialog(QDialog& dialog) override;
    void Beep() override { ++beeps; }

    QStringList lastFolders; // the start folder or path of each file dialog
private:
    platform::IPrompt* m_previous = nullptr;
};
